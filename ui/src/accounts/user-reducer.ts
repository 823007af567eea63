import type { ForumUser } from './forum-user';

export interface UserState {
  user: ForumUser | null;
  isLoading: boolean;
  error: string | null;
  showLoginModal: boolean;
  rememberMe: boolean;
  isAutoLoggingIn: boolean;
  hasStoredCredentials: boolean;
}

export type UserAction =
  | { type: 'SET_LOADING'; isLoading: boolean }
  | { type: 'SET_ERROR'; error: string | null }
  | { type: 'SET_USER'; user: ForumUser | null }
  | { type: 'SHOW_LOGIN_MODAL'; showLoginModal: boolean }
  | { type: 'SET_REMEMBER_ME'; rememberMe: boolean }
  | { type: 'SET_AUTO_LOGGING_IN'; isAutoLoggingIn: boolean }
  | { type: 'SET_HAS_STORED_CREDENTIALS'; hasStoredCredentials: boolean }
  | { type: 'LOGOUT' };

export function initialUserState(rememberMe: boolean): UserState {
  return {
    user: null,
    isLoading: false,
    error: null,
    showLoginModal: false,
    rememberMe,
    isAutoLoggingIn: false,
    hasStoredCredentials: false,
  };
}

export function userReducer(state: UserState, action: UserAction): UserState {
  switch (action.type) {
    case 'SET_LOADING':
      return { ...state, isLoading: action.isLoading };
    case 'SET_ERROR':
      return { ...state, error: action.error };
    case 'SET_USER':
      return { ...state, user: action.user, isLoading: false };
    case 'SHOW_LOGIN_MODAL':
      return { ...state, showLoginModal: action.showLoginModal };
    case 'SET_REMEMBER_ME':
      return { ...state, rememberMe: action.rememberMe };
    case 'SET_AUTO_LOGGING_IN':
      return { ...state, isAutoLoggingIn: action.isAutoLoggingIn };
    case 'SET_HAS_STORED_CREDENTIALS':
      return { ...state, hasStoredCredentials: action.hasStoredCredentials };
    case 'LOGOUT':
      return { ...state, user: null };
    default:
      return state;
  }
}
