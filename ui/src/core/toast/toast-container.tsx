import { ToastItem } from './toast-item';
import { dismissToast, useToasts } from './toast-queue';

export function ToastContainer() {
  const toasts = useToasts();
  if (toasts.length === 0) return null;
  // As wide as its widest toast needs, within a toast's bounds; every toast stretches to it, so a
  // stack is one width.
  return (
    <div className="pointer-events-none fixed right-4 bottom-4 z-[2147483647] flex flex-col gap-2">
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} onDismiss={dismissToast} />
      ))}
    </div>
  );
}
