// Line icons of the update dialog.
import type { ReactNode } from 'react';

function line(path: ReactNode) {
  return function LineIcon({ className = 'h-5 w-5' }: { className?: string }) {
    return (
      <svg aria-hidden="true" viewBox="0 0 24 24" className={`shrink-0 ${className}`} fill="none"
        stroke="currentColor" strokeWidth={2} strokeLinecap="round" strokeLinejoin="round">
        {path}
      </svg>
    );
  };
}

export const UpdateIcons = {
  Upload: line(<><path d="M12 16V4M7 9l5-5 5 5" /><path d="M4 16v3a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-3" /></>),
  Close: line(<path d="M18 6 6 18M6 6l12 12" />),
  Arrow: line(<path d="M5 12h14M13 6l6 6-6 6" />),
  Download: line(<><path d="M12 4v12M7 11l5 5 5-5" /><path d="M4 20h16" /></>),
  Calendar: line(<><rect x="3" y="5" width="18" height="16" rx="2" /><path d="M3 10h18M8 3v4M16 3v4" /></>),
};

export function Spinner({ className = 'h-4 w-4' }: { className?: string }) {
  return (
    <svg aria-hidden="true" viewBox="0 0 24 24" className={`shrink-0 animate-spin ${className}`} fill="none">
      <circle cx="12" cy="12" r="9" stroke="currentColor" strokeOpacity="0.25" strokeWidth="3" />
      <path d="M21 12a9 9 0 0 0-9-9" stroke="currentColor" strokeWidth="3" strokeLinecap="round" />
    </svg>
  );
}
