// Line icons of the account views; they take the text colour of their parent.
import { drawings, lineIcons, spinner } from '../core/ui/icons';

const icon = lineIcons('h-4 w-4');

export const UserIcon = icon(drawings.user);
export const UserCircleIcon = icon(
  <>
    <circle cx="12" cy="12" r="9" />
    <circle cx="12" cy="10" r="3" />
    <path d="M6.2 18.4a7 7 0 0 1 11.6 0" />
  </>,
);
export const CloseIcon = icon(drawings.close);
export const ShieldIcon = icon(drawings.shield);
export const ShieldCheckIcon = icon(
  <>
    {drawings.shield}
    <path d="m8.8 12 2.2 2.2 4.2-4.4" />
  </>,
);
export const ExternalLinkIcon = icon(drawings.externalLink);
export const LogoutIcon = icon(drawings.logout);
export const KeyIcon = icon(
  <>
    <circle cx="8" cy="15" r="4" />
    <path d="m10.8 12.2 9.2-9.2M16 7l3 3M14 9l2 2" />
  </>,
);

export const Spinner = spinner('h-4 w-4');
