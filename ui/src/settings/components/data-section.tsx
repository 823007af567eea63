import { useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { clearAllData } from '../logic/clear-all-data';
import { ClearDataDialog } from './clear-data-dialog';
import { Section } from './controls';
import { SettingsIcons } from './settings-icons';

export function DataSection() {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState(false);

  const confirm = async () => {
    setBusy(true);
    try {
      await clearAllData();
    } catch (error) {
      // What was cleared stays cleared; the page goes on running.
      console.error('Failed to clear data and restart:', error);
      setBusy(false);
      setOpen(false);
    }
  };

  return (
    <Section title={t.dataManagement} icon={<SettingsIcons.Database />}>
      <div className="flex flex-wrap items-center justify-between gap-4 rounded-xl border border-red-200 bg-red-50 px-4 py-3 dark:border-red-500/30 dark:bg-red-500/10">
        <div className="min-w-0 flex-1">
          <p className="text-sm font-semibold text-red-800 dark:text-red-200">{t.clearData}</p>
          <p className="text-xs text-red-700/80 dark:text-red-300/80">{t.clearDataDesc}</p>
        </div>
        <Button variant="danger" onClick={() => setOpen(true)}>
          <SettingsIcons.Trash />
          {t.clearDataBtn}
        </Button>
      </div>
      {open && <ClearDataDialog busy={busy} onCancel={() => setOpen(false)} onConfirm={confirm} />}
    </Section>
  );
}
