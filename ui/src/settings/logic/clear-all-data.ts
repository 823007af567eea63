// Empties everything the page keeps and starts the program afresh. The monitor data file and the
// web view's cookies are not the page's to remove.
import { clearCredentials } from '../../accounts';
import { restartApp } from './restart-app';

type DatabaseFactory = Pick<IDBFactory, 'deleteDatabase'> & { databases?: () => Promise<IDBDatabaseInfo[]> };

function deleteDatabase(factory: DatabaseFactory, name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = factory.deleteDatabase(name);
    request.onsuccess = () => resolve();
    // Another connection holds it open; it goes once that closes, which the restart ensures.
    request.onblocked = () => resolve();
    request.onerror = () => reject(request.error ?? new Error(`Failed to delete database ${name}`));
  });
}

/** Every named database, all at once; a web view that cannot list them has none to delete here. */
export async function deleteAllDatabases(factory: DatabaseFactory | undefined = globalThis.indexedDB): Promise<void> {
  if (!factory || typeof factory.databases !== 'function') return;
  const list = await factory.databases();
  await Promise.all(list.filter((db) => db.name).map((db) => deleteDatabase(factory, db.name as string)));
}

/** In order: local storage, session storage, databases, the credential file, the restart. */
export async function clearAllData(factory?: DatabaseFactory): Promise<void> {
  localStorage.clear();
  sessionStorage.clear();
  await deleteAllDatabases(factory ?? globalThis.indexedDB);
  // Answers a failure record rather than failing, so the restart still follows.
  await clearCredentials();
  await restartApp();
}
