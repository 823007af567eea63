import { useState } from 'react';
import type { TabId } from './tabs';

/** Plain component state: every start of the page shows the servers tab. */
export function useActiveTab(initial: TabId = 'servers') {
  const [activeTab, setActiveTab] = useState<TabId>(initial);
  return { activeTab, setActiveTab };
}
