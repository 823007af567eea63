import { useEffect, useRef, useState } from 'react';
import { getApiBaseUrl } from '../../core/api/config';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { Button } from '../../core/ui/button';
import { cn } from '../../core/ui/cn';
import { ApiSection } from './api-section';
import { DataSection } from './data-section';
import { LanguageSection } from './language-section';
import { QueryTestSection } from './query-test-section';
import { RefreshSection } from './refresh-section';
import { SettingsIcons } from './settings-icons';
import { SoundSection } from './sound-section';
import { SteamSection } from './steam-section';
import { UpdateSection } from './update-section';

/** How long the save button says that it saved. */
export const SAVED_MS = 2000;

export function GeneralTab() {
  const { t } = useI18n();
  const { setApiBaseUrl, fetchServers } = useAppStore();
  const [address, setAddress] = useState(getApiBaseUrl);
  const [saved, setSaved] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(timer.current), []);

  const saveGeneralSettings = () => {
    setApiBaseUrl(address);
    void fetchServers(1);
    setSaved(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setSaved(false), SAVED_MS);
  };

  return (
    <div className="flex flex-col">
      <LanguageSection />
      <ApiSection address={address} onAddressChange={setAddress} />
      <RefreshSection />
      <UpdateSection />
      <DataSection />
      <QueryTestSection />
      <SoundSection />
      <SteamSection />
      <div className="flex justify-end pt-6">
        <Button onClick={saveGeneralSettings} className={cn('min-w-36', saved && 'bg-green-600 hover:bg-green-700')}>
          {!saved && <SettingsIcons.Save />}
          {saved ? t.saved : t.saveSettings}
        </Button>
      </div>
    </div>
  );
}
