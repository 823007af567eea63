// The header's Steam client button: confirms a switch in a dialog and announces it in a banner.
import { useEffect, useRef, useState } from 'react';
import type { Translations } from '../../core/i18n/en';
import { SETTINGS, type SteamClient } from '../../core/settings/registry';
import { useSetting } from '../../core/settings/use-setting';
import { STEAM_CLIENT_COLOR } from './steam-colors';
import { SteamSwitchBanner } from './steam-switch-banner';
import { SteamSwitchDialog } from './steam-switch-dialog';

const BANNER_MS = 3000;

export function SteamClientSwitch({ t }: { t: Translations }) {
  // Follows the settings page, which announces its changes.
  const [client, setClient] = useSetting(SETTINGS.steamClient);
  const [target, setTarget] = useState<SteamClient | null>(null);
  const [banner, setBanner] = useState<SteamClient | null>(null);
  const bannerTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(bannerTimer.current), []);

  const confirm = () => {
    if (!target) return;
    setClient(target);
    setBanner(target);
    clearTimeout(bannerTimer.current);
    bannerTimer.current = setTimeout(() => setBanner(null), BANNER_MS);
    setTarget(null);
  };

  const china = client === 'steamchina';
  return (
    <>
      <button
        type="button"
        title={china ? t.steamHeaderTooltipChina : t.steamHeaderTooltipInternational}
        onClick={() => setTarget(china ? 'steam' : 'steamchina')}
        className="inline-flex h-9 items-center gap-1.5 rounded-lg px-3 text-sm font-semibold whitespace-nowrap text-white shadow-sm hover:brightness-110"
        style={{ backgroundColor: STEAM_CLIENT_COLOR[client] }}
      >
        <span aria-hidden="true">{china ? '🇨🇳' : '🌐'}</span>
        <span>{china ? t.steamChina : t.steamInternational}</span>
      </button>
      {banner && <SteamSwitchBanner client={banner} t={t} />}
      {target && <SteamSwitchDialog target={target} t={t} onCancel={() => setTarget(null)} onConfirm={confirm} />}
    </>
  );
}
