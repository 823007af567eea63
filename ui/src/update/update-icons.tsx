// Line icons of the update dialog.
import { drawings, SizedSpinner, sizedLineIcons } from '../core/ui/icons';

const line = sizedLineIcons('h-5 w-5');

export const UpdateIcons = {
  Upload: line(
    <>
      <path d="M12 16V4M7 9l5-5 5 5" />
      <path d="M4 16v3a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-3" />
    </>,
  ),
  Close: line(drawings.close),
  Arrow: line(<path d="M5 12h14M13 6l6 6-6 6" />),
  Download: line(
    <>
      <path d="M12 4v12M7 11l5 5 5-5" />
      <path d="M4 20h16" />
    </>,
  ),
  Calendar: line(
    <>
      <rect x="3" y="5" width="18" height="16" rx="2" />
      <path d="M3 10h18M8 3v4M16 3v4" />
    </>,
  ),
};

export const Spinner = SizedSpinner;
