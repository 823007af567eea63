// Line icons of the settings page.
import { drawings, SizedSpinner, sizedLineIcons } from '../../core/ui/icons';

const line = sizedLineIcons('h-4 w-4');

export const SettingsIcons = {
  Palette: line(
    <>
      <path d="M12 3a9 9 0 1 0 0 18c1.1 0 1.7-.8 1.7-1.7 0-.5-.2-.9-.5-1.2-.3-.3-.5-.7-.5-1.2 0-.9.8-1.7 1.7-1.7H16a5 5 0 0 0 5-5c0-4-4-7.2-9-7.2Z" />
      <path d="M7.5 11h.01M10 7.5h.01M14.5 7.5h.01" />
    </>,
  ),
  Clipboard: line(
    <>
      <rect x="8" y="3" width="8" height="4" rx="1" />
      <path d="M16 5h2a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2h2M9 12h6M9 16h4" />
    </>,
  ),
  Info: line(drawings.info),
  Trash: line(drawings.trash),
  Cross: line(drawings.close),
  Check: line(<path d="m5 12 5 5 9-10" />),
  Sun: line(
    <>
      <circle cx="12" cy="12" r="4" />
      <path d="M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" />
    </>,
  ),
  Moon: line(<path d="M21 12.8A9 9 0 1 1 11.2 3a7 7 0 0 0 9.8 9.8Z" />),
  Glass: line(
    <>
      <rect x="3" y="4" width="18" height="16" rx="3" />
      <path d="M7 15l4-4M11 16l6-6" />
    </>,
  ),
  Image: line(
    <>
      <rect x="3" y="4" width="18" height="16" rx="2" />
      <circle cx="8.5" cy="9.5" r="1.5" />
      <path d="m21 16-5-5-9 9" />
    </>,
  ),
  Globe: line(drawings.globe),
  Refresh: line(drawings.refresh),
  Server: line(drawings.servers),
  Cloud: line(
    <>
      <path d="M7 18a4 4 0 0 1-.5-8A6 6 0 0 1 18 9a4.5 4.5 0 0 1 0 9Z" />
      <path d="M12 11v6M9.5 14.5 12 17l2.5-2.5" />
    </>,
  ),
  Database: line(
    <>
      <ellipse cx="12" cy="5" rx="8" ry="3" />
      <path d="M4 5v14c0 1.7 3.6 3 8 3s8-1.3 8-3V5M4 12c0 1.7 3.6 3 8 3s8-1.3 8-3" />
    </>,
  ),
  Radar: line(
    <>
      <circle cx="12" cy="12" r="9" />
      <circle cx="12" cy="12" r="5" />
      <path d="M12 12l6-6" />
    </>,
  ),
  Bell: line(
    <>
      <path d="M6 8a6 6 0 1 1 12 0c0 7 3 9 3 9H3s3-2 3-9" />
      <path d="M10 21a2 2 0 0 0 4 0" />
    </>,
  ),
  Gamepad: line(
    <>
      <rect x="2" y="7" width="20" height="11" rx="4" />
      <path d="M7 11v3M5.5 12.5h3M15 12h.01M18 13h.01" />
    </>,
  ),
  Language: line(
    <>
      <path d="M4 5h8M8 3v2M6 5c0 4 2.5 7 6 8M10 5c0 3-2.5 6-6 8" />
      <path d="m13 21 4-9 4 9M14.5 18h5" />
    </>,
  ),
  Save: line(
    <>
      <path d="M5 3h11l3 3v13a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2Z" />
      <path d="M7 3v5h8V3M7 21v-7h10v7" />
    </>,
  ),
};

export const Spinner = SizedSpinner;
