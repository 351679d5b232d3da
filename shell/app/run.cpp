#include "shell/app/run.hpp"

#include <gtk/gtk.h>

#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lumra/build_config.hpp"
#include "platform/core/app_data_folder.hpp"
#include "platform/desktop/heap_arenas.hpp"
#include "platform/desktop/main_thread.hpp"
#include "platform/desktop/single_instance.hpp"
#include "platform/desktop/url_opener.hpp"
#include "platform/desktop/web_window.hpp"
#include "shell/app/page_scripts.hpp"
#include "shell/assets/get_asset.hpp"
#include "shell/commands/capability.hpp"
#include "shell/commands/dispatcher.hpp"
#include "shell/commands/event_hub.hpp"
#include "shell/commands/frame_pieces.hpp"
#include "shell/commands/invocation_key.hpp"
#include "shell/commands/runtime.hpp"
#include "shell/commands/setup.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {

const AssetTable& embedded_ui_assets();
const AssetTable& window_icons();

namespace {

// Worker threads may still be inside a command (a sign-in wait lasts minutes); running static
// destructors under them could crash, so the process leaves without them. The session file is
// written atomically whenever it changes, so nothing is pending at this point.
[[noreturn]] void leave(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

[[noreturn]] void fail_to_run(const std::string& error) {
  std::fprintf(stderr, "%s\n", run_failure_text(error).c_str());
  leave(101);
}

[[noreturn]] void fail_setup(const std::string& cause) {
  std::fprintf(stderr, "%s\n", setup_failure_text(cause).c_str());
  leave(101);
}

// What this launch runs with. Only automation-enabled test builds read anything from outside:
// the WebDriver flag and a test service's API base and CA; the product has no options at all.
struct LaunchSettings {
  std::string api_base{config::api_base};
  SetupOverrides setup;
  bool automation = false;
};

LaunchSettings read_launch_settings(int argc, char** argv) {
  LaunchSettings settings;
  if constexpr (config::automation) {
    for (int i = 1; i < argc; ++i)
      if (std::string_view(argv[i]) == "--automation") settings.automation = true;
    if (const char* base = std::getenv("LUMRA_TEST_API_BASE"); base && *base) {
      settings.api_base = base;
      settings.setup.api_base = settings.api_base;
    }
    if (const char* ca = std::getenv("LUMRA_TEST_CA_FILE"); ca && *ca) {
      std::ifstream in(ca);
      std::ostringstream pem;
      pem << in.rdbuf();
      settings.setup.extra_ca_pem = pem.str();
    }
  } else {
    (void)argc;
    (void)argv;
  }
  return settings;
}

platform::SchemeResponse serve_interface(std::string_view path, std::string_view api_base) {
  auto served = getAsset(embedded_ui_assets(), path, api_base);
  if (!served) return {served.error(), "text/plain", {}};
  platform::SchemeResponse response{std::move(served->bytes), std::move(served->content_type), {}};
  if (served->content_security_policy)
    response.headers.emplace_back("Content-Security-Policy",
                                  std::move(*served->content_security_policy));
  return response;
}

std::vector<std::string> decompress_icons() {
  std::vector<std::string> pngs;
  const AssetTable& icons = window_icons();
  for (const Asset& icon : icons.entries)
    if (auto bytes = decompress_asset(icons, icon)) pngs.push_back(std::move(*bytes));
  return pngs;
}

// The window `main`: its size rules, identity, origin and the scripts of its page.
platform::WebWindowOptions main_window_options(const LaunchSettings& settings,
                                               const std::string& invocation_key,
                                               const std::vector<std::string>& icon_pngs) {
  platform::WebWindowOptions options;
  options.title = std::string(config::product_name);
  options.width = 1120;
  options.height = 600;
  options.min_width = 1024;
  options.min_height = 560;
  for (const std::string& png : icon_pngs)
    options.icon_pngs.emplace_back(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  // The web view's profile lives in the data folder; if that cannot even be named, the start-up
  // step fails for the same reason and the window goes with it.
  if (auto data_folder = platform::app_data_folder(config::app_identifier))
    options.profile_dir = *data_folder / "webview";
  options.scheme = std::string(kInterfaceScheme);
  options.start_path = "/index.html";
  // In this order: the bridge first, as the others call through it.
  options.document_start_scripts = {command_bridge_script(invocation_key),
                                    events_script(kMainWindowLabel, kMainWindowLabel),
                                    link_click_script(), os_info_script(platform::os_info())};
  options.message_handler = "lumra";
  options.command_path = std::string(kCommandPath);
  options.automation = settings.automation;
  return options;
}

// Page messages go to the dispatch; its replies come back as {"ok": …} or {"err": …}.
platform::MessageHandler bridge_to(Dispatcher& dispatcher) {
  return [&dispatcher](std::string message, std::string page_url, platform::MessageReply reply) {
    const CallOrigin origin{std::string(kMainWindowLabel), std::move(page_url)};
    dispatcher.handle_message(message, origin,
                              [reply = std::move(reply)](bool ok, std::string value) {
                                // Asynchronous commands finish on worker threads; the page is
                                // answered on the main one.
                                platform::post_to_main_thread(
                                    [reply, text = bridge_reply_text(ok, value)] { reply(text); });
                              });
  };
}

// api_request through the command path: the main thread only passes the body on; a worker
// reads it (joining a large call's pieces), runs the command and encodes the answer.
platform::PostHandler api_frames_to(Dispatcher& dispatcher, Runtime& runtime, FramePieces& pieces) {
  return [&dispatcher, &runtime, &pieces](std::unique_ptr<platform::PostedBody> body, std::string,
                                          std::string query, platform::PostReply reply) {
    std::shared_ptr<platform::PostedBody> posted(std::move(body));
    runtime.workers().post([&dispatcher, &pieces, posted, query = std::move(query),
                            reply = std::move(reply)]() mutable {
      auto answer = [reply](std::string text) {
        platform::post_to_main_thread(
            [reply, text = std::move(text)]() mutable { reply(std::move(text)); });
      };
      std::vector<std::uint8_t> frame = posted->read_all();
      posted.reset();  // WebKit's copy of the piece goes at once, for the next to reuse
      if (query.empty()) return dispatcher.handle_api_frame(std::move(frame), answer);
      auto joined = pieces.add(query, std::move(frame));
      if (!joined)
        return answer(
            bridge_reply_text(false, boost::json::serialize(boost::json::string(joined.error()))));
      if (!*joined) return answer({});  // more pieces to come
      dispatcher.handle_api_frame(std::move(**joined), answer);
    });
  };
}

// The window's events reach the page's listeners through the dispatch's hub.
void connect_events(platform::WebWindow& window, EventHub& events, FramePieces& pieces) {
  events.set_sink([&window](const std::string& script) { window.run_script(script); });
  platform::WindowEvents handlers;
  handlers.focus_changed = [&events](bool focused) {
    events.emit(focused ? kFocusEvent : kBlurEvent, nullptr);
  };
  handlers.resized = [&events](platform::PixelSize size) {
    events.emit(kResizedEvent, boost::json::object{{"width", size.width}, {"height", size.height}});
  };
  handlers.theme_changed = [&events](const std::string& theme) {
    events.emit(kThemeChangedEvent, boost::json::value(theme));
  };
  handlers.page_replaced = [&events, &pieces] {
    events.forget_all();
    pieces.forget_all();
  };
  window.set_events(std::move(handlers));
}

}  // namespace

void run(int argc, char** argv) {
  platform::limit_heap_arenas();  // before any other thread, and before WebKit's processes
  const LaunchSettings settings = read_launch_settings(argc, argv);
  g_set_prgname(std::string(config::app_identifier).c_str());
  g_set_application_name(std::string(config::product_name).c_str());

  // The guard comes first: a later launch hands over and leaves before anything else starts.
  std::unique_ptr<platform::WebWindow> window;
  EventHub* events = nullptr;
  auto instance =
      platform::SingleInstance::acquire(std::string(config::app_identifier), [&window, &events] {
        if (!window) return;
        window->present();
        if (events) events->emit(kActivatedEvent, nullptr);
      });
  if (!instance) fail_to_run(instance.error());
  if ((*instance)->role() == platform::SingleInstance::Role::handed_over) leave(0);

  const std::shared_ptr<oauth::AttemptSlot> attempts = oauth::make_attempt_slot();
  Runtime runtime;
  const auto made_key = make_invocation_key();
  if (!made_key) fail_to_run(made_key.error());
  const std::string& invocation_key = *made_key;
  Dispatcher dispatcher(runtime, attempts, invocation_key, &platform::open_in_default_handler,
                        settings.api_base);
  FramePieces pieces;

  if (!gtk_init_check(nullptr, nullptr)) fail_to_run("cannot open the display");

  const std::vector<std::string> icon_pngs = decompress_icons();
  window = platform::WebWindow::open(
      main_window_options(settings, invocation_key, icon_pngs),
      [api_base = settings.api_base](std::string_view path) {
        return serve_interface(path, api_base);
      },
      bridge_to(dispatcher), api_frames_to(dispatcher, runtime, pieces), [] { gtk_main_quit(); });
  dispatcher.set_window(window.get());
  connect_events(*window, dispatcher.events(), pieces);
  events = &dispatcher.events();

  // The web view loads the service's pictures itself, and knows nothing of a pinned CA: it is
  // told to accept exactly the certificate the gateway verified for the API host. The news is
  // posted while the call that brought it is still running, so it reaches the view before the
  // page hears that call's answer.
  auto gateway =
      run_setup_step(settings.setup, [&window](const std::string& host, platform::ByteView der) {
        platform::post_to_main_thread(
            [&window, host, der = std::vector<std::uint8_t>(der.begin(), der.end())] {
              if (window) window->trust_certificate_for_host(host, der);
            });
      });
  if (!gateway) fail_setup(gateway.error());
  dispatcher.set_gateway(std::move(*gateway));
  // The step above has created the folder it names.
  if (auto folder = resolve_data_folder(settings.setup)) dispatcher.set_data_folder(*folder);

  gtk_main();
  instance->reset();  // frees the instance name for the next launch
  leave(0);
}

}  // namespace lumra::shell
