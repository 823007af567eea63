// What one monitor check sees and finds.

/** One server in one check. */
export interface MonitoredServer {
  key: string;
  name: string;
  mapName: string;
  players: number;
  maxPlayers: number;
  isOnline: boolean;
  gameName: string;
}

/** One rule matching one server in one check. */
export interface MonitorMatch {
  serverKey: string;
  serverName: string;
  mapName: string;
  players: number;
  maxPlayers: number;
  matchedRule: string;
  /** As the user typed it. */
  matchedPattern: string;
  matchedAt: string;
}

export interface MonitorCheckResult {
  /** The matches that raised an alert, in the order found. */
  matched: MonitorMatch[];
  /** Every match of the check, alerted or not, in the order found. */
  currentMatches: MonitorMatch[];
  autoJoined: MonitorMatch | null;
  error: string | null;
}

export const emptyCheckResult = (error: string | null = null): MonitorCheckResult => ({
  matched: [],
  currentMatches: [],
  autoJoined: null,
  error,
});

function sampleMatch(serverName: string, mapName: string, matchedRule: string): MonitorMatch {
  return {
    serverKey: '127.0.0.1:27015',
    serverName,
    mapName,
    players: 32,
    maxPlayers: 64,
    matchedRule,
    matchedPattern: 'ze_*',
    matchedAt: new Date().toISOString(),
  };
}

/** The test buttons' match. */
export const testMatch = (): MonitorMatch => sampleMatch('Test Server', 'ze_test_map', 'Test Rule');
/** The template previews' match. */
export const previewMatch = (): MonitorMatch => sampleMatch('My Server', 'ze_example_map', 'My Rule');
