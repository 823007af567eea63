// Places in the layout that other features fill: the forum account's menu and login
// dialog, and the Steam client switch. Empty until those features land.
import type { Translations } from '../core/i18n/en';

export function UserMenu() {
  return null;
}

export function SteamClientSwitch(_props: { t: Translations }) {
  return null;
}

export function LoginModal() {
  return null;
}
