// The servers tab's code the benchmark drives, bundled with React into one module for plain node.
import { createElement as h, type ReactElement } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { saveApiBaseUrl } from '../../ui/src/core/api/config';
import { I18nProvider } from '../../ui/src/core/i18n/i18n-provider';
import { AppProvider } from '../../ui/src/core/store/app-store';
import { ServerCard } from '../../ui/src/servers/card/server-card';
import { ServerListRow } from '../../ui/src/servers/card/server-list-row';
import { filterLocalRows, gameChips, localPage } from '../../ui/src/servers/home/local-rows';
import { ServerCardSkeleton } from '../../ui/src/servers/list-controls/skeletons';
import { readServerRecords } from '../../ui/src/core/records/server-record';
import type { ServerRecord } from '../../ui/src/core/records/server-record';

export { filterLocalRows, gameChips, localPage, readServerRecords, saveApiBaseUrl };

export type ListKind = 'card' | 'row' | 'skeleton';

const noop = () => {};

function item(kind: ListKind, server: ServerRecord, key: number): ReactElement {
  if (kind === 'card') return h(ServerCard, { key, server, onClick: noop });
  if (kind === 'row') return h(ServerListRow, { key, server, onClick: noop });
  return h(ServerCardSkeleton, { key });
}

/** Renders one page of the list inside the tab's providers and commits it before returning. */
export function renderPage(container: Element, servers: readonly ServerRecord[], kind: ListKind): () => void {
  const root = createRoot(container);
  flushSync(() => {
    root.render(h(I18nProvider, null, h(AppProvider, null, h('div', null, servers.map((s, i) => item(kind, s, i))))));
  });
  return () => root.unmount();
}
