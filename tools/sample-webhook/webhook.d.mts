export interface Answer {
  path: string;
  status?: number;
  body?: string | object;
  delayMs?: number;
  drop?: boolean;
  times?: number;
}

export interface WebhookOptions {
  host?: string;
  port?: number;
  lifetimeMs?: number;
  answers?: Answer[];
}

export interface RecordedPost {
  kind: 'discord' | 'serverchan' | 'custom';
  method: string;
  path: string;
  query: string;
  headers: Record<string, string | string[] | undefined>;
  body: string;
  json: unknown;
  time: number;
}

export interface WebhookControl {
  setAnswers(answers: Answer[]): void;
  reset(): void;
  requests(): RecordedPost[];
  waitFor(count: number, timeoutMs?: number): Promise<RecordedPost[]>;
}

export interface SampleWebhook {
  url: string;
  port: number;
  discordUrl(id?: string): string;
  serverChanRoot: string;
  customUrl(name?: string): string;
  control: WebhookControl;
  close(): Promise<void>;
}

export function startSampleWebhook(options?: WebhookOptions): Promise<SampleWebhook>;
