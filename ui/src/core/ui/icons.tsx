// Line icons in the text colour of their parent, and the drawings more than one view shows.
// Each view keeps its own default size: some add a given class to it, others take it instead.
import type { ReactNode } from 'react';
import { cn } from './cn';

export interface IconProps {
  className?: string;
  filled?: boolean;
}

/** Icons whose class is added to `size`; `filled` fills any of them. */
export function lineIcons(size: string) {
  return (drawing: ReactNode) =>
    function LineIcon({ className, filled }: IconProps) {
      return (
        <svg
          aria-hidden="true"
          viewBox="0 0 24 24"
          className={cn(`${size} shrink-0`, className)}
          fill={filled ? 'currentColor' : 'none'}
          stroke="currentColor"
          strokeWidth={2}
          strokeLinecap="round"
          strokeLinejoin="round"
        >
          {drawing}
        </svg>
      );
    };
}

/** Icons whose class stands in for `size`; only a fillable one heeds `filled`. */
export function sizedLineIcons(size: string) {
  return (
    drawing: ReactNode,
    { fillable = false, strokeWidth = 2 }: { fillable?: boolean; strokeWidth?: number } = {},
  ) =>
    function LineIcon({ className = size, filled = false }: IconProps) {
      return (
        <svg
          aria-hidden="true"
          viewBox="0 0 24 24"
          className={`shrink-0 ${className}`}
          fill={fillable && filled ? 'currentColor' : 'none'}
          stroke="currentColor"
          strokeWidth={strokeWidth}
          strokeLinecap="round"
          strokeLinejoin="round"
        >
          {drawing}
        </svg>
      );
    };
}

/** A turning ring for work in progress, with exactly the class it is given. */
export function SpinRing({ className }: { className: string }) {
  return (
    <svg aria-hidden="true" viewBox="0 0 24 24" className={className} fill="none">
      <circle cx="12" cy="12" r="9" stroke="currentColor" strokeOpacity="0.25" strokeWidth="3" />
      <path d="M21 12a9 9 0 0 0-9-9" stroke="currentColor" strokeWidth="3" strokeLinecap="round" />
    </svg>
  );
}

/** A spinner whose class is added to `size`. */
export function spinner(size: string) {
  return function Spinner({ className }: { className?: string }) {
    return <SpinRing className={cn(`${size} shrink-0 animate-spin`, className)} />;
  };
}

/** A spinner whose class stands in for its size. */
export function SizedSpinner({ className = 'h-4 w-4' }: { className?: string }) {
  return <SpinRing className={`shrink-0 animate-spin ${className}`} />;
}

/** Drawings that several views share, each exactly as they all drew it. */
export const drawings = {
  close: <path d="M18 6 6 18M6 6l12 12" />,
  plus: <path d="M12 5v14M5 12h14" />,
  up: <path d="m6 15 6-6 6 6" />,
  down: <path d="m6 9 6 6 6-6" />,
  play: <path d="M7 4.5v15l12-7.5z" />,
  star: <path d="M12 2.8l2.8 5.8 6.4.9-4.6 4.5 1.1 6.3L12 17.3l-5.7 3 1.1-6.3-4.6-4.5 6.4-.9z" />,
  search: (
    <>
      <circle cx="11" cy="11" r="7" />
      <path d="m20 20-3.5-3.5" />
    </>
  ),
  user: (
    <>
      <circle cx="12" cy="8" r="4" />
      <path d="M4 21a8 8 0 0 1 16 0" />
    </>
  ),
  users: (
    <>
      <circle cx="9" cy="8" r="3.5" />
      <path d="M2.5 20a6.5 6.5 0 0 1 13 0" />
      <path d="M16 4.6a3.5 3.5 0 0 1 0 6.8M18 14a6.5 6.5 0 0 1 3.5 6" />
    </>
  ),
  shield: <path d="M12 3 4.5 6v5.5c0 4.6 3.2 8.4 7.5 9.5 4.3-1.1 7.5-4.9 7.5-9.5V6z" />,
  externalLink: (
    <>
      <path d="M14 4h6v6" />
      <path d="M20 4 10 14" />
      <path d="M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5" />
    </>
  ),
  logout: (
    <>
      <path d="M15 4h3a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-3" />
      <path d="M10 16l-4-4 4-4" />
      <path d="M6 12h10" />
    </>
  ),
  info: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M12 11v5M12 8h.01" />
    </>
  ),
  globe: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M3 12h18M12 3a14 14 0 0 1 0 18M12 3a14 14 0 0 0 0 18" />
    </>
  ),
  servers: (
    <>
      <rect x="3" y="4" width="18" height="7" rx="2" />
      <rect x="3" y="13" width="18" height="7" rx="2" />
      <path d="M7 7.5h.01M7 16.5h.01" />
    </>
  ),
  trash: (
    <>
      <path d="M4 7h16M10 11v6M14 11v6" />
      <path d="M6 7l1 13h10l1-13M9 7V4h6v3" />
    </>
  ),
  refresh: (
    <>
      <path d="M20 11a8 8 0 0 0-14.6-4.5L4 8" />
      <path d="M4 4v4h4M4 13a8 8 0 0 0 14.6 4.5L20 16" />
      <path d="M20 20v-4h-4" />
    </>
  ),
  // The favourites and forum views draw their refresh arrows so.
  retry: (
    <>
      <path d="M20 11a8 8 0 0 0-14.3-4.9L4 8" />
      <path d="M4 4v4h4" />
      <path d="M4 13a8 8 0 0 0 14.3 4.9L20 16" />
      <path d="M20 20v-4h-4" />
    </>
  ),
};
