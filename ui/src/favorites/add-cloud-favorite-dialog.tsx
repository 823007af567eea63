// Adds a server to the site account's favourites by its address.
import { useEffect, useId, useRef, useState, type FormEvent } from 'react';
import { apiAddFavorite } from '../core/api/favorites-api';
import { apiRefreshServer } from '../core/api/servers-api';
import { useI18n } from '../core/i18n/i18n-provider';
import { Button } from '../core/ui/button';
import { CloseIcon } from './favorites-icons';
import { useBackdropDismiss } from '../core/ui/backdrop-dismiss';

export const DEFAULT_PORT = '27015';

export interface AddCloudFavoriteDialogProps {
  onClose: () => void;
  onAdded: () => void;
}

const fieldClass =
  'h-10 w-full rounded-xl border border-gray-300 bg-white px-3 text-sm text-gray-900 placeholder:text-gray-400 focus:border-green-500 focus:ring-2 focus:ring-green-500/30 focus:outline-none dark:border-gray-600 dark:bg-gray-900/60 dark:text-gray-100 dark:placeholder:text-gray-500';

/** Host and port of the typed address; the port is not checked here, the site judges it. */
export function splitAddress(address: string): { host: string; port: string } {
  const [host = '', port = ''] = address.split(':');
  return { host: host.trim(), port: port.trim() || DEFAULT_PORT };
}

function answerError(answer: unknown): string | null {
  const raw = answer !== null && typeof answer === 'object' ? answer as Record<string, unknown> : {};
  if (raw.success === true) return null;
  return typeof raw.error === 'string' && raw.error !== '' ? raw.error : 'Failed to add';
}

export function AddCloudFavoriteDialog({ onClose, onAdded }: AddCloudFavoriteDialogProps) {
  const { t } = useI18n();
  const titleId = useId();
  const [address, setAddress] = useState('');
  const [name, setName] = useState('');
  const [notes, setNotes] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const addressField = useRef<HTMLInputElement>(null);

  useEffect(() => addressField.current?.focus(), []);

  const submit = async (e?: FormEvent) => {
    e?.preventDefault();
    const trimmed = address.trim();
    if (trimmed === '' || busy) return;
    const { host, port } = splitAddress(trimmed);
    if (host === '') return;
    setBusy(true);
    setError('');
    try {
      const answer = await apiAddFavorite(host, port, name.trim() || trimmed, notes.trim());
      const failure = answerError(answer);
      if (failure === null) {
        apiRefreshServer(`${host}:${port}`).catch(() => undefined);
        onAdded();
        onClose();
      } else {
        setError(failure);
      }
    } catch (thrown) {
      setError(thrown instanceof Error ? thrown.message : String(thrown));
    } finally {
      setBusy(false);
    }
  };

  const backdrop = useBackdropDismiss(onClose);

  return (
    <div
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4 backdrop-blur-sm"
      {...backdrop}
    >
      <div role="dialog" aria-modal="true" aria-labelledby={titleId}
        className="w-full max-w-md overflow-hidden rounded-2xl bg-white shadow-2xl ring-1 ring-black/5 dark:bg-gray-800 dark:ring-white/10">
        <div className="relative bg-gradient-to-r from-green-500 to-emerald-600 px-5 py-4 text-white">
          <h2 id={titleId} className="pr-8 text-lg font-semibold">{t.addFavoriteTitle}</h2>
          <p className="mt-0.5 text-sm text-green-50">{t.addFavoriteDesc}</p>
          <button type="button" aria-label={t.cancel} title={t.cancel} onClick={onClose}
            className="absolute top-3.5 right-3.5 rounded-lg p-1.5 text-white/80 hover:bg-white/15 hover:text-white">
            <CloseIcon className="h-5 w-5" />
          </button>
        </div>
        <form onSubmit={submit} className="space-y-4 px-5 py-5">
          <label className="block space-y-1.5">
            <span className="text-sm font-medium text-gray-700 dark:text-gray-200">{t.serverAddress}</span>
            <input ref={addressField} type="text" value={address} onChange={(e) => setAddress(e.target.value)}
              placeholder="192.168.1.1:27015" className={fieldClass} />
          </label>
          <label className="block space-y-1.5">
            <span className="text-sm font-medium text-gray-700 dark:text-gray-200">{t.serverNameOptional}</span>
            <input type="text" value={name} onChange={(e) => setName(e.target.value)} placeholder={t.serverNameOptional}
              onKeyDown={(e) => e.key === 'Enter' && e.preventDefault()} className={fieldClass} />
          </label>
          <label className="block space-y-1.5">
            <span className="text-sm font-medium text-gray-700 dark:text-gray-200">{t.notesOptional}</span>
            <input type="text" value={notes} onChange={(e) => setNotes(e.target.value)} placeholder={t.notesOptional}
              onKeyDown={(e) => e.key === 'Enter' && e.preventDefault()} className={fieldClass} />
          </label>
          {error && <p role="alert" className="text-sm break-words text-red-600 dark:text-red-400">{error}</p>}
          <div className="flex gap-2 pt-1">
            <button type="submit" disabled={busy || address.trim() === ''}
              className="inline-flex h-10 flex-1 items-center justify-center rounded-lg bg-green-600 px-4 text-sm font-medium text-white shadow-sm hover:bg-green-700 disabled:pointer-events-none disabled:opacity-50">
              {busy ? '...' : t.addToFavorites}
            </button>
            <Button variant="secondary" onClick={onClose}>{t.cancel}</Button>
          </div>
        </form>
      </div>
    </div>
  );
}
