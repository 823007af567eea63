export interface Rule {
  path: string;
  method?: string;
  query?: string;
  status?: number;
  body?: string | object;
  badJson?: boolean;
  /** Takes the request and never answers it. */
  hold?: boolean;
  delayMs?: number;
  times?: number;
}

export interface SiteOptions {
  host?: string;
  port?: number;
  count?: number;
  servers?: (string | ({ address: string } & Record<string, unknown>))[];
  seed?: number;
  tokens?: string[];
  favorites?: number;
  omitTotalPages?: boolean;
  bareList?: boolean;
  lifetimeMs?: number;
  staticDir?: string;
  rules?: Rule[];
}

export interface LoggedRequest {
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: string;
  time: number;
}

export interface SiteControl {
  setRules(rules: Rule[]): void;
  addRule(rule: Rule): void;
  configure(changes: Partial<SiteOptions>): void;
  reset(): void;
  requests(): LoggedRequest[];
  clearRequests(): void;
  servers(): Record<string, unknown>[];
}

export interface SampleSite {
  url: string;
  port: number;
  control: SiteControl;
  close(): Promise<void>;
}

export function startSampleSite(options?: SiteOptions): Promise<SampleSite>;
