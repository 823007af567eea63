export const LOGIN_ID: string;
export const CHECKIN_ID: string;

export interface ForumAccount {
  steamid64: string;
  securecode: string;
  uid: number | string;
  username: string;
  user_auth: string;
  isLogin?: unknown;
}

export const SAMPLE_ACCOUNT: Readonly<ForumAccount>;

export interface ForumRule {
  id: string;
  status?: number;
  body?: string | object;
  badJson?: boolean;
  delayMs?: number;
  hold?: boolean;
  times?: number;
}

export interface ForumRequest {
  method: string;
  path: string;
  headers: Record<string, string | string[] | undefined>;
  body: string;
  time: number;
}

export interface SampleForumApi {
  url: string;
  port: number;
  control: {
    setRules(rules: ForumRule[]): void;
    addRule(rule: ForumRule): void;
    setAccounts(accounts: ForumAccount[]): void;
    reset(): void;
    requests(): ForumRequest[];
  };
  close(): Promise<void>;
}

export function startSampleForumApi(options?: {
  host?: string;
  port?: number;
  accounts?: ForumAccount[];
  rules?: ForumRule[];
  lifetimeMs?: number;
}): Promise<SampleForumApi>;
