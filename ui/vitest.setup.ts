import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import { loadTypesetter } from './foundation/content/typesetter';

// The whole suite shares two cores with the native tests under ctest: a screen that loads lazily
// may need longer than Testing Library's one second to appear.
configure({ asyncUtilTimeout: 5000 });

// jsdom has no layout: scrolling is a no-op there instead of a "not implemented" error.
window.scrollTo = vi.fn() as unknown as typeof window.scrollTo;
Element.prototype.scrollTo = vi.fn() as unknown as typeof Element.prototype.scrollTo;

afterEach(() => {
  cleanup();
});

// Screens render formulas synchronously once KaTeX is loaded; tests start with it loaded
// (the loading step itself has its own test).
await loadTypesetter();
