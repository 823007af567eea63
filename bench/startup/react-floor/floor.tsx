// The React floor: React 19 rendering 100 rows at once into a page of the program's colours, so
// the program's start-up can be set against what React on this engine costs at the least.
import { createRoot } from 'react-dom/client';

const rows = Array.from({ length: 100 }, (_, i) => ({ id: i, name: `Server ${i + 1}`, address: `127.0.0.1:${27015 + i}` }));

function Row({ name, address }: { name: string; address: string }) {
  return (
    <li style={{ display: 'flex', alignItems: 'center', height: 40, padding: '0 16px', margin: '0 0 8px', borderRadius: 8, background: '#1e2939' }}>
      <span style={{ flex: 1 }}>{name}</span>
      <span style={{ width: 200, fontFamily: 'monospace' }}>{address}</span>
      <span style={{ width: 120, height: 28, borderRadius: 6, background: '#1d5bfb' }} />
    </li>
  );
}

document.body.style.cssText = 'margin:0;background:#111827;color:#e5e7eb;font-family:sans-serif';
const root = document.createElement('ul');
root.style.cssText = 'list-style:none;margin:0;padding:560px 24px 0';
document.body.append(root);
createRoot(root).render(rows.map((r) => <Row key={r.id} {...r} />));
