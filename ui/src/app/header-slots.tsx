// Places in the layout that other features fill: the forum account's menu and login
// dialog, and the Steam client switch.
export { SteamClientSwitch } from '../servers/steam/steam-client-switch';
export { LoginModal } from '../accounts/login-modal';
export { UserMenu } from '../accounts/user-menu';
