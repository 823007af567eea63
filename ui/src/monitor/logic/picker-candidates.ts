// The rule editor's server picker: cloud favourites first, then local ones not already listed,
// filtered by one search text and shown ten to a page.

export const RULE_PICKER_PAGE_SIZE = 10;

export interface PickerCandidate {
  address: string;
  name: string;
  /** Empty for local favourites. */
  map: string;
  local: boolean;
}

const text = (value: unknown): string =>
  typeof value === 'string' ? value : typeof value === 'number' && Number.isFinite(value) ? String(value) : '';

/** A cloud favourite as the picker shows it; an entry without a host is no candidate. */
export function cloudCandidate(entry: unknown): PickerCandidate | null {
  if (typeof entry !== 'object' || entry === null) return null;
  const raw = entry as Record<string, unknown>;
  const ip = text(raw.server_ip);
  if (ip === '') return null;
  const address = `${ip}:${text(raw.server_port)}`;
  return {
    address,
    name: text(raw.current_name) || text(raw.server_name) || address,
    map: text(raw.map_name),
    local: false,
  };
}

export function buildCandidates(
  cloud: readonly unknown[],
  localFavorites: readonly string[],
  liveNames: Readonly<Record<string, string>>,
): PickerCandidate[] {
  const candidates: PickerCandidate[] = [];
  const seen = new Set<string>();
  for (const entry of cloud) {
    const candidate = cloudCandidate(entry);
    if (!candidate || seen.has(candidate.address)) continue;
    seen.add(candidate.address);
    candidates.push(candidate);
  }
  for (const address of localFavorites) {
    if (seen.has(address)) continue;
    seen.add(address);
    candidates.push({ address, name: liveNames[address] || address, map: '', local: true });
  }
  return candidates;
}

export function filterCandidates(candidates: readonly PickerCandidate[], search: string): PickerCandidate[] {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return [...candidates];
  return candidates.filter((c) => [c.name, c.address, c.map].some((field) => field.toLowerCase().includes(wanted)));
}

export const pickerPageCount = (count: number): number => Math.max(1, Math.ceil(count / RULE_PICKER_PAGE_SIZE));

export function pickerPage<T>(items: readonly T[], page: number): T[] {
  const start = (page - 1) * RULE_PICKER_PAGE_SIZE;
  return items.slice(start, start + RULE_PICKER_PAGE_SIZE);
}

/** Local favourites the cloud list does not hold, whose live names are worth asking for. */
export function localOnly(localFavorites: readonly string[], cloud: readonly unknown[]): string[] {
  const cloudAddresses = new Set(
    cloud
      .map(cloudCandidate)
      .filter((c) => c !== null)
      .map((c) => c.address),
  );
  return localFavorites.filter((address) => !cloudAddresses.has(address));
}
