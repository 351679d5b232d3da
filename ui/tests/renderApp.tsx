// Renders the whole interface at a hash route, as the window would load it.
import { render, screen } from '@testing-library/react';
import { App } from '../foundation/frame/App';

export function openAt(route: string) {
  window.history.replaceState(null, '', `#${route}`);
  return render(<App />);
}

export function currentRoute(): string {
  return window.location.hash.slice(1);
}

export function historyIndex(): number | undefined {
  return (window.history.state as { idx?: number } | null)?.idx;
}

export async function waitForLoaded() {
  await screen.findByRole('contentinfo');
}
