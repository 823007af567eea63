import { memo, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useI18n } from '../../core/i18n/i18n-provider';
import { useAppStore } from '../../core/store/app-store';
import { cn } from '../../core/ui/cn';
import { SEARCH_DEBOUNCE_MS } from './filter-options';
import { CloseIcon, SearchIcon } from './icons';

/** The site search. Typing is handed to the store 300 ms after the last key, so a word is one request. */
export const SearchBox = memo(function SearchBox() {
  const { searchQuery, setSearchQuery } = useAppStore();
  const { t } = useI18n();
  const [text, setText] = useState(searchQuery);
  const [focused, setFocused] = useState(false);
  const storeText = useRef(searchQuery);
  useLayoutEffect(() => {
    storeText.current = searchQuery;
  }, [searchQuery]);

  // The store may change the text itself (a category choice clears it); the field follows.
  useEffect(() => {
    setText(searchQuery);
  }, [searchQuery]);

  useEffect(() => {
    const timer = setTimeout(() => {
      if (text !== storeText.current) setSearchQuery(text);
    }, SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [text, setSearchQuery]);

  const clear = () => {
    setText('');
    storeText.current = '';
    setSearchQuery('');
  };

  return (
    <div
      className={cn(
        'relative flex min-w-[14rem] flex-1 items-center rounded-xl border bg-white/90 transition-shadow dark:bg-gray-800/90',
        focused
          ? 'border-blue-400 shadow-[0_0_0_3px_rgba(59,130,246,0.25)] dark:border-blue-500'
          : 'border-gray-200 dark:border-gray-700',
      )}
    >
      <SearchIcon className="pointer-events-none absolute left-3 text-gray-400" />
      <input
        type="search"
        value={text}
        placeholder={t.searchPlaceholder}
        aria-label={t.searchPlaceholder}
        onChange={(e) => setText(e.target.value)}
        onFocus={() => setFocused(true)}
        onBlur={() => setFocused(false)}
        className="h-10 w-full rounded-xl bg-transparent pr-9 pl-9 text-sm text-gray-900 outline-none placeholder:text-gray-400 focus-visible:outline-none dark:text-gray-100 [&::-webkit-search-cancel-button]:hidden"
      />
      {text !== '' && (
        <button
          type="button"
          onClick={clear}
          aria-label={t.cancel}
          title={t.cancel}
          className="absolute right-2 rounded-md p-1 text-gray-400 hover:bg-gray-100 hover:text-gray-700 dark:hover:bg-gray-700 dark:hover:text-gray-200"
        >
          <CloseIcon />
        </button>
      )}
    </div>
  );
});
