import { useI18n } from '../../core/i18n/i18n-provider';
import { SETTINGS } from '../../core/settings/registry';
import { useSetting } from '../../core/settings/use-setting';
import { ChoiceButton, Section } from './controls';
import { SettingsIcons } from './settings-icons';

export function SteamSection() {
  const { t } = useI18n();
  // Follows the header's switch, which announces its changes.
  const [client, choose] = useSetting(SETTINGS.steamClient);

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
