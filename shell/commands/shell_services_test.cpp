// The shell's services as the page reaches them through the dispatch: what the capability
// grants and the shape of each answer, and everything it refuses, as one table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <boost/json.hpp>
#include <chrono>
#include <future>

#include "platform/core/files.hpp"
#include "platform/core/testing/temporary_folder.hpp"
#include "shell/commands/dispatcher.hpp"
#include "shell/commands/prefs_store.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {
namespace {

namespace json = boost::json;

// The same text is given to the Dispatcher below and sent as "key" in every message `call` builds.
constexpr std::string_view kKey = "0123456789abcdefghij";

// The window as a test sees it: fixed facts, and a record of the changes asked of it.
class RecordingWindow final : public platform::WindowControl {
 public:
  // The values are picked so that swapped fields show up: inner and outer size and position
  // differ, minimized is true while maximized, fullscreen and focused are false, and the scale is
  // 2.
  platform::WindowFacts facts() const override {
    platform::WindowFacts facts;
    facts.inner_size = {2240, 1200};
    facts.outer_size = {2240, 1260};
    facts.inner_position = {100, 160};
    facts.outer_position = {100, 100};
    facts.scale_factor = 2;
    facts.maximized = false;
    facts.minimized = true;
    facts.fullscreen = false;
    facts.focused = false;
    facts.visible = true;
    facts.title = "Lumra";
    facts.theme = "dark";
    // One monitor serves as both the current monitor and the only listed one, so the table expects
    // the same JSON for current_monitor and available_monitors and null for primary_monitor.
    platform::MonitorFacts monitor{"DELL U2720Q", {0, 0}, {3840, 2160}, {0, 64}, {3840, 2096}, 2};
    facts.current_monitor = monitor;
    facts.monitors = {monitor};
    return facts;
  }
  // Only focus and unminimize are recorded; the tests compare `changes` to prove which window
  // calls actually reached the window.
  void take_focus() override { changes.push_back("focus"); }
  void unminimize() override { changes.push_back("unminimize"); }

  std::vector<std::string> changes;
};

// `ok` tells an answer from an error, and `value` is the reply text parsed as JSON.
struct Reply {
  bool ok;
  json::value value;
};

class ShellServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("LC_ALL", "id_ID.UTF-8", 1);
    dispatcher_.set_window(&window_);
    dispatcher_.set_data_folder(folder_.path());
  }
  // Shuts the runtime down before the locale is reset, so no queued task is still running while
  // the environment changes.
  void TearDown() override {
    runtime_.shutdown();
    ::unsetenv("LC_ALL");
  }

  Reply call(std::string_view cmd, std::string_view args_json = "{}",
             const CallOrigin& origin = interface_start_page()) {
    // Wraps the command and its arguments in the message shape the dispatcher reads, including the
    // fixture's key.
    const json::object message{{"key", kKey}, {"cmd", cmd}, {"args", json::parse(args_json)}};
    std::promise<Reply> promise;
    auto future = promise.get_future();
    // The reply callback fulfils the promise on whichever thread answers, and `call` waits up to
    // ten seconds for it.
    dispatcher_.handle_message(json::serialize(message), origin,
                               [&promise](bool ok, std::string value) {
                                 promise.set_value({ok, json::parse(value)});
                               });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return future.get();
  }

  // The exact text every refused command is expected to answer with.
  static json::value refusal(std::string_view name) {
    return json::string("Command " + std::string(name) + " not allowed by ACL");
  }

  platform::testing::TemporaryFolder folder_;
  RecordingWindow window_;
  Runtime runtime_;
  // Built with the fixture's runtime, a fresh attempt slot, the same key the messages carry, a
  // callback that always returns ok, and a loopback API base on port 1.
  Dispatcher dispatcher_{runtime_, oauth::make_attempt_slot(), std::string(kKey),
                         [](const std::string&) -> Status { return ok_status(); },
                         "https://127.0.0.1:1/api/v1"};
};

