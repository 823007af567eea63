// The dialog service: native message, question and file dialogs of the desktop program.

import { callService, type DialogFilter, type MessageKind } from '../commands';

export type { DialogFilter, MessageKind } from '../commands';

export interface MessageOptions {
  title?: string;
  kind?: MessageKind;
  okLabel?: string;
}

export interface QuestionOptions extends MessageOptions {
  cancelLabel?: string;
}

export interface OpenOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
  multiple?: boolean;
  directory?: boolean;
}

export interface SaveOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

function question(command: 'ask' | 'confirm', message: string, options: QuestionOptions): Promise<boolean> {
  return callService(`plugin:dialog|${command}`, {
    message,
    title: options.title ?? null,
    kind: options.kind ?? null,
    okLabel: options.okLabel ?? null,
    cancelLabel: options.cancelLabel ?? null,
  }).then((answer) => answer === true);
}

/** A message box with one button. */
export async function message(text: string, options: MessageOptions = {}): Promise<void> {
  await callService('plugin:dialog|message', {
    message: text,
    title: options.title ?? null,
    kind: options.kind ?? null,
    okLabel: options.okLabel ?? null,
  });
}

/** A Yes/No question; true for Yes. */
export function ask(text: string, options: QuestionOptions = {}): Promise<boolean> {
  return question('ask', text, options);
}

/** An OK/Cancel question; true for OK. */
export function confirm(text: string, options: QuestionOptions = {}): Promise<boolean> {
  return question('confirm', text, options);
}

/** The chosen path (or paths with `multiple`), or null when the user cancels. */
export function open(options: OpenOptions = {}): Promise<string | string[] | null> {
  return callService('plugin:dialog|open', {
    title: options.title ?? null,
    defaultPath: options.defaultPath ?? null,
    filters: options.filters ?? [],
    multiple: options.multiple ?? false,
    directory: options.directory ?? false,
  }).then((answer) => answer ?? null);
}

/** The chosen path, or null when the user cancels. */
export function save(options: SaveOptions = {}): Promise<string | null> {
  return callService('plugin:dialog|save', {
    title: options.title ?? null,
    defaultPath: options.defaultPath ?? null,
    filters: options.filters ?? [],
  }).then((answer) => (typeof answer === 'string' ? answer : null));
}
