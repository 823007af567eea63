// Icons of the servers tab's tool bar and empty states.
import type { ReactNode } from 'react';

function line(path: ReactNode, fillable = false) {
  return function LineIcon({ className = 'h-4 w-4', filled = false }: { className?: string; filled?: boolean }) {
    return (
      <svg aria-hidden="true" viewBox="0 0 24 24" className={`shrink-0 ${className}`} fill={fillable && filled ? 'currentColor' : 'none'}
        stroke="currentColor" strokeWidth={2} strokeLinecap="round" strokeLinejoin="round">
        {path}
      </svg>
    );
  };
}

export const HomeIcons = {
  Refresh: line(<><path d="M20 11a8 8 0 0 0-14.6-4.5L4 8" /><path d="M4 4v4h4M4 13a8 8 0 0 0 14.6 4.5L20 16" /><path d="M20 20v-4h-4" /></>),
  Plus: line(<path d="M12 5v14M5 12h14" />),
  Trash: line(<><path d="M4 7h16M10 11v6M14 11v6" /><path d="M6 7l1 13h10l1-13M9 7V4h6v3" /></>),
  Offline: line(<><path d="M2 8.5a15 15 0 0 1 20 0M5 12a10 10 0 0 1 14 0M8.5 15.5a5 5 0 0 1 7 0" /><path d="M12 19h.01M3 3l18 18" /></>),
  Close: line(<path d="M18 6 6 18M6 6l12 12" />),
  Star: line(<path d="M12 2.8l2.8 5.8 6.4.9-4.6 4.5 1.1 6.3L12 17.3l-5.7 3 1.1-6.3-4.6-4.5 6.4-.9z" />, true),
  Servers: line(<><rect x="3" y="4" width="18" height="7" rx="2" /><rect x="3" y="13" width="18" height="7" rx="2" /><path d="M7 7.5h.01M7 16.5h.01" /></>),
  Up: line(<path d="m6 15 6-6 6 6" />),
  Down: line(<path d="m6 9 6 6 6-6" />),
};