// The cases run in order against one store, so the store rows build on each other. "sidebar" is
// set, read, listed, saved and deleted, and the second delete answers false. A null value is set
// before clear, and the final length is 0. A get whose `path` names the prefs file itself is
// accepted.
TEST_F(ShellServicesTest, GrantedCallsAnswerWithTheirShapes) {
  const json::value monitor = json::parse(
      R"({"name":"DELL U2720Q","position":{"x":0,"y":0},"size":{"width":3840,"height":2160},)"
      R"("work_area":{"position":{"x":0,"y":64},"size":{"width":3840,"height":2096}},"scale_factor":2.0})");
  const struct {
    std::string_view cmd;
    std::string_view args;
    json::value answer;
  } cases[] = {
      {"os|platform", "{}", "linux"},
      {"os|os_type", "{}", "Linux"},
      {"os|family", "{}", "unix"},
      {"os|exe_extension", "{}", ""},
      {"os|locale", "{}", "id-ID"},
      {"app|name", "{}", "Lumra"},
      {"app|version", "{}", "1.0.3"},
      {"window|inner_size", "{}", json::parse(R"({"width":2240,"height":1200})")},
      {"window|outer_size", "{}", json::parse(R"({"width":2240,"height":1260})")},
      {"window|inner_position", "{}", json::parse(R"({"x":100,"y":160})")},
      {"window|outer_position", "{}", json::parse(R"({"x":100,"y":100})")},
      {"window|scale_factor", "{}", 2.0},
      {"window|current_monitor", "{}", monitor},
      {"window|primary_monitor", "{}", nullptr},
      {"window|available_monitors", "{}", json::array{monitor}},
      {"window|is_maximized", "{}", false},
      {"window|is_minimized", "{}", true},
      {"window|is_fullscreen", "{}", false},
      {"window|is_focused", "{}", false},
      {"window|is_visible", "{}", true},
      {"window|title", "{}", "Lumra"},
      {"window|theme", "{}", "dark"},
      {"window|get_all_windows", "{}", json::parse(R"(["main"])")},
      {"webview|get_all_webviews", "{}",
       json::parse(R"([{"label":"main","window_label":"main"}])")},
      {"path|app_data_dir", "{}", json::string(folder_.path().string())},
      {"event|listen", R"({"event":"lumra:window-focus","handler":7})", 1},
      {"event|unlisten", R"({"event":"lumra:window-focus","eventId":1})", nullptr},
      {"store|set", R"({"key":"sidebar","value":{"collapsed":true}})", nullptr},
      {"store|get", R"({"key":"sidebar"})", json::parse(R"({"collapsed":true})")},
      {"store|get", R"({"key":"sidebar","path":"lumra-ui-prefs.json"})",
       json::parse(R"({"collapsed":true})")},
      {"store|get", R"({"key":"absent"})", nullptr},
      {"store|has", R"({"key":"sidebar"})", true},
      {"store|keys", "{}", json::parse(R"(["sidebar"])")},
      {"store|values", "{}", json::parse(R"([{"collapsed":true}])")},
      {"store|entries", "{}", json::parse(R"([["sidebar",{"collapsed":true}]])")},
      {"store|length", "{}", 1},
      {"store|save", "{}", nullptr},
      {"store|delete", R"({"key":"sidebar"})", true},
      {"store|delete", R"({"key":"sidebar"})", false},
      {"store|set", R"({"key":"theme","value":null})", nullptr},
      {"store|clear", "{}", nullptr},
      {"store|length", "{}", 0},
      {"window|set_focus", "{}", nullptr},
      {"window|unminimize", "{}", nullptr},
  };
  // Each case must succeed and match its answer exactly; the message names the command and
  // arguments that failed.
  for (const auto& c : cases) {
    const Reply reply = call(c.cmd, c.args);
    EXPECT_TRUE(reply.ok) << c.cmd << " " << c.args << ": " << reply.value;
    EXPECT_EQ(reply.value, c.answer) << c.cmd << " " << c.args;
  }
  // Only set_focus and unminimize reach the window, in the order they were called.
  EXPECT_EQ(window_.changes, (std::vector<std::string>{"focus", "unminimize"}));

  // Answers that depend on the machine: their kind only.
  const Reply version = call("os|version");
  // os|version and app|identifier depend on the machine, so only their kind is checked.
  ASSERT_TRUE(version.ok);
  EXPECT_FALSE(version.value.as_string().empty());
  EXPECT_TRUE(call("app|identifier").value.is_string());
}

