import type { ReactNode } from 'react';

function Icon({ children }: { children: ReactNode }) {
  return (
    <svg
      aria-hidden="true"
      viewBox="0 0 24 24"
      className="h-5 w-5 shrink-0"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.8}
      strokeLinecap="round"
      strokeLinejoin="round"
    >
      {children}
    </svg>
  );
}

export const ServersIcon = () => (
  <Icon>
    <rect x="3" y="3.5" width="18" height="7" rx="2" />
    <rect x="3" y="13.5" width="18" height="7" rx="2" />
    <path d="M7 7h.01M7 17h.01M11 7h6M11 17h6" />
  </Icon>
);

export const StarIcon = () => (
  <Icon>
    <path d="M12 2.8l2.8 5.8 6.4.9-4.6 4.5 1.1 6.3L12 17.3l-5.7 3 1.1-6.3-4.6-4.5 6.4-.9z" />
  </Icon>
);

export const BellIcon = () => (
  <Icon>
    <path d="M6 8.5a6 6 0 1 1 12 0c0 6.5 2.5 8.5 2.5 8.5h-17S6 15 6 8.5" />
    <path d="M10.3 20.5a1.9 1.9 0 0 0 3.4 0" />
  </Icon>
);

export const ChatIcon = () => (
  <Icon>
    <path d="M14 9.5a2 2 0 0 1-2 2H7l-4 3.5V4.5a2 2 0 0 1 2-2h7a2 2 0 0 1 2 2z" />
    <path d="M17.5 9.5H19a2 2 0 0 1 2 2V21l-4-3.5h-5a2 2 0 0 1-2-2v-1" />
  </Icon>
);

export const CheckCircleIcon = () => (
  <Icon>
    <circle cx="12" cy="12" r="9" />
    <path d="m8.5 12 2.5 2.5 4.5-5" />
  </Icon>
);

export const CogIcon = () => (
  <Icon>
    <circle cx="12" cy="12" r="6.5" />
    <circle cx="12" cy="12" r="2.5" />
    <path d="M18.5 12h3M16.6 16.6l2.1 2.1M12 18.5v3M7.4 16.6l-2.1 2.1M5.5 12h-3M7.4 7.4 5.3 5.3M12 5.5v-3M16.6 7.4l2.1-2.1" />
  </Icon>
);
