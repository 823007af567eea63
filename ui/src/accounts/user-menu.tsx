// The header's forum account: the logged-in name with a logout button, or a login button.
import { LogoutIcon, UserIcon } from './account-icons';
import { loginTexts as L } from './login-texts';
import { useUserStore } from './user-store';

export function UserMenu() {
  const { user, isLoggedIn, openLoginModal, logout } = useUserStore();

  if (isLoggedIn && user) {
    return (
      // Narrow windows leave the header little room: the name gives way before anything overlaps.
      <div className="flex min-w-0 items-center gap-1.5">
        <span
          data-testid="forum-user"
          className="inline-flex h-9 min-w-0 items-center gap-1.5 rounded-lg bg-green-100 px-3 text-sm font-medium text-green-800 dark:bg-green-500/15 dark:text-green-300"
        >
          <UserIcon className="h-4 w-4" />
          <span className="min-w-0 max-w-[100px] truncate">{user.username}</span>
        </span>
        <button
          type="button"
          title={L.logout}
          aria-label={L.logout}
          onClick={() => void logout()}
          className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-gray-500 hover:bg-red-50 hover:text-red-600 dark:text-gray-400 dark:hover:bg-red-500/15 dark:hover:text-red-400"
        >
          <LogoutIcon className="h-4 w-4" />
        </button>
      </div>
    );
  }

  return (
    <button
      type="button"
      onClick={openLoginModal}
      className="inline-flex h-9 items-center gap-1.5 rounded-lg bg-blue-600 px-3 text-sm font-semibold whitespace-nowrap text-white shadow-sm hover:bg-blue-700"
    >
      <UserIcon className="h-4 w-4" />
      {L.login}
    </button>
  );
}
