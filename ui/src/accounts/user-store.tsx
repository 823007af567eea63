// The forum account for the whole run: login through the forum's endpoint, the remembered
// credentials, and one automatic login at start when a credential file exists.
import { createContext, useCallback, useContext, useEffect, useMemo, useReducer, useRef, type ReactNode } from 'react';
import { SETTINGS } from '../core/settings/registry';
import { readSetting, writeSetting } from '../core/settings/setting';
import { postForumLogin } from './forum-login';
import { clearCredentials, hasStoredCredentials, loadCredentials, saveCredentials } from './secure-storage';
import { initialUserState, userReducer, type UserState } from './user-reducer';

export interface UserStore extends UserState {
  login: (steamid64: string, securecode: string, remember: boolean) => Promise<boolean>;
  logout: () => Promise<void>;
  openLoginModal: () => void;
  closeLoginModal: () => void;
  clearError: () => void;
  setRememberMe: (value: boolean) => void;
  attemptAutoLogin: () => Promise<boolean>;
  isLoggedIn: boolean;
}

const UserContext = createContext<UserStore | null>(null);

/** A missing key or unreadable storage counts as remembering. */
export const loadRememberMe = (): boolean => readSetting(SETTINGS.rememberMe);

const filled = (value: unknown): value is string => typeof value === 'string' && value !== '';

export function UserProvider({ children }: { children: ReactNode }) {
  const [state, dispatch] = useReducer(userReducer, undefined, () => initialUserState(loadRememberMe()));
  // Set by the first automatic attempt and by a logout: either ends automatic logins for this run.
  const autoLoginSettled = useRef(false);
  // Counts logouts, so that a login answered after one cannot bring the user back.
  const logouts = useRef(0);

  useEffect(() => {
    // Written back at start too; a refused write leaves the choice for this run.
    writeSetting(SETTINGS.rememberMe, state.rememberMe);
  }, [state.rememberMe]);

  const login = useCallback(async (steamid64: string, securecode: string, remember: boolean) => {
    console.log('[Login] Starting forum login');
    dispatch({ type: 'SET_LOADING', isLoading: true });
    dispatch({ type: 'SET_ERROR', error: null });
    const before = logouts.current;
    const outcome = await postForumLogin(steamid64, securecode);
    if (logouts.current !== before) {
      console.log('[Login] Logged out while the login was answered; the answer is dropped');
      dispatch({ type: 'SET_LOADING', isLoading: false });
      return false;
    }
    if (!outcome.ok) {
      dispatch({ type: 'SET_ERROR', error: outcome.error });
      dispatch({ type: 'SET_LOADING', isLoading: false });
      return false;
    }
    dispatch({ type: 'SET_USER', user: outcome.user });
    dispatch({ type: 'SHOW_LOGIN_MODAL', showLoginModal: false });
    if (remember) {
      // The values typed in, not the forum's: they are what logs in next time.
      const saved = await saveCredentials(steamid64, securecode);
      if (saved?.success === true) {
        console.log('[Login] Credentials saved');
        dispatch({ type: 'SET_HAS_STORED_CREDENTIALS', hasStoredCredentials: true });
      } else {
        console.warn('[Login] Failed to save credentials:', saved?.message);
      }
    }
    return true;
  }, []);

  const attemptAutoLogin = useCallback(async () => {
    if (autoLoginSettled.current) return false;
    autoLoginSettled.current = true;
    dispatch({ type: 'SET_AUTO_LOGGING_IN', isAutoLoggingIn: true });
    try {
      if (!(await hasStoredCredentials())) {
        console.log('[AutoLogin] No stored credentials');
        return false;
      }
      const loaded = await loadCredentials();
      if (loaded?.success !== true || !filled(loaded.steamid64) || !filled(loaded.securecode)) {
        console.log('[AutoLogin] Stored credentials not usable:', loaded?.message);
        return false;
      }
      const ok = await login(loaded.steamid64, loaded.securecode, false);
      console.log(ok ? '[AutoLogin] Logged in' : '[AutoLogin] Login failed');
      return ok;
    } catch (failure) {
      console.error('[AutoLogin] Failed:', failure);
      return false;
    } finally {
      dispatch({ type: 'SET_AUTO_LOGGING_IN', isAutoLoggingIn: false });
    }
  }, [login]);

  const logout = useCallback(async () => {
    autoLoginSettled.current = true;
    logouts.current += 1;
    dispatch({ type: 'LOGOUT' });
    const cleared = await clearCredentials();
    console.log(
      cleared?.success === true
        ? '[Logout] Credentials cleared'
        : `[Logout] Failed to clear credentials: ${cleared?.message}`,
    );
    dispatch({ type: 'SET_HAS_STORED_CREDENTIALS', hasStoredCredentials: false });
  }, []);

  useEffect(() => {
    let live = true;
    void hasStoredCredentials().then((found) => {
      if (live) dispatch({ type: 'SET_HAS_STORED_CREDENTIALS', hasStoredCredentials: found === true });
    });
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    if (state.hasStoredCredentials && state.user === null && !autoLoginSettled.current) void attemptAutoLogin();
  }, [state.hasStoredCredentials, state.user, attemptAutoLogin]);

  const openLoginModal = useCallback(() => dispatch({ type: 'SHOW_LOGIN_MODAL', showLoginModal: true }), []);
  const closeLoginModal = useCallback(() => {
    dispatch({ type: 'SHOW_LOGIN_MODAL', showLoginModal: false });
    dispatch({ type: 'SET_ERROR', error: null });
  }, []);
  const clearError = useCallback(() => dispatch({ type: 'SET_ERROR', error: null }), []);
  const setRememberMe = useCallback((value: boolean) => dispatch({ type: 'SET_REMEMBER_ME', rememberMe: value }), []);

  const value = useMemo<UserStore>(
    () => ({
      ...state,
      login,
      logout,
      openLoginModal,
      closeLoginModal,
      clearError,
      setRememberMe,
      attemptAutoLogin,
      isLoggedIn: state.user !== null && state.user.isLogin === true,
    }),
    [state, login, logout, openLoginModal, closeLoginModal, clearError, setRememberMe, attemptAutoLogin],
  );

  return <UserContext.Provider value={value}>{children}</UserContext.Provider>;
}

export function useUserStore(): UserStore {
  const store = useContext(UserContext);
  if (!store) throw new Error('useUserStore must be used within a UserProvider');
  return store;
}
