import { createPortal } from 'react-dom';
import type { Translations } from '../../core/i18n/en';
import type { SteamClient } from '../../core/settings/registry';

export function SteamSwitchBanner({ client, t }: { client: SteamClient; t: Translations }) {
  const china = client === 'steamchina';
  return createPortal(
    <div
      role="status"
      className="fixed inset-x-0 top-0 z-[10000] px-4 py-3 text-center text-sm font-bold text-white shadow-lg"
      style={{ backgroundColor: china ? '#ff9800' : '#4caf50' }}
    >
      {china ? t.steamSwitchedToChina : t.steamSwitchedToInternational}
    </div>,
    document.body,
  );
}
