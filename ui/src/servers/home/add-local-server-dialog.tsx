// Adds a local favourite by address, once a live query has shown the server answers.
import { useState, type FormEvent } from 'react';
import { createPortal } from 'react-dom';
import { useI18n } from '../../core/i18n/i18n-provider';
import { cn } from '../../core/ui/cn';
import { parseServerAddress, queryServerA2s } from '../query-bridge';
import { CloseIcon } from '../auto-join/auto-join-icons';
import { useBackdropDismiss } from '../../core/ui/backdrop-dismiss';

export const DEFAULT_PORT = '27015';
const FAILED_QUERY = 'Failed to query server';

export interface AddLocalServerDialogProps {
  onClose: () => void;
  onAdded: (address: string) => void;
}

export function AddLocalServerDialog({ onClose, onAdded }: AddLocalServerDialogProps) {
  const { t } = useI18n();
  const [text, setText] = useState('');
  const [error, setError] = useState('');
  const [querying, setQuerying] = useState(false);

  const submit = async (e?: FormEvent) => {
    e?.preventDefault();
    let value = text.trim();
    if (value === '' || querying) return;
    if (!value.includes(':')) value = `${value}:${DEFAULT_PORT}`;
    const address = parseServerAddress(value);
    if (!address) {
      setError(t.invalidAddressFormat);
      return;
    }
    setError('');
    setQuerying(true);
    try {
      const info = await queryServerA2s(address.ip, address.port);
      if (!info.success) {
        setError(info.error || FAILED_QUERY);
        return;
      }
      onAdded(`${address.ip}:${address.port}`);
      onClose();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setQuerying(false);
    }
  };

  const backdrop = useBackdropDismiss(onClose);

  return createPortal(
    <div
      data-testid="add-local-backdrop"
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm"
      {...backdrop}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="add-local-title"
        className="w-full max-w-md overflow-hidden rounded-2xl bg-white shadow-2xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10"
      >
        <div className="bg-linear-to-r from-green-500 to-emerald-600 px-5 py-4 text-white">
          <div className="flex items-center justify-between gap-3">
            <h2 id="add-local-title" className="text-lg font-semibold">{t.addLocalServer}</h2>
            <button type="button" aria-label={t.cancel} onClick={onClose} className="rounded-lg p-1.5 hover:bg-white/20">
              <CloseIcon className="h-5 w-5" />
            </button>
          </div>
          <p className="mt-1 text-sm text-white/90">{t.addLocalServerDesc}</p>
        </div>
        <form className="space-y-3 px-5 py-5" onSubmit={submit}>
          <label className="block text-sm font-medium text-gray-700 dark:text-gray-200">
            {t.serverAddress}
            <input
              autoFocus
              value={text}
              onChange={(e) => setText(e.target.value)}
              placeholder="192.168.1.1:27015 / play.example.com:27015"
              className="mt-1.5 block w-full rounded-lg border border-gray-300 bg-white px-3 py-2 font-mono text-sm text-gray-900 focus:border-green-500 focus:outline-none dark:border-gray-600 dark:bg-gray-700 dark:text-white"
            />
          </label>
          {error && <p role="alert" className="text-sm text-red-600 dark:text-red-400">{error}</p>}
          <div className="flex justify-end gap-3 pt-1">
            <button
              type="button"
              onClick={onClose}
              className="rounded-lg border border-gray-200 px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-50 dark:border-gray-600 dark:text-gray-200 dark:hover:bg-gray-700"
            >
              {t.cancel}
            </button>
            <button
              type="submit"
              disabled={text.trim() === '' || querying}
              className={cn('rounded-lg bg-green-600 px-4 py-2 text-sm font-medium text-white hover:bg-green-700 disabled:opacity-50')}
            >
              {querying ? '...' : t.addLocalServer}
            </button>
          </div>
        </form>
      </div>
    </div>,
    document.body,
  );
}