// "kept" is stored first and read back at the end, to show that none of the refused calls, the
// store ones included, changed anything.
TEST_F(ShellServicesTest, EverythingOutsideTheCapabilityIsRefusedWithoutRunning) {
  ASSERT_TRUE(call("store|set", R"({"key":"kept","value":1})").ok);
  const std::string_view refused[] = {
      // Window changes other than focus and restore, and any creation.
      "window|set_title",
      "window|set_size",
      "window|set_position",
      "window|set_min_size",
      "window|close",
      "window|destroy",
      "window|minimize",
      "window|maximize",
      "window|set_fullscreen",
      "window|hide",
      "window|show",
      "window|set_always_on_top",
      "window|start_dragging",
      "window|create",
      "webview|create_webview_window",
      "webview|create_webview",
      "webview|set_webview_size",
      "webview|print",
      // Sets that stay closed.
      "menu|new",
      "menu|popup",
      "tray|new",
      "tray|set_icon",
      "image|from_bytes",
      "image|size",
      "resources|close",
      "opener|reveal_item_in_dir",
      "opener|open_path",
      "os|hostname",
      "os|arch",
      "event|emit",
      "event|emit_to",
      "app|set_app_theme",
      "store|load",
      "store|reload",
  };
  // One set of arguments covers every key these commands might read, so a refusal cannot be put
  // down to a missing argument.
  for (std::string_view name : refused) {
    const Reply reply =
        call(name, R"({"key":"kept","value":2,"title":"x","url":"https://127.0.0.1/"})");
    EXPECT_FALSE(reply.ok) << name;
    EXPECT_EQ(reply.value, refusal(name));
  }
  // An empty `changes` list shows that no refused window call ran.
  EXPECT_TRUE(window_.changes.empty());
  EXPECT_EQ(call("store|get", R"({"key":"kept"})").value, 1);
}

// Every `path` except the prefs file's exact name is refused. That includes relative forms that
// lead back to it, a case variant, paths that leave the folder, the damaged file's name and the
// empty string.
TEST_F(ShellServicesTest, TheStoreTouchesNoOtherFile) {
  const std::string_view elsewhere[] = {
      "other.json",
      "../lumra-ui-prefs.json",
      "./lumra-ui-prefs.json",
      "/etc/passwd",
      "LUMRA-UI-PREFS.JSON",
      "lumra-ui-prefs.json/../session.dpapi",
      "lumra-ui-prefs.json.damaged",
      "",
  };
  for (std::string_view path : elsewhere) {
    for (std::string_view cmd : {"store|set", "store|get", "store|clear"}) {
      const json::object args{{"key", "k"}, {"value", "v"}, {"path", path}};
      const Reply reply = call(cmd, json::serialize(args));
      EXPECT_FALSE(reply.ok) << cmd << " " << path;
      EXPECT_EQ(reply.value, refusal(cmd)) << path;
    }
  }
  // A length of 0 and the absence of both files show that no refused set was written anywhere.
  EXPECT_EQ(call("store|length").value, 0);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "other.json"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / kPrefsFileName));
}

