// Places in the layout that other features fill: the forum account's menu and login
// dialog, and the Steam client switch. Empty until those features land.
export { SteamClientSwitch } from '../servers/steam/steam-client-switch';

export function UserMenu() {
  return null;
}

export function LoginModal() {
  return null;
}
