import { useState } from 'react';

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
  function change(next: boolean) {
    setCollapsed(next);
    try {
      window.localStorage.setItem(KEY, next ? 'true' : 'false');
    } catch {
      // Without storage the choice simply lasts until the page closes.
    }
  }
  return [collapsed, change];
}
