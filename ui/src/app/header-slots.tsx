// Places in the layout that other features fill: the forum account's menu and login
// dialog, and the Steam client switch.
export { SteamClientSwitch } from '../servers';
export { LoginModal } from '../accounts';
export { UserMenu } from '../accounts';
