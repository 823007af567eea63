// Joins a matched server through Steam, from its address text.
import type { Translations } from '../../core/i18n/en';
import { showToast } from '../../core/toast/toast-queue';
import { buildSteamJoinUrl } from '../../servers';
import { openJoinLink } from '../../servers';
import { MonitorIcons } from './monitor-icons';

export function joinMatchedServer(address: string, t: Translations): void {
  const colon = address.lastIndexOf(':');
  const link = colon > 0 ? buildSteamJoinUrl(address.slice(0, colon), address.slice(colon + 1)) : null;
  if (link === null) {
    showToast(t.invalidAddressFormat, address, 'error', 3000);
    return;
  }
  void openJoinLink(link);
}

export function JoinButton({ address, t }: { address: string; t: Translations }) {
  return (
    <button
      type="button"
      onClick={() => joinMatchedServer(address, t)}
      className="inline-flex h-8 shrink-0 items-center gap-1 rounded-lg bg-linear-to-r from-blue-600 to-indigo-600 px-3 text-xs font-semibold text-white shadow-sm hover:brightness-110"
    >
      <MonitorIcons.Play className="h-3 w-3" />
      {t.monitorJoinServer}
    </button>
  );
}
