import { useI18n } from '../../core/i18n/i18n-provider';
import { SETTINGS, type NotificationSound } from '../../core/settings/registry';
import { useSetting } from '../../core/settings/use-setting';
import { playNotificationSound } from '../../core/sound/notification-sound';
import { ChoiceButton, Section, SwitchRow } from './controls';
import { SettingsIcons } from './settings-icons';

const STYLES: ReadonlyArray<{ sound: Exclude<NotificationSound, 'none'>; icon: string }> = [
  { sound: 'chime', icon: '🔔' },
  { sound: 'bubble', icon: '💧' },
  { sound: 'bell', icon: '🔊' },
];

export function SoundSection() {
  const { t } = useI18n();
  const [enabled, setEnabled] = useSetting(SETTINGS.notificationSoundEnabled);
  const [style, setStyle] = useSetting(SETTINGS.notificationSound);

  const choose = (sound: Exclude<NotificationSound, 'none'>) => {
    setStyle(sound);
    playNotificationSound(sound);
  };

  return (
    <Section title={t.notificationSound} icon={<SettingsIcons.Bell />}>
      <SwitchRow
        title={t.notificationSoundEnabled}
        description={t.notificationSoundEnabledDesc}
        checked={enabled}
        onChange={() => setEnabled(!enabled)}
      />
      {enabled && (
        <div>
          <p className="mb-2 text-sm font-medium text-gray-700 dark:text-gray-300">{t.notificationSoundType}</p>
          <div className="flex flex-wrap gap-2">
            {STYLES.map(({ sound, icon }) => (
              <ChoiceButton
                key={sound}
                chosen={style === sound}
                chosenClass="bg-blue-600"
                onClick={() => choose(sound)}
              >
                <span aria-hidden="true">{icon}</span>
                {t[`soundType_${sound}`]}
              </ChoiceButton>
            ))}
          </div>
        </div>
      )}
    </Section>
  );
}
