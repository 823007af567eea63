import { memo } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { readTotalPlayers } from '../../core/records/server-answers';
import { ServerIcon, UsersIcon } from './icons';

export const ServerStatsBadge = memo(function ServerStatsBadge() {
  const { totalServers, isLoading, stats } = useAppStore();
  const { t } = useI18n();
  return (
    <div className="flex items-center gap-2">
      <span className="flex h-9 items-center gap-2 rounded-full bg-emerald-50 px-3 text-sm font-medium text-emerald-700 ring-1 ring-emerald-200 dark:bg-emerald-500/10 dark:text-emerald-300 dark:ring-emerald-500/30">
        <span className="relative flex h-2 w-2">
          <span className="absolute inline-flex h-full w-full animate-ping rounded-full bg-emerald-400 opacity-75" />
          <span className="relative inline-flex h-2 w-2 rounded-full bg-emerald-500" />
        </span>
        <ServerIcon />
        <span className="font-semibold tabular-nums">{isLoading ? '...' : totalServers}</span>
        {t.totalServers}
      </span>
      {stats !== null && stats !== undefined && (
        <span className="flex h-9 items-center gap-2 rounded-full bg-blue-50 px-3 text-sm font-medium text-blue-700 ring-1 ring-blue-200 dark:bg-blue-500/10 dark:text-blue-300 dark:ring-blue-500/30">
          <UsersIcon />
          <span className="font-semibold tabular-nums">{readTotalPlayers(stats)}</span>
          {t.online}
        </span>
      )}
    </div>
  );
});
