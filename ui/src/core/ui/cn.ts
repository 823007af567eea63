import { clsx, type ClassValue } from 'clsx';
import { twMerge } from 'tailwind-merge';

/** Joins class names, skipping empty ones; of two conflicting Tailwind classes the later wins. */
export function cn(...classes: ClassValue[]): string {
  return twMerge(clsx(classes));
}
