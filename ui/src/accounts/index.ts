// What other features use of the accounts: the forum account store and its header views,
// the site account with its sign-in panel, the login-token reader and the credential store.
export { UserProvider, useUserStore, type UserStore } from './user-store';
export { LoginModal } from './login-modal';
export { UserMenu } from './user-menu';
export { SiteLoginPanel } from './site-login-panel';
export { statusUsername, type SiteAuthStatus, type SiteUser } from './site-auth-status';
export { useSiteAccount, type SiteAccount, type SiteAccountCallbacks } from './use-site-account';
export { readLoginToken, type LoginTokenReading } from './login-token';
export { clearCredentials } from './secure-storage';
