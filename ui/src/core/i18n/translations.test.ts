import { describe, expect, it } from 'vitest';
import { en } from './en';
import { LANGUAGE_CODES } from './languages';
import { APP_VERSION, SITE_URL } from '../api/config';
import { SAMPLE_SERVER_HOST, SERVERCHAN_SITE_HOST } from './site-text';
import { translations } from './translations';

// Every key the page reads, grouped as the page shows them.
const EXPECTED_KEYS = [
  'appName',
  'appSubtitle',
  'tabServers',
  'tabFavorites',
  'tabMonitor',
  'tabForum',
  'tabCheckIn',
  'tabSettings',
  'settings',
  'settingsDesc',
  'generalSettings',
  'appearance',
  'colorPalette',
  'operationLog',
  'operationLogDesc',
  'logEmpty',
  'apiSettings',
  'apiServerAddress',
  'apiServerHint',
  'autoRefresh',
  'refreshInterval',
  'refreshIntervalHint',
  'autoRefreshEnabled',
  'dataManagement',
  'clearData',
  'clearDataDesc',
  'clearDataBtn',
  'saveSettings',
  'saved',
  'languageSettings',
  'languageLabel',
  'languageAuto',
  'refreshOff',
  'refreshSeconds',
  'refreshMinute',
  'refresh2Minutes',
  'refresh5Minutes',
  'refresh10Minutes',
  'refreshCustom',
  'refreshCustomSeconds',
  'refreshCustomHint',
  'confirmClearData',
  'clearDataWarning',
  'clearLoginStatus',
  'clearThemeSettings',
  'clearFavorites',
  'clearCacheData',
  'clearDataIrreversible',
  'confirmClearRestart',
  'clearing',
  'darkMode',
  'darkModeDesc',
  'glassEffect',
  'glassEffectDesc',
  'backgroundImage',
  'selectImage',
  'changeImage',
  'clearBackground',
  'backgroundOpacity',
  'resetAppearance',
  'multiRegionPalette',
  'multiRegionPaletteDesc',
  'resetAllColors',
  'primaryColor',
  'secondaryColor',
  'accentColor',
  'headerColor',
  'sidebarColor',
  'backgroundColor',
  'textColor',
  'appVersion',
  'basedOn',
  'steamClientSetting',
  'steamClientSettingDesc',
  'checkForUpdates',
  'checkingForUpdates',
  'noUpdatesAvailable',
  'updateCheckFailed',
  'a2sTest',
  'a2sTestDesc',
  'a2sTestPlaceholder',
  'a2sTestQuery',
  'a2sTestQuerying',
  'a2sTestResult',
  'a2sTestError',
  'a2sServerName',
  'a2sMap',
  'a2sPlayers',
  'a2sGame',
  'a2sServerType',
  'a2sEnvironment',
  'a2sVac',
  'a2sPassword',
  'a2sVersion',
  'a2sYes',
  'a2sNo',
  'notificationSound',
  'notificationSoundEnabled',
  'notificationSoundEnabledDesc',
  'notificationSoundType',
  'soundType_chime',
  'soundType_bubble',
  'soundType_bell',
  'steamInternational',
  'steamChina',
  'steamSwitchConfirmTitle',
  'steamSwitchToChina',
  'steamSwitchToChinaWarning',
  'steamSwitchToInternational',
  'steamSwitchedToInternational',
  'steamSwitchedToChina',
  'steamConfirm',
  'steamCancel',
  'steamHeaderTooltipInternational',
  'steamHeaderTooltipChina',
  'updateAvailable',
  'updateNewVersion',
  'updateCurrentVersion',
  'updateLatestVersion',
  'updateReleaseDate',
  'updateChangelog',
  'updateMandatory',
  'updateLater',
  'updateDownloadNow',
  'updateDownloading',
  'updateNoDownloadUrl',
  'updateDownloadFailed',
  'refreshServerList',
  'loadingServers',
  'noServersFound',
  'noServersHint',
  'noFavoriteServers',
  'noFavoriteServersHint',
  'showAllServers',
  'cloudFavorites',
  'join',
  'removeFavorite',
  'confirmRemoveFavorite',
  'confirmRemoveFavoriteDesc',
  'addToFavorites',
  'allGames',
  'moveUp',
  'moveDown',
  'addToCloudPrompt',
  'addToCloudPromptDesc',
  'removeFromCloudPrompt',
  'removeFromCloudPromptDesc',
  'playerScore',
  'playerDuration',
  'authenticatedView',
  'searchPlaceholder',
  'searchLocalFavorites',
  'addLocalServer',
  'addLocalServerDesc',
  'addLocalServerSuccess',
  'addLocalServerDuplicate',
  'invalidAddressFormat',
  'exportFavorites',
  'importFavorites',
  'exportFavoritesSuccess',
  'importFavoritesRefused',
  'importFavoritesRefusedDesc',
  'stateSaveFailed',
  'stateSaveFailedDesc',
  'gameAll',
  'gameCs2',
  'gameCsgo',
  'perPage',
  'page',
  'serverAddress',
  'joinServer',
  'copyAddress',
  'playerHistory',
  'totalServers',
  'autoJoinTitle',
  'autoJoinStart',
  'autoJoinStop',
  'autoJoinMonitoring',
  'autoJoinChecking',
  'autoJoinWaiting',
  'autoJoinDetected',
  'autoJoinCheckFailed',
  'autoJoinMinSlots',
  'autoJoinSlots',
  'autoJoinTrigger',
  'autoJoinTriggerDesc',
  'autoJoinCurrentPlayers',
  'autoJoinRemaining',
  'autoJoinNextCheck',
  'autoJoinSeconds',
  'autoJoinButton',
  'autoJoinCheckInterval',
  'multiServerSelect',
  'multiServerTitle',
  'multiServerJoin',
  'serverDetailMap',
  'serverDetailPlayers',
  'serverDetailGame',
  'serverDetailCategory',
  'serverDetailCountry',
  'serverDetailVersion',
  'serverDetailLoad',
  'serverDetailVac',
  'serverDetailPassword',
  'serverDetailMapHistory',
  'serverDetailOnlinePlayers',
  'serverDetailLoading',
  'serverDetailNoPlayers',
  'serverDetailLoginToView',
  'serverDetailNotes',
  'queryRecordsTitle',
  'queryTotalQueries',
  'queryAvgLatency',
  'queryMaxLatency',
  'querySuccessRate',
  'queryLatencyChart',
  'queryLatencyChartDesc',
  'queryRecentRecords',
  'queryLocalNode',
  'queryRemoteNode',
  'querySuccess',
  'queryFailed',
  'queryNoRecords',
  'queryError',
  'queryA2SData',
  'queryClickToExpand',
  'collapse',
  'expand',
  'addServer',
  'addServerTitle',
  'addServerDesc',
  'addServerWebsite',
  'addServerConfirm',
  'offline',
  'showOfflineServers',
  'clearOfflineServers',
  'realPlayers',
  'playerCountCurve',
  'noPlayerCurveData',
  'serversCount',
  'noHistoryData',
  'period6h',
  'period12h',
  'period24h',
  'period7d',
  'period30d',
  'regionAll',
  'regionChina',
  'regionInternational',
  'serverRunning',
  'runtime',
  'hoursUnit',
  'minutesUnit',
  'loadMapHistory',
  'loadMapHistoryFailed',
  'prevPage',
  'nextPage',
  'cloudFavoritesDesc',
  'loginWithSteam',
  'loginWithGoogle',
  'loginWithDiscord',
  'loginWithVorn',
  'loginChooseProvider',
  'syncFavoritesHint',
  'myFavorites',
  'welcome',
  'refresh',
  'loadingFavorites',
  'noFavorites',
  'noFavoritesHint',
  'addFavoriteTitle',
  'addFavoriteDesc',
  'serverNameOptional',
  'notesOptional',
  'searchFavorites',
  'itemsPerPage',
  'logout',
  'loginFirst',
  'loginForAutoLogin',
  'clickToLogin',
  'openingForum',
  'usingWebView2',
  'openForumFailed',
  'cannotOpenWebView2',
  'forumOpened',
  'loggedInAutoLogin',
  'notLoggedInGuest',
  'forumRunsInWindow',
  'forumMultiTabSupport',
  'reopenForum',
  'openInBrowser',
  'secureConnection',
  'desktopNotDetected',
  'openForumFailedMsg',
  'dailyCheckIn',
  'checkInDesc',
  'checkInNow',
  'checkingIn',
  'pleaseLoginFirst',
  'loggedInAs',
  'goToForum',
  'loginForCheckIn',
  'usingSteamID64',
  'monitorTitle',
  'monitorDesc',
  'monitorControl',
  'monitorStart',
  'monitorStop',
  'monitorRunning',
  'monitorChecks',
  'monitorMatches',
  'monitorLastCheck',
  'monitorNextCheck',
  'monitorInterval',
  'monitorSeconds',
  'monitorMinute',
  'monitorMinutes',
  'monitorHour',
  'monitorRules',
  'monitorAddRule',
  'monitorNoRules',
  'monitorNoRulesDesc',
  'monitorNewRule',
  'monitorEditRule',
  'monitorDeleteRule',
  'monitorSaveRule',
  'monitorRuleName',
  'monitorRuleNamePlaceholder',
  'monitorSelectedServers',
  'monitorServers',
  'monitorPatterns',
  'monitorMapPatterns',
  'monitorMapPatternsHint',
  'monitorMapPatternPlaceholder',
  'monitorAdd',
  'monitorMinPlayers',
  'monitorCooldown',
  'monitorRequiredMatches',
  'monitorRequiredMatchesHint',
  'monitorMatchTimes',
  'monitorMatchImmediate',
  'monitorNotifyChannels',
  'monitorDesktopNotify',
  'monitorDesktopNotifyDesc',
  'monitorDiscordNotify',
  'monitorDiscordNotifyDesc',
  'monitorDiscordHelp',
  'monitorServerChanNotify',
  'monitorServerChanNotifyDesc',
  'monitorServerChanHelp',
  'monitorCustomWebhookNotify',
  'monitorCustomWebhookNotifyDesc',
  'monitorCustomWebhookHelp',
  'monitorCustomWebhookFieldsTitle',
  'monitorCustomMessageTemplate',
  'monitorCustomMessageTemplateDesc',
  'monitorMessagePreview',
  'monitorPlaceholder_servername',
  'monitorPlaceholder_mapname',
  'monitorPlaceholder_players',
  'monitorPlaceholder_maxplayers',
  'monitorPlaceholder_address',
  'monitorPlaceholder_rulename',
  'monitorPlaceholder_pattern',
  'monitorPlaceholder_time',
  'monitorTest',
  'monitorTestWebhook',
  'monitorTestSuccess',
  'monitorTestFailed',
  'monitorTesting',
  'monitorRecentMatches',
  'monitorActiveMatches',
  'monitorJoinServer',
  'monitorAutoJoin',
  'monitorAutoJoinDesc',
  'monitorAutoJoinWarning',
  'monitorLoginSuggested',
  'monitorLoginSuggestedDesc',
  'monitorMapPatternAddReminder',
  'monitorAlertTitle',
  'monitorAlertTitleDesc',
  'monitorSelectFromFavorites',
  'monitorLocalFavorites',
  'monitorLoadingFavorites',
  'monitorNoFavoritesAvailable',
  'monitorSelectedCount',
  'monitorSearchServers',
  'monitorMonitoredServers',
  'monitorRemoveServer',
  'monitorNoActiveMatches',
  'monitorStartPrompt',
  'monitorRestartPrompt',
  'monitorStartPromptDesc',
  'monitorLater',
  'monitorRestart',
  'cancel',
  'favorites',
  'players',
  'online',
  'bots',
];

