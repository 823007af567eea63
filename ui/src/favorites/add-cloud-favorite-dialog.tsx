// Adds a server to the site account's favourites by its address.
import { useEffect, useId, useRef, useState, type FormEvent } from 'react';
import { apiAddFavorite } from '../core/api/favorites-api';
import { apiRefreshServer } from '../core/api/servers-api';
import { useI18n } from '../core/i18n/i18n-provider';
import { Button } from '../core/ui/button';
import { Dialog, DialogHeader } from '../core/ui/dialog';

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
  const raw = answer !== null && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  if (raw.success === true) return null;
  return typeof raw.error === 'string' && raw.error !== '' ? raw.error : 'Failed to add';
}

/** A labelled text field whose Enter does not submit the dialog. */
function OptionalField({
  label,
  value,
  onChange,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <label className="flex flex-col gap-1.5">
      <span className="text-sm font-medium text-gray-700 dark:text-gray-200">{label}</span>
      <input
        type="text"
        value={value}
        onChange={(e) => onChange(e.target.value)}
        placeholder={label}
        onKeyDown={(e) => e.key === 'Enter' && e.preventDefault()}
        className={fieldClass}
      />
    </label>
  );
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

  return (
    <Dialog width="md" labelledBy={titleId} onBackdropClick={onClose}>
      <DialogHeader
        tone="green"
        titleId={titleId}
        title={t.addFavoriteTitle}
        subtitle={t.addFavoriteDesc}
        onClose={onClose}
        closeLabel={t.cancel}
      />
      <form onSubmit={submit} className="flex flex-col gap-4 px-5 py-5">
        <label className="flex flex-col gap-1.5">
          <span className="text-sm font-medium text-gray-700 dark:text-gray-200">{t.serverAddress}</span>
          <input
            ref={addressField}
            type="text"
            value={address}
            onChange={(e) => setAddress(e.target.value)}
            placeholder="192.168.1.1:27015"
            className={fieldClass}
          />
        </label>
        <OptionalField label={t.serverNameOptional} value={name} onChange={setName} />
        <OptionalField label={t.notesOptional} value={notes} onChange={setNotes} />
        {error && (
          <p role="alert" className="text-sm break-words text-red-600 dark:text-red-400">
            {error}
          </p>
        )}
        <div className="flex gap-2 pt-1">
          <Button
            type="submit"
            disabled={busy || address.trim() === ''}
            className="flex-1 bg-green-600 hover:bg-green-700"
          >
            {busy ? '...' : t.addToFavorites}
          </Button>
          <Button variant="secondary" onClick={onClose}>
            {t.cancel}
          </Button>
        </div>
      </form>
    </Dialog>
  );
}
