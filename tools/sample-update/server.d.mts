export const MANIFEST_PATH: string;
export const MODES: readonly string[];

export type UpdateMode =
  | 'newer' | 'same' | 'mandatory' | 'mandatory-flag' | 'no-download' | 'missing-version' | 'bad-json' | 'status' | 'custom';

export interface UpdateSettings {
  mode?: UpdateMode;
  version?: string;
  delayMs?: number;
  status?: number;
  manifest?: unknown;
}

export interface UpdateOptions extends UpdateSettings {
  host?: string;
  port?: number;
  lifetimeMs?: number;
}

export interface LoggedRequest {
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  time: number;
}

export interface UpdateControl {
  set(changes: UpdateSettings): void;
  reset(): void;
  requests(): LoggedRequest[];
  preflights(): LoggedRequest[];
  manifest(): unknown;
}

export interface SampleUpdate {
  url: string;
  manifestUrl: string;
  port: number;
  control: UpdateControl;
  close(): Promise<void>;
}

export function downloadFile(version: string, machine?: string): string;
export function manifestFor(settings: Required<Omit<UpdateSettings, 'manifest'>> & { manifest?: unknown }, baseUrl: string): unknown;
export function startSampleUpdate(options?: UpdateOptions): Promise<SampleUpdate>;
