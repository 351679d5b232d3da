// Hands target="_blank" and Ctrl/Shift clicks on outside links to the shell's URL opener.
// Registered on window in the bubble phase, so the page's own handlers (the frame's capture
// listener first of all) have had their say and may already have cancelled the click.
(() => {
  const ipc = window.__LUMRA_IPC__;
  const openable = new Set(["http:", "https:", "mailto:", "tel:"]);
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
    if (!anchor || !anchor.href) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (!openable.has(url.protocol)) return;
    event.preventDefault();
    ipc.invoke("opener|open_url", { url: url.href }).catch(() => {});
  });
})();
