// The window's own labels and the shell's events: window.__LUMRA_SHELL__.listen(event, handler)
// resolves with a function that stops listening; unlisten(event, eventId) does the same by id.
// The shell hands an event to a handler through __LUMRA_DELIVER_EVENT__(handlerId,
// {event, id, payload}); handlers live only in this closure, so another script can reach them
// only through a listen of its own.
(() => {
  const ipc = window.__LUMRA_IPC__;
  const labels = __LUMRA_LABELS__;
  const handlers = new Map();  // handler number -> function
  const byListener = new Map();  // listener id the shell gave -> handler number
  let nextHandler = 1;

  const unlisten = (event, eventId) => {
    handlers.delete(byListener.get(eventId));
    byListener.delete(eventId);
    return ipc.invoke("event|unlisten", { event, eventId });
  };

  const listen = async (event, handler) => {
    if (typeof handler !== "function") throw "handler must be a function";
    const handlerId = nextHandler++;
    handlers.set(handlerId, handler);
    let eventId;
    try {
      eventId = await ipc.invoke("event|listen", { event, handler: handlerId });
    } catch (error) {
      handlers.delete(handlerId);
      throw error;
    }
    byListener.set(eventId, handlerId);
    return () => unlisten(event, eventId);
  };

  const deliver = (handlerId, event) => {
    const handler = handlers.get(handlerId);
    if (!handler) return;
    // A throwing handler must not keep the shell's other listeners from their event.
    try {
      handler(event);
    } catch (error) {
      setTimeout(() => { throw error; });
    }
  };

  const define = (name, value) =>
    Object.defineProperty(window, name, { value, writable: false, configurable: false, enumerable: false });
  define("__LUMRA_SHELL__", Object.freeze({
    windowLabel: labels.window,
    webviewLabel: labels.webview,
    listen,
    unlisten,
  }));
  define("__LUMRA_DELIVER_EVENT__", deliver);
})();
