// The page's command bridge: window.__LUMRA_IPC__.invoke(cmd, args) posts
// {key, cmd, args} to the `lumra` message handler and unwraps its {ok} / {err} reply.
// The key lives only in this closure; the handler is taken before any page script can replace
// window.webkit. Rejections stay the bare values the native side sent.
(() => {
  const key = __LUMRA_INVOCATION_KEY__;
  const handler = window.webkit.messageHandlers.lumra;
  const post = handler.postMessage.bind(handler);
  const hasOwn = Object.prototype.hasOwnProperty;
  const text = (error) => String(error && error.message ? error.message : error);
  const invoke = (cmd, args = {}, options) => {
    void options;
    let sent;
    try {
      sent = post({ key, cmd, args });
    } catch (error) {
      return Promise.reject(text(error));
    }
    return Promise.resolve(sent).then(
      (reply) => {
        if (reply !== null && typeof reply === "object" && hasOwn.call(reply, "ok")) return reply.ok;
        throw reply !== null && typeof reply === "object" && hasOwn.call(reply, "err") ? reply.err : reply;
      },
      (error) => {
        throw text(error);
      });
  };
  Object.defineProperty(window, "__LUMRA_IPC__", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
