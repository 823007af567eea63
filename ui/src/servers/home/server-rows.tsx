// The cards or rows of one page of servers, and the placeholder shown while the first page loads.
import { memo } from 'react';
import type { Translations } from '../../core/i18n/en';
import type { ServerRecord } from '../../core/records/server-record';
import { ServerCard } from '../card/server-card';
import { MovableServer } from '../card/move-buttons';
import { ServerListRow } from '../card/server-list-row';
import { ServerCardSkeleton, ServerRowSkeleton } from '../list-controls/skeletons';
import { favoriteIndexOf, rowKey } from './local-rows';

export function ListPlaceholder({ viewMode }: { viewMode: string }) {
  return (
    <div data-testid="list-placeholder" className="flex flex-col gap-4">
      <div className="h-1 w-full animate-pulse rounded-full bg-blue-200 dark:bg-blue-500/30" />
      {viewMode === 'list' ? (
        <div className="flex flex-col gap-2">
          {Array.from({ length: 8 }, (_, i) => (
            <ServerRowSkeleton key={i} />
          ))}
        </div>
      ) : (
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
          {Array.from({ length: 6 }, (_, i) => (
            <ServerCardSkeleton key={i} />
          ))}
        </div>
      )}
    </div>
  );
}

export interface ServerRowsProps {
  viewMode: string;
  rows: readonly ServerRecord[];
  /** Local favourites carry move buttons. */
  local: boolean;
  favorites: readonly string[];
  onMove: (row: ServerRecord, step: -1 | 1) => void;
  onSelect: (server: ServerRecord) => void;
  t: Translations;
}

// A row keeps its key when answers show rows before it, so its card is not built again.
function occurrenceKeys(rows: readonly ServerRecord[]): string[] {
  const seen = new Map<string, number>();
  return rows.map((server) => {
    const key = rowKey(server.ip, server.port);
    const n = seen.get(key) ?? 0;
    seen.set(key, n + 1);
    return `${key}#${n}`;
  });
}

export function ServerRows({ viewMode, rows, ...entry }: ServerRowsProps) {
  const view = viewMode === 'list' ? 'list' : 'card';
  const keys = occurrenceKeys(rows);
  const entries = rows.map((server, i) => <ServerEntry key={keys[i]} view={view} server={server} {...entry} />);
  return view === 'list' ? (
    <div data-testid="server-list" className="flex flex-col gap-2">
      {entries}
    </div>
  ) : (
    <div data-testid="server-grid" className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
      {entries}
    </div>
  );
}

interface ServerEntryProps extends Omit<ServerRowsProps, 'viewMode' | 'rows'> {
  view: 'card' | 'list';
  server: ServerRecord;
}

// One card or row, with the move buttons in local mode; memoised because a live pass re-renders
// the tab for every batch of answers while most rows stay the same.
const ServerEntry = memo(function ServerEntry({
  view,
  local,
  server,
  favorites,
  onMove,
  onSelect,
  t,
}: ServerEntryProps) {
  const entry =
    view === 'list' ? (
      <ServerListRow server={server} onClick={() => onSelect(server)} />
    ) : (
      <ServerCard server={server} onClick={() => onSelect(server)} />
    );
  if (!local) return entry;
  const index = favoriteIndexOf(favorites, server.ip, server.port);
  return (
    <MovableServer
      view={view}
      upLabel={t.moveUp}
      downLabel={t.moveDown}
      canMoveUp={index > 0}
      canMoveDown={index >= 0 && index < favorites.length - 1}
      onMove={(direction) => onMove(server, direction === 'up' ? -1 : 1)}
    >
      {entry}
    </MovableServer>
  );
});
