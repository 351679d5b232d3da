// Full page loads: the whole interface, session included, starts again.

export function reloadPage(): void {
  window.location.reload();
}

/** Loads the start page afresh at the home route (not a route change). */
export function loadStartPage(): void {
  window.location.assign('/');
}
