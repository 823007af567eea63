import { useEffect, useId, useRef, useState } from 'react';
import { APP_VERSION } from '../core/api/config';
import { useI18n } from '../core/i18n/i18n-provider';
import { Button } from '../core/ui/button';
import { Dialog, DialogFooter, DialogHeader } from '../core/ui/dialog';
import { dismissUpdateVersion } from './dismissed-version';
import { openUpdateUrl } from './open-update-url';
import { Spinner, UpdateIcons } from './update-icons';
import type { UpdateInfo } from './update-info';

export interface UpdateModalProps {
  isOpen: boolean;
  setIsOpen: (open: boolean) => void;
  updateInfo: UpdateInfo | null;
}

/** How long the download button stays busy from the moment it was pressed. */
export const DOWNLOAD_BUSY_MS = 1000;

type DialogError = 'noDownloadUrl' | 'downloadFailed' | null;

function UpdateDialog({ info, close }: { info: UpdateInfo; close: () => void }) {
  const { t } = useI18n();
  const titleId = useId();
  const [error, setError] = useState<DialogError>(null);
  const [busy, setBusy] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const mandatory = info.mandatory === true;

  useEffect(() => () => clearTimeout(timer.current), []);

  const later = () => {
    dismissUpdateVersion(info.version);
    close();
  };

  const download = async () => {
    if (!info.download_url) {
      setError('noDownloadUrl');
      return;
    }
    setError(null);
    setBusy(true);
    // Counted from the call: a handler that is slow to answer must not hold the dialog.
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      setBusy(false);
      if (!mandatory) close();
    }, DOWNLOAD_BUSY_MS);
    try {
      await openUpdateUrl(info.download_url);
    } catch (failure) {
      console.error('[Update] Failed to open download link:', failure);
      // The dialog stays to show why.
      clearTimeout(timer.current);
      setError('downloadFailed');
      setBusy(false);
    }
  };

  const errorText =
    error === 'noDownloadUrl' ? t.updateNoDownloadUrl : error === 'downloadFailed' ? t.updateDownloadFailed : null;

  return (
    // The backdrop ignores clicks: a mandatory update must not be put off, an optional one closes by its buttons.
    <Dialog backdropTestId="update-backdrop" layer="notice" backdrop="blur" width="md" labelledBy={titleId}>
      <DialogHeader
        tone="teal"
        titleId={titleId}
        title={t.updateAvailable}
        subtitle={t.updateNewVersion}
        icon={<UpdateIcons.Upload className="h-6 w-6" />}
        onClose={mandatory ? undefined : close}
        closeLabel={t.cancel}
      />
      <div className="flex flex-col gap-4 px-5 py-5 text-sm text-gray-700 dark:text-gray-200">
        <div className="flex items-center justify-between gap-3 rounded-xl bg-gray-50 px-4 py-3 dark:bg-gray-900/60">
          <div className="min-w-0">
            <p className="text-xs text-gray-500 dark:text-gray-400">{t.updateCurrentVersion}</p>
            <p className="font-mono text-base font-semibold text-gray-800 dark:text-gray-100">v{APP_VERSION}</p>
          </div>
          <UpdateIcons.Arrow className="h-5 w-5 text-gray-400" />
          <div className="min-w-0 text-right">
            <p className="text-xs text-gray-500 dark:text-gray-400">{t.updateLatestVersion}</p>
            <p
              data-testid="update-latest"
              className="truncate font-mono text-base font-semibold text-green-600 dark:text-green-400"
            >
              v{info.version}
            </p>
          </div>
        </div>

        {info.release_date && (
          <p className="flex items-center gap-2 text-gray-600 dark:text-gray-300">
            <UpdateIcons.Calendar className="h-4 w-4 text-gray-400" />
            <span>
              {t.updateReleaseDate}: {info.release_date}
            </span>
          </p>
        )}

        {info.changelog && (
          <div>
            <h3 className="mb-1.5 font-semibold text-gray-800 dark:text-gray-100">{t.updateChangelog}</h3>
            <div
              data-testid="update-changelog"
              className="max-h-32 overflow-y-auto rounded-lg border border-gray-200 bg-gray-50 px-3 py-2 leading-relaxed break-words whitespace-pre-line text-gray-600 dark:border-gray-700 dark:bg-gray-900/60 dark:text-gray-300"
            >
              {info.changelog}
            </div>
          </div>
        )}

        {mandatory && (
          <p className="rounded-lg border border-amber-200 bg-amber-50 px-3 py-2 text-amber-800 dark:border-amber-500/40 dark:bg-amber-500/10 dark:text-amber-300">
            ⚠️ {t.updateMandatory}
          </p>
        )}

        {errorText && (
          <p
            role="alert"
            className="rounded-lg border border-red-200 bg-red-50 px-3 py-2 text-red-700 dark:border-red-500/40 dark:bg-red-500/10 dark:text-red-300"
          >
            {errorText}
          </p>
        )}
      </div>

      <DialogFooter>
        {!mandatory && (
          <Button variant="secondary" onClick={later}>
            {t.updateLater}
          </Button>
        )}
        <Button
          onClick={download}
          disabled={busy}
          className="bg-gradient-to-r from-green-500 to-teal-500 hover:from-green-600 hover:to-teal-600"
        >
          {busy ? <Spinner /> : <UpdateIcons.Download className="h-4 w-4" />}
          {busy ? t.updateDownloading : t.updateDownloadNow}
        </Button>
      </DialogFooter>
    </Dialog>
  );
}

/** Nothing while closed or without a manifest; each opening starts without an error. */
export function UpdateModal({ isOpen, setIsOpen, updateInfo }: UpdateModalProps) {
  if (!isOpen || !updateInfo) return null;
  return <UpdateDialog key={updateInfo.version} info={updateInfo} close={() => setIsOpen(false)} />;
}
