// The list of a server's further addresses, opened from its card or row.
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { createPortal } from 'react-dom';
import { useI18n } from '../../core/i18n/i18n-provider';
import type { AlternateServer, ServerRecord } from '../../core/records/server-record';
import { portText } from '../../core/records/server-derived';
import { cardIcons } from './card-icons';

export const MENU_WIDTH = 320;
const EDGE = 8;
const GAP = 4;

export interface MenuPlacement {
  left: number;
  top?: number;
  bottom?: number;
}

/** Where the list goes for a button at `rect`: above it on the card, below it on the row. */
export function placeMenu(
  rect: Pick<DOMRect, 'left' | 'top' | 'bottom'>,
  where: 'above' | 'below',
  viewport: { width: number; height: number },
): MenuPlacement {
  let left = rect.left;
  if (left + MENU_WIDTH > viewport.width - EDGE) left = viewport.width - EDGE - MENU_WIDTH;
  left = Math.max(EDGE, left);
  return where === 'above' ? { left, bottom: viewport.height - rect.top + GAP } : { left, top: rect.bottom + GAP };
}

const countryOf = (code: string, name: string) => (code ? name || code : '');

export interface MultiServerMenuProps {
  server: ServerRecord;
  where: 'above' | 'below';
  onJoinOwn: () => void;
  onJoinAlternate: (alternate: AlternateServer) => void;
  onAutoJoin: (server: ServerRecord) => void;
  buttonClassName: string;
}

export function MultiServerMenu({
  server,
  where,
  onJoinOwn,
  onJoinAlternate,
  onAutoJoin,
  buttonClassName,
}: MultiServerMenuProps) {
  const { t } = useI18n();
  const alternates = server.alternate_servers ?? [];
  const [placement, setPlacement] = useState<MenuPlacement | null>(null);
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!placement) return;
    const closeOutside = (e: MouseEvent) => {
      const inside = (el: HTMLElement | null) => el !== null && el.contains(e.target as Node);
      if (!inside(list.current) && !inside(button.current)) setPlacement(null);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [placement]);

  const toggle = () => {
    if (placement || !button.current) {
      setPlacement(null);
      return;
    }
    setPlacement(
      placeMenu(button.current.getBoundingClientRect(), where, {
        width: window.innerWidth,
        height: window.innerHeight,
      }),
    );
  };

  const style: CSSProperties | undefined = placement
    ? { position: 'fixed', width: MENU_WIDTH, left: placement.left, top: placement.top, bottom: placement.bottom }
    : undefined;

  const entries = [
    {
      key: 'own',
      ip: server.ip,
      port: portText(server.port),
      country: countryOf(server.country_code, server.country_name),
      players: `${server.players}/${server.max_players}`,
      autoJoin: () => onAutoJoin(server),
      join: onJoinOwn,
      closesOnJoin: false,
    },
    ...alternates.map((alt, i) => ({
      key: `alt-${i}`,
      ip: alt.ip,
      port: String(alt.port ?? ''),
      country: countryOf(alt.country_code, alt.country_name),
      players: `${alt.real_players}/${alt.max_players}`,
      autoJoin: () => onAutoJoin({ ...server, ip: alt.ip, port: String(alt.port ?? '') }),
      join: () => onJoinAlternate(alt),
      closesOnJoin: true,
    })),
  ];

  return (
    <>
      <button
        ref={button}
        type="button"
        aria-expanded={placement !== null}
        className={`shrink-0 whitespace-nowrap ${buttonClassName}`}
        onClick={(e) => {
          e.stopPropagation();
          toggle();
        }}
      >
        <cardIcons.Servers className="h-3.5 w-3.5" />
        <span>
          {t.multiServerSelect}({alternates.length + 1})
        </span>
      </button>
      {placement &&
        createPortal(
          <div
            ref={list}
            role="menu"
            aria-label={t.multiServerTitle}
            style={style}
            className="z-[9000] overflow-hidden rounded-xl border border-gray-200 bg-white shadow-2xl dark:border-gray-700 dark:bg-gray-800"
            onClick={(e) => e.stopPropagation()}
          >
            <div className="border-b border-gray-100 px-4 py-2.5 text-sm font-semibold text-gray-800 dark:border-gray-700 dark:text-gray-100">
              {t.multiServerTitle}
            </div>
            <ul className="max-h-[200px] overflow-y-auto py-1">
              {entries.map((entry) => (
                <li
                  key={entry.key}
                  className="flex items-center gap-2 px-3 py-2 hover:bg-gray-50 dark:hover:bg-gray-700/50"
                >
                  <div className="min-w-0 flex-1">
                    <div className="truncate font-mono text-xs text-gray-800 dark:text-gray-100">
                      {entry.ip}:{entry.port}
                    </div>
                    <div className="flex gap-2 text-[11px] text-gray-500 dark:text-gray-400">
                      {entry.country && <span className="truncate">{entry.country}</span>}
                      <span className="tabular-nums">{entry.players}</span>
                    </div>
                  </div>
                  <button
                    type="button"
                    title={t.autoJoinButton}
                    aria-label={t.autoJoinButton}
                    className="rounded-md p-1.5 text-cyan-600 hover:bg-cyan-50 dark:text-cyan-400 dark:hover:bg-cyan-500/10"
                    onClick={() => {
                      setPlacement(null);
                      entry.autoJoin();
                    }}
                  >
                    <cardIcons.AutoJoin className="h-4 w-4" />
                  </button>
                  <button
                    type="button"
                    className="rounded-md bg-blue-600 px-2.5 py-1 text-xs font-medium text-white hover:bg-blue-700"
                    onClick={() => {
                      if (entry.closesOnJoin) setPlacement(null);
                      entry.join();
                    }}
                  >
                    {t.multiServerJoin}
                  </button>
                </li>
              ))}
            </ul>
          </div>,
          document.body,
        )}
    </>
  );
}
