#include "shell/app/page_scripts.hpp"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

namespace lumra::shell {

std::string command_bridge_script(std::string_view invocation_key) {
  // The key lives only in this closure; the handler reference is taken before any page script
  // can replace window.webkit. Rejections stay bare values, as the dispatch sent them.
  return R"js((() => {
  const key = )js" + boost::json::serialize(boost::json::string(invocation_key)) + R"js(;
  const handler = window.webkit.messageHandlers.lumra;
  const post = handler.postMessage.bind(handler);
  const hasOwn = Object.prototype.hasOwnProperty;
  const invoke = (cmd, args = {}, options) => {
    void options;
    let sent;
    try {
      sent = post({ key, cmd, args });
    } catch (error) {
      return Promise.reject(String(error && error.message ? error.message : error));
    }
    return sent.then(
      (reply) => {
        if (reply !== null && typeof reply === "object" && hasOwn.call(reply, "ok")) return reply.ok;
        throw reply !== null && typeof reply === "object" && hasOwn.call(reply, "err") ? reply.err : reply;
      },
      (error) => {
        throw String(error && error.message ? error.message : error);
      });
  };
  Object.defineProperty(window, "__LUMRA_IPC__", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)js";
}

std::string link_click_script() {
  // Registered on window in the bubble phase, so the page's own handlers (the frame's capture
  // listener first of all) have had their say and may already have cancelled the click.
  return R"js((() => {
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
)js";
}

}  // namespace lumra::shell
