// Where the tab shows a server's details.
import type { ServerRecord } from '../records/server-record';

export function ServerDetailSlot(_props: { server: ServerRecord; onClose: () => void }) {
  return null;
}
