// KaTeX is the largest part of the interface and only screens with formulas need it: it is
// loaded on first use instead of being evaluated before the start page is up.
import type katexModule from 'katex';

export type Typesetter = typeof katexModule;

let loaded: Typesetter | null = null;
let loading: Promise<Typesetter> | null = null;

/** The typesetter when it is already there, so rendering stays synchronous after the first use. */
export function readyTypesetter(): Typesetter | null {
  return loaded;
}

export function loadTypesetter(): Promise<Typesetter> {
  loading ??= import('katex').then((module) => {
    loaded = module.default;
    return loaded;
  });
  return loading;
}
