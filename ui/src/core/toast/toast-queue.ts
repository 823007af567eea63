import { useSyncExternalStore } from 'react';
import { playNotificationSound } from '../sound/notification-sound';

export type ToastType = 'info' | 'success' | 'warning' | 'error';

export interface Toast {
  id: string;
  title: string;
  body: string;
  type: ToastType | string;
  /** Milliseconds before it fades by itself; 0 or less keeps it until closed. */
  duration: number;
  createdAt: number;
  /** The title's end that is never cut, such as a file name after its folder. */
  titleTail?: string;
}

export interface ToastOptions {
  titleTail?: string;
}

type Listener = (toasts: Toast[]) => void;

// Replaced on every change, never edited in place, so a snapshot stays valid.
let toasts: Toast[] = [];
const listeners = new Set<Listener>();

function publish(next: Toast[]): void {
  toasts = next;
  for (const listener of [...listeners]) listener([...next]);
}

function randomSuffix(): string {
  let suffix = '';
  for (let i = 0; i < 5; i++) suffix += Math.floor(Math.random() * 36).toString(36);
  return suffix;
}

export function showToast(
  title: string,
  body: string,
  type: ToastType | string = 'info',
  duration = 6000,
  { titleTail }: ToastOptions = {},
): Toast {
  const createdAt = Date.now();
  const toast: Toast = { id: `toast_${createdAt}_${randomSuffix()}`, title, body, type, duration, createdAt };
  if (titleTail) toast.titleTail = titleTail;
  publish([...toasts, toast]);
  playNotificationSound();
  return toast;
}

export function dismissToast(id: string): void {
  publish(toasts.filter((t) => t.id !== id));
}

export function getToasts(): Toast[] {
  return toasts;
}

export function subscribeToasts(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useToasts(): Toast[] {
  return useSyncExternalStore(subscribeToasts, getToasts, getToasts);
}
