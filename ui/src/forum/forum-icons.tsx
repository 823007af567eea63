// Line icons of the forum and check-in tabs; they take the text colour of their parent.
import { drawings, lineIcons, spinner } from '../core/ui/icons';

const icon = lineIcons('h-5 w-5');

export const UserIcon = icon(drawings.user);
export const WarningIcon = icon(
  <>
    <path d="M10.3 3.9 1.8 18a2 2 0 0 0 1.7 3h17a2 2 0 0 0 1.7-3L13.7 3.9a2 2 0 0 0-3.4 0Z" />
    <path d="M12 9v4M12 17h.01" />
  </>,
);
export const ChatIcon = icon(
  <>
    <path d="M21 12a8 8 0 0 1-11.6 7.1L4 20l1-4.6A8 8 0 1 1 21 12Z" />
    <path d="M8.5 11h.01M12 11h.01M15.5 11h.01" />
  </>,
);
export const CheckIcon = icon(<path d="m5 12.5 4.5 4.5L19 7.5" />);
export const CheckCircleIcon = icon(
  <>
    <circle cx="12" cy="12" r="9" />
    <path d="m8.5 12.2 2.4 2.4 4.8-5" />
  </>,
);
export const ShieldIcon = icon(drawings.shield);
export const TabsIcon = icon(
  <>
    <rect x="3" y="6" width="18" height="14" rx="2" />
    <path d="M3 10h18M8 6V4h5v2" />
  </>,
);
export const RetryIcon = icon(drawings.retry);
export const ExternalLinkIcon = icon(drawings.externalLink);
export const CalendarIcon = icon(
  <>
    <rect x="3.5" y="5" width="17" height="16" rx="2" />
    <path d="M3.5 10h17M8 3v4M16 3v4" />
    <path d="m9 15 2 2 4-4" />
  </>,
);
export const InfoIcon = icon(drawings.info);

export const Spinner = spinner('h-5 w-5');
