import { useId, useState, type ReactNode } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { cn } from '../../core/ui/cn';
import { parseServerAddress, queryServerA2s, type ServerInfo } from '../../servers';
import { fieldClass, Section } from './controls';
import { SettingsIcons, Spinner } from './settings-icons';

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <>
      <dt className="text-gray-500 dark:text-gray-400">{label}</dt>
      <dd className="min-w-0 font-medium break-words text-gray-900 dark:text-gray-100">{children}</dd>
    </>
  );
}

function QueryResult({ info }: { info: ServerInfo }) {
  const { t } = useI18n();
  const yesNo = (on: boolean, tone: string) => (on ? <span className={tone}>{t.a2sYes}</span> : t.a2sNo);
  return (
    <div
      data-testid="a2s-result"
      className="rounded-xl border border-green-200 bg-green-50 px-4 py-3 text-sm dark:border-green-500/30 dark:bg-green-500/10"
    >
      <p className="mb-2 font-semibold text-green-800 dark:text-green-300">{t.a2sTestResult}</p>
      <dl className="grid grid-cols-[auto_minmax(0,1fr)] gap-x-6 gap-y-1.5">
        <Fact label={t.a2sServerName}>{info.name}</Fact>
        <Fact label={t.a2sMap}>{info.map_name}</Fact>
        <Fact label={t.a2sPlayers}>{`${info.real_players}/${info.max_players} (${info.bots} bots)`}</Fact>
        <Fact label={t.a2sGame}>{info.game}</Fact>
        <Fact label={t.a2sServerType}>{info.server_type}</Fact>
        <Fact label={t.a2sEnvironment}>{info.environment}</Fact>
        <Fact label={t.a2sVac}>{yesNo(info.vac, 'text-green-600 dark:text-green-400')}</Fact>
        <Fact label={t.a2sPassword}>{yesNo(info.password, 'text-amber-600 dark:text-amber-400')}</Fact>
        <Fact label={t.a2sVersion}>{info.version}</Fact>
      </dl>
    </div>
  );
}

export function QueryTestSection() {
  const { t } = useI18n();
  const id = useId();
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<ServerInfo | null>(null);
  const [error, setError] = useState<string | null>(null);
  const address = parseServerAddress(text);

  const runQueryTest = async () => {
    if (!address || busy) return;
    setBusy(true);
    setResult(null);
    setError(null);
    try {
      const info = await queryServerA2s(address.ip, address.port);
      if (info.success) setResult(info);
      else setError(info.error || t.a2sTestError);
    } catch (failure) {
      setError((failure instanceof Error && failure.message) || t.a2sTestError);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Section title={t.a2sTest} icon={<SettingsIcons.Radar />} description={t.a2sTestDesc}>
      <div className="flex gap-2">
        <input
          id={id}
          type="text"
          aria-label={t.a2sTest}
          spellCheck={false}
          autoComplete="off"
          className={cn(fieldClass, 'font-mono')}
          placeholder={t.a2sTestPlaceholder}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') void runQueryTest();
          }}
        />
        <Button onClick={runQueryTest} disabled={busy || !address} className="shrink-0">
          {busy ? <Spinner className="h-3.5 w-3.5" /> : <SettingsIcons.Radar />}
          {busy ? t.a2sTestQuerying : t.a2sTestQuery}
        </Button>
      </div>
      {result && <QueryResult info={result} />}
      {error && (
        <p
          role="alert"
          className="rounded-xl border border-red-200 bg-red-50 px-4 py-3 text-sm break-words text-red-700 dark:border-red-500/30 dark:bg-red-500/10 dark:text-red-300"
        >
          {error}
        </p>
      )}
    </Section>
  );
}
