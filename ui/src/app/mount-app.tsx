import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './app';

export function mountApp(): void {
  const root = document.getElementById('root');
  if (!root) throw new Error('The page has no element with id "root"');
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
