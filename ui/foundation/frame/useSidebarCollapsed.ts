import { useEffect, useState } from 'react';

const KEY = 'lumra:sidebar-collapsed';

function readCollapsed(): boolean {
  try {
    return window.localStorage.getItem(KEY) === 'true';
  } catch {
    return false;
  }
}

/** The sidebar's collapsed state, remembered across reloads and restarts when storage allows. */
export function useSidebarCollapsed(): [boolean, (collapsed: boolean) => void] {
  const [collapsed, setCollapsed] = useState(readCollapsed);
  useEffect(() => {
    try {
      window.localStorage.setItem(KEY, collapsed ? 'true' : 'false');
    } catch {
      // Without storage the choice simply lasts until the page closes.
    }
  }, [collapsed]);
  return [collapsed, setCollapsed];
}
