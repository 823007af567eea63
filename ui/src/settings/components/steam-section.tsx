import { useEffect, useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import {
  announceSteamClient,
  isSteamClient,
  readSteamClientSetting,
  saveSteamClient,
  STEAM_CLIENT_KEY,
  type SteamClient,
} from '../../servers';
import { ChoiceButton, Section } from './controls';
import { SettingsIcons } from './settings-icons';

export function SteamSection() {
  const { t } = useI18n();
  const [client, setClient] = useState<SteamClient>(readSteamClientSetting);

  // The header's switch announces its changes this way too.
  useEffect(() => {
    const follow = (event: StorageEvent) => {
      if (event.key === STEAM_CLIENT_KEY && isSteamClient(event.newValue)) setClient(event.newValue);
    };
    window.addEventListener('storage', follow);
    return () => window.removeEventListener('storage', follow);
  }, []);

  const choose = (next: SteamClient) => {
    setClient(next);
    saveSteamClient(next);
    announceSteamClient(next);
  };

  return (
    <Section title={t.steamClientSetting} icon={<SettingsIcons.Gamepad />} description={t.steamClientSettingDesc}>
      <div className="flex flex-wrap gap-2">
        <ChoiceButton chosen={client === 'steam'} chosenClass="bg-blue-600" onClick={() => choose('steam')}>
          <span aria-hidden="true">🌐</span>
          {t.steamInternational}
        </ChoiceButton>
        <ChoiceButton chosen={client === 'steamchina'} chosenClass="bg-orange-600" onClick={() => choose('steamchina')}>
          <span aria-hidden="true">🇨🇳</span>
          {t.steamChina}
        </ChoiceButton>
      </div>
      {client === 'steamchina' && (
        <p className="rounded-lg border border-orange-200 bg-orange-50 px-3 py-2 text-sm text-orange-800 dark:border-orange-500/40 dark:bg-orange-500/10 dark:text-orange-300">
          {t.steamSwitchToChinaWarning}
        </p>
      )}
    </Section>
  );
}