// Texts that read the same in every language.
const SAME_IN_ALL = [
  'appVersion',
  'gameCs2',
  'gameCsgo',
  'addServerWebsite',
  'monitorDiscordNotify',
  'a2sVac',
] as const;

describe('translation tables', () => {
  it('list 400 distinct keys', () => {
    expect(new Set(EXPECTED_KEYS).size).toBe(400);
  });

  it.each(LANGUAGE_CODES)('%s holds exactly the expected keys', (code) => {
    expect(Object.keys(translations[code]).sort()).toEqual([...EXPECTED_KEYS].sort());
  });

  it.each(LANGUAGE_CODES)('%s has no empty or untrimmed text', (code) => {
    for (const [key, text] of Object.entries(translations[code])) {
      expect(typeof text, key).toBe('string');
      expect(text.trim(), key).not.toBe('');
    }
  });

  it.each(LANGUAGE_CODES.filter((c) => c !== 'en'))('%s translates every text it is not told to keep', (code) => {
    const keep = new Set<string>(SAME_IN_ALL);
    if (code === 'zh-CN' || code === 'zh-TW') keep.add('appName');
    const copied = Object.entries(translations[code])
      .filter(([key, text]) => !keep.has(key) && text === en[key as keyof typeof en])
      .map(([key]) => key);
    expect(copied).toEqual([]);
  });

  it('keep the fixed texts alike in every language', () => {
    for (const key of SAME_IN_ALL) {
      const texts = new Set(LANGUAGE_CODES.map((c) => translations[c][key]));
      expect(texts.size, key).toBe(1);
    }
    expect(en.gameCs2).toBe('CS2');
    expect(en.gameCsgo).toBe('CSGO');
    expect(en.monitorDiscordNotify).toBe('Discord Webhook');
    expect(en.a2sVac).toBe('VAC');
    expect(en.appVersion).toBe(`Vorn Server Browser Desktop v${APP_VERSION}`);
    expect(en.addServerWebsite).toBe(new URL(SITE_URL).host);
  });

  it('carry the given application names', () => {
    expect(translations.en.appName).toBe('Vorn Server Browser');
    expect(translations.ja.appName).toBe('Vorn サーバーブラウザ');
    expect(translations.ko.appName).toBe('Vorn 서버 브라우저');
    expect(translations['zh-CN'].appName).toBe('Vorn Server Browser');
    expect(translations['zh-TW'].appName).toBe('Vorn Server Browser');
  });

  it('end the site-dependent texts with the configured addresses', () => {
    expect(en.apiServerHint).toBe(`Enter server API address, e.g.: ${SITE_URL}`);
    expect(en.a2sTestPlaceholder).toMatch(/^IP or domain, e\.g\. 1\.2\.3\.4:27015 \/ [a-z0-9.-]+:27015$/);
    expect(en.exportFavoritesSuccess).toBe('Local favorites exported to: ');
  });

  it.each(LANGUAGE_CODES)('%s keeps the user-name placeholder exactly once', (code) => {
    for (const key of ['loggedInAutoLogin', 'loggedInAs'] as const) {
      expect(translations[code][key].split('{username}').length - 1, key).toBe(1);
    }
    const others = Object.entries(translations[code]).filter(
      ([key, text]) => key !== 'loggedInAutoLogin' && key !== 'loggedInAs' && /\{\w+\}/.test(text),
    );
    expect(others).toEqual([]);
  });

  it.each(LANGUAGE_CODES)('%s names the web view this build uses', (code) => {
    const mentions = Object.values(translations[code]).filter((text) => /WebView2|Edge/.test(text));
    expect(mentions).toEqual([]);
  });

  it.each(LANGUAGE_CODES)('%s names no other desktop system', (code) => {
    const mentions = Object.entries(translations[code]).filter(([, text]) => /Windows|macOS/.test(text));
    expect(mentions).toEqual([]);
  });

  it.each(LANGUAGE_CODES)('%s carries the configured addresses', (code) => {
    const table = translations[code];
    expect(table.apiServerHint.endsWith(SITE_URL)).toBe(true);
    expect(table.a2sTestPlaceholder).toContain('1.2.3.4:27015');
    expect(table.a2sTestPlaceholder.endsWith(`${SAMPLE_SERVER_HOST}:27015`)).toBe(true);
    expect(table.monitorServerChanHelp).toContain(SERVERCHAN_SITE_HOST);
    expect(table.exportFavoritesSuccess).toMatch(/[:：] ?$/);
  });

  // Warnings, ticks and stars carry meaning of their own; a translation keeps every one.
  it.each(LANGUAGE_CODES.filter((c) => c !== 'en'))('%s keeps the symbols of each English text', (code) => {
    const symbols = /[\p{Extended_Pictographic}✓⭐]/gu;
    const differing = Object.entries(en).filter(([key, text]) => {
      const want = (text.match(symbols) ?? []).join('');
      const got = (translations[code][key as keyof typeof en].match(symbols) ?? []).join('');
      return want !== got;
    });
    expect(differing).toEqual([]);
  });

  it.each(LANGUAGE_CODES)('%s has no markup', (code) => {
    for (const [key, text] of Object.entries(translations[code])) {
      expect(/<[a-z/]|&[a-z]+;/i.test(text), key).toBe(false);
    }
  });
});
