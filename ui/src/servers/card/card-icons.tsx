// The icons of the server card and row: plain line drawings in the text colour of their parent.
import type { ReactNode } from 'react';
import { AutoJoinIcon, Spinner } from '../auto-join/auto-join-icons';

interface IconProps {
  className?: string;
  filled?: boolean;
}

function line(path: ReactNode, fillable = false) {
  return function LineIcon({ className = 'h-4 w-4', filled = false }: IconProps) {
    return (
      <svg
        aria-hidden="true"
        viewBox="0 0 24 24"
        className={`shrink-0 ${className}`}
        fill={fillable && filled ? 'currentColor' : 'none'}
        stroke="currentColor"
        strokeWidth={2}
        strokeLinecap="round"
        strokeLinejoin="round"
      >
        {path}
      </svg>
    );
  };
}

const People = line(<><circle cx="9" cy="8" r="3.5" /><path d="M2.5 20a6.5 6.5 0 0 1 13 0" /><path d="M16 4.6a3.5 3.5 0 0 1 0 6.8M18 14a6.5 6.5 0 0 1 3.5 6" /></>);
const Globe = line(<><circle cx="12" cy="12" r="9" /><path d="M3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 18" /></>);
const Star = line(<path d="M12 2.8l2.8 5.8 6.4.9-4.6 4.5 1.1 6.3L12 17.3l-5.7 3 1.1-6.3-4.6-4.5 6.4-.9z" />, true);
const Play = line(<path d="M7 4.5v15l12-7.5z" />, true);
const Pin = line(<><path d="M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 14.8 12 21 12 21z" /><circle cx="12" cy="9.5" r="2.5" /></>);
const Servers = line(<><rect x="3" y="4" width="18" height="7" rx="2" /><rect x="3" y="13" width="18" height="7" rx="2" /><path d="M7 7.5h.01M7 16.5h.01" /></>);
const Up = line(<path d="m6 15 6-6 6 6" />);
const Down = line(<path d="m6 9 6 6 6-6" />);

const AutoJoin = ({ className = 'h-4 w-4' }: IconProps) => <AutoJoinIcon className={`shrink-0 ${className}`} />;
const Busy = ({ className = 'h-4 w-4' }: IconProps) => <Spinner className={className} />;

export const cardIcons = { People, Globe, Star, Play, AutoJoin, Servers, Busy };
export const rowIcons = { People, Pin, Star, Play, AutoJoin, Servers };
export const moveIcons = { Up, Down };
