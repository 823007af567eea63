// Adds a local favourite by address, once a live query has shown the server answers.
import { useState, type FormEvent } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { Button } from '../../core/ui/button';
import { Dialog, DialogHeader } from '../../core/ui/dialog';
import { parseServerAddress, queryServerA2s } from '../query-bridge';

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

  return (
    <Dialog backdropTestId="add-local-backdrop" width="md" labelledBy="add-local-title" onBackdropClick={onClose}>
      <DialogHeader
        tone="green"
        titleId="add-local-title"
        title={t.addLocalServer}
        subtitle={t.addLocalServerDesc}
        onClose={onClose}
        closeLabel={t.cancel}
      />
      <form className="flex flex-col gap-3 px-5 py-5" onSubmit={submit}>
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
        {error && (
          <p role="alert" className="text-sm text-red-600 dark:text-red-400">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-3 pt-1">
          <Button variant="secondary" onClick={onClose}>
            {t.cancel}
          </Button>
          <Button type="submit" disabled={text.trim() === '' || querying} className="bg-green-600 hover:bg-green-700">
            {querying ? '...' : t.addLocalServer}
          </Button>
        </div>
      </form>
    </Dialog>
  );
}
