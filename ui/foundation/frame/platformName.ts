// The system the window runs on, as the shell's injected script tells it.

declare global {
  interface Window {
    __LUMRA_OS__?: { platform?: unknown };
  }
}

const NAMES: Record<string, string> = { windows: 'Windows', linux: 'Linux', macos: 'macOS' };

/** The status bar's product line: "Lumra untuk Linux" in the Linux window, and so on. */
export function productLine(): string {
  const platform = window.__LUMRA_OS__?.platform;
  const name = typeof platform === 'string' && Object.hasOwn(NAMES, platform) ? NAMES[platform] : '';
  return name ? `Lumra untuk ${name}` : 'Lumra Desktop';
}