// The foreign origins differ from the interface page in one part each: window label, scheme, host,
// port, user info, missing slashes, or no URL at all.
TEST_F(ShellServicesTest, OnlyTheMainWindowOnTheInterfaceOriginHasTheCapability) {
  const CallOrigin foreign[] = {
      {"other", "lumra://localhost/index.html"},
      {"", "lumra://localhost/index.html"},
      {"main", "https://lumra-outside.example/index.html"},
      {"main", "http://localhost/index.html"},
      {"main", "lumra://localhost.example/index.html"},
      {"main", "lumra://localhost:8080/index.html"},
      {"main", "lumra://user@localhost/index.html"},
      {"main", "lumra:localhost/index.html"},
      {"main", "about:blank"},
      {"main", ""},
  };
  for (const CallOrigin& origin : foreign) {
    for (std::string_view cmd :
         {"os|platform", "window|inner_size", "window|set_focus", "store|set", "opener|open_url"}) {
      // The arguments cover every listed command, so each refusal comes from the origin alone.
      const Reply reply = call(cmd, R"({"key":"k","value":1,"url":"https://127.0.0.1/"})", origin);
      EXPECT_FALSE(reply.ok) << origin.window_label << " " << origin.page_url << " " << cmd;
      EXPECT_EQ(reply.value, refusal(cmd));
    }
  }
  EXPECT_TRUE(window_.changes.empty());
  EXPECT_EQ(call("store|length").value, 0);
  // Any page of the interface origin, not just the start page.
  EXPECT_TRUE(call("os|platform", "{}", {"main", "lumra://localhost/katalog#/x"}).ok);
  // The program's own commands are not the capability's business.
  const Reply cancel = call("oauth_google_cancel", R"({"attemptId":"none"})",
                            {"other", "https://elsewhere.example/"});
  // The program's own commands are answered whatever the origin; a cancel of an unknown attempt
  // answers null.
  EXPECT_TRUE(cancel.ok);
  EXPECT_EQ(cancel.value, nullptr);
}

// Each error has the form "invalid args `name` for command `cmd`: cause". The cases cover missing
// keys, wrong types, a negative value for an unsigned field, and an event name with characters
// outside the allowed set.
TEST_F(ShellServicesTest, ArgumentsAreReadWithTheDispatchTexts) {
  const struct {
    std::string_view cmd;
    std::string_view args;
    std::string_view text;
  } cases[] = {
      {"store|get", "{}",
       "invalid args `key` for command `store|get`: command store|get missing required key key"},
      {"store|set", R"({"key":"k"})",
       "invalid args `value` for command `store|set`: command store|set missing required key "
       "value"},
      {"store|set", R"({"key":3,"value":1})",
       "invalid args `key` for command `store|set`: invalid type: integer `3`, expected a string"},
      {"store|has", R"({"key":"k","path":7})",
       "invalid args `path` for command `store|has`: invalid type: integer `7`, expected a string"},
      {"event|listen", R"({"event":"lumra:window-focus","handler":"x"})",
       "invalid args `handler` for command `event|listen`: invalid type: string \"x\", expected "
       "u32"},
      {"event|listen", R"({"event":"lumra:window-focus","handler":-1})",
       "invalid args `handler` for command `event|listen`: invalid value: integer `-1`, expected "
       "u32"},
      {"event|listen", R"({"event":"focus now!","handler":1})",
       "invalid args `event` for command `event|listen`: Event name must include only alphanumeric "
       "characters, `-`, `/`, `:` and `_`."},
      {"event|unlisten", R"({"event":"lumra:window-focus"})",
       "invalid args `eventId` for command `event|unlisten`: command event|unlisten missing "
       "required key eventId"},
  };
  for (const auto& c : cases) {
    const Reply reply = call(c.cmd, c.args);
    EXPECT_FALSE(reply.ok) << c.cmd << " " << c.args;
    EXPECT_EQ(reply.value, json::string(c.text)) << c.cmd << " " << c.args;
  }
}

// All 24 sets are sent before any reply is awaited; a change lost between overlapping writes would
// show up as a missing key in the file.
TEST_F(ShellServicesTest, SetsSentTogetherAreAllKept) {
  constexpr int kCalls = 24;
  std::vector<std::future<Reply>> replies;
  // All sent before any is answered, as a page that does not await them would.
  for (int i = 0; i < kCalls; ++i) {
    // The promise lives in a shared_ptr because the callback can run after this loop iteration's
    // locals are gone.
    auto promise = std::make_shared<std::promise<Reply>>();
    replies.push_back(promise->get_future());
    const json::object message{
        {"key", kKey},
        {"cmd", "store|set"},
        {"args", json::object{{"key", "k" + std::to_string(i)}, {"value", i}}}};
    dispatcher_.handle_message(json::serialize(message), interface_start_page(),
                               [promise](bool ok, std::string value) {
                                 promise->set_value({ok, json::parse(value)});
                               });
  }
  for (auto& reply : replies) {
    ASSERT_EQ(reply.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(reply.get().ok);
  }
  // The file is read straight from disk, not through the dispatcher, so it shows what was actually
  // written.
  const auto on_disk = platform::read_file(folder_.path() / kPrefsFileName);
  ASSERT_TRUE(on_disk);
  const json::object saved = json::parse(platform::to_string(*on_disk)).as_object();
  EXPECT_EQ(saved.size(), std::size_t(kCalls));
  for (int i = 0; i < kCalls; ++i) EXPECT_EQ(saved.at("k" + std::to_string(i)), i);
}

// With no window attached, window commands still pass the capability check and then answer "window
// not found".
TEST_F(ShellServicesTest, WithoutAWindowTheWindowServiceSaysSo) {
  dispatcher_.set_window(nullptr);
  const Reply reply = call("window|inner_size");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.value, "window not found");
}

TEST_F(ShellServicesTest, EventsReachOnlyTheirListenersUntilTheyStopOrThePageGoes) {
  std::vector<std::string> scripts;
  // Every delivery script is captured here instead of being run in a page.
  dispatcher_.events().set_sink(
      [&scripts](const std::string& script) { scripts.push_back(script); });
  const auto focus =
      call("event|listen", R"({"event":"lumra:window-focus","handler":5})").value.as_int64();
  const auto second =
      call("event|listen", R"({"event":"lumra:window-focus","handler":6})").value.as_int64();
  ASSERT_TRUE(call("event|listen", R"({"event":"lumra:window-resized","handler":9})").ok);
  // Two listeners on the same event get different ids.
  EXPECT_NE(focus, second);

  dispatcher_.events().emit("lumra:window-focus", nullptr);
  dispatcher_.events().emit("lumra:window-resized",
                            json::object{{"width", 2400}, {"height", 1300}});
  // No script is produced for an event nobody listens to.
  dispatcher_.events().emit("lumra:theme-changed", "dark");  // nobody listens
  // Each script names the listener's handler, the event, its id and the payload. The resize
  // listener is this fixture's third listen and gets id 3.
  const std::vector<std::string> expected = {
      R"(window.__LUMRA_DELIVER_EVENT__?.(5, {"event":"lumra:window-focus","id":)" +
          std::to_string(focus) + R"(,"payload":null});)",
      R"(window.__LUMRA_DELIVER_EVENT__?.(6, {"event":"lumra:window-focus","id":)" +
          std::to_string(second) + R"(,"payload":null});)",
      R"(window.__LUMRA_DELIVER_EVENT__?.(9, {"event":"lumra:window-resized","id":3,"payload":{"width":2400,"height":1300}});)",
  };
  EXPECT_EQ(scripts, expected);

  // The unlisten below names the wrong event for `focus`, so handler 5 stays and only handler 6
  // stops.
  scripts.clear();
  // An unlisten names its event too: the id under another event's name stops nothing.
  ASSERT_TRUE(call("event|unlisten",
                   R"({"event":"lumra:window-blur","eventId":)" + std::to_string(focus) + "}")
                  .ok);
  ASSERT_TRUE(call("event|unlisten",
                   R"({"event":"lumra:window-focus","eventId":)" + std::to_string(second) + "}")
                  .ok);
  dispatcher_.events().emit("lumra:window-focus", nullptr);
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_TRUE(scripts[0].starts_with("window.__LUMRA_DELIVER_EVENT__?.(5, ")) << scripts[0];

  scripts.clear();
  // `forget_all` drops every listener, so no later event produces a script.
  dispatcher_.events().forget_all();
  dispatcher_.events().emit("lumra:window-focus", nullptr);
  dispatcher_.events().emit("lumra:window-resized", nullptr);
  EXPECT_TRUE(scripts.empty());
}

}  // namespace
}  // namespace lumra::shell
