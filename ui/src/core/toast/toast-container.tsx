import { ABOVE_DIALOGS } from '../ui/dialog';
import { useToastBottom } from './toast-clearance';
import { ToastItem } from './toast-item';
import { dismissToast, useToasts, type Toast } from './toast-queue';

function ToastColumn({ toasts }: { toasts: Toast[] }) {
  const bottom = useToastBottom();
  // As wide as its widest toast needs, within a toast's bounds; every toast stretches to it, so a
  // stack is one width. Over every layer, dialogs included, whose focus trap lets its clicks in.
  return (
    <div
      {...ABOVE_DIALOGS}
      data-testid="toast-column"
      className="pointer-events-none fixed right-4 z-[2147483647] flex flex-col gap-2"
      style={{ bottom }}
    >
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} onDismiss={dismissToast} />
      ))}
    </div>
  );
}

export function ToastContainer() {
  const toasts = useToasts();
  // Nothing drawn, and no layout read for the column's place, while there is no toast.
  if (toasts.length === 0) return null;
  return <ToastColumn toasts={toasts} />;
}
