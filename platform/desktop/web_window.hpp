// The one native window with its web view: serves a custom-scheme origin from the process,
// refuses navigation anywhere else, and carries page messages to native code and back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop/window_control.hpp"

namespace lumra::platform {

struct SchemeResponse {
  std::string body;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Called on the main thread for every request to the window's own origin; gets the URL path.
using SchemeHandler = std::function<SchemeResponse(std::string_view path)>;

// Takes the reply as JSON text; must be called exactly once, on the main thread.
using MessageReply = std::function<void(const std::string& reply_json)>;
// Called on the main thread with the page's message as JSON text and the address of the page
// that the view shows as it arrives (the window's word, not the page's).
using MessageHandler =
    std::function<void(std::string message_json, std::string page_url, MessageReply reply)>;

// The body of a POST to the window's command path. Reading it is plain copying and may happen on
// any thread, once; the WebKit objects behind it are let go on the main thread.
class PostedBody {
 public:
  virtual ~PostedBody() = default;
  virtual std::vector<std::uint8_t> read_all() = 0;
};
// Takes the answer's bytes; must be called exactly once, on the main thread.
using PostReply = std::function<void(std::string answer)>;
// Called on the main thread for a POST to the command path, with the address of the page that
// the view shows (the window's word, not the page's) and the request's query. Large calls take
// this way: WebKit hands the body over without turning it into a JavaScript value on the main
// thread.
using PostHandler = std::function<void(std::unique_ptr<PostedBody> body, std::string page_url,
                                       std::string query, PostReply reply)>;

// What happens to the window that its page may hear of; each runs on the main thread.
struct WindowEvents {
  std::function<void(bool focused)> focus_changed;
  std::function<void(PixelSize inner_size)> resized;
  std::function<void(const std::string& theme)> theme_changed;
  // A new page replaced the old one (start, reload, crash recovery).
  std::function<void()> page_replaced;
};

struct WebWindowOptions {
  std::string title;
  int width = 0, height = 0;          // initial inner size, logical pixels
  int min_width = 0, min_height = 0;  // the frame refuses anything smaller
  std::vector<std::span<const std::uint8_t>> icon_pngs;
  std::filesystem::path profile_dir;  // persistent storage and cache of the web view; empty: none
  std::string scheme;                 // the origin is <scheme>://localhost
  std::string start_path;             // e.g. "/index.html"
  std::vector<std::string> document_start_scripts;  // main frame, before the page's own
  std::string message_handler;  // window.webkit.messageHandlers.<name>, with reply
  std::string command_path;     // POSTs to this path of the origin go to the PostHandler
  // Test builds: let WebKitWebDriver take the view, and let the page ask how long the main loop
  // went without turning (window.webkit.messageHandlers.lumraMainLoop).
  bool automation = false;
};

class WebWindow : public WindowControl {
 public:
  // on_closed runs once, when the user closes the window.
  static std::unique_ptr<WebWindow> open(const WebWindowOptions& options,
                                         SchemeHandler scheme_handler,
                                         MessageHandler message_handler, PostHandler post_handler,
                                         std::function<void()> on_closed);
  virtual ~WebWindow() = default;

  // Takes keyboard focus, then leaves the minimised state if it is in it.
  virtual void present() = 0;

  virtual void set_events(WindowEvents events) = 0;

  // Runs a script in the page's own world; its result is not awaited.
  virtual void run_script(const std::string& script) = 0;

  // Lets the page load from `host` over TLS when it presents exactly this certificate (DER),
  // whatever CA signed it; only for a certificate that was verified for that host elsewhere.
  virtual void trust_certificate_for_host(const std::string& host,
                                          std::span<const std::uint8_t> der) = 0;
};

}  // namespace lumra::platform
