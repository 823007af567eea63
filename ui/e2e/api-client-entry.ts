// What the Chromium tests of the site API client call inside the page; built only by those tests.
export { apiRequest } from '../src/core/api/api-request';
export { saveApiBaseUrl, CLIENT_USER_AGENT } from '../src/core/api/config';
export { setApiToken, clearApiToken } from '../src/core/api/token-store';
export { apiGetServers, apiGetServerInfo, apiGetStats } from '../src/core/api/servers-api';
export { apiGetAllFavorites } from '../src/core/api/favorites-api';
export { apiLogout } from '../src/core/api/auth-api';
export { getLogEntries, clearLog } from '../src/core/log/operation-log';
