/*
 * Builds the program's single GTK window around a WebKit view and connects it to the caller's
 * handlers. The constructor first makes a web context that serves the program's own scheme:
 * requests go to scheme_handler, and POSTs at command_path go to post_handler. It then makes a
 * content manager that forwards page messages to message_handler with a reply callback, and
 * finally the view and the window. GTK and WebKit signals feed WindowEvents (focus, size, theme,
 * page commit) and on_closed. Navigation outside the own origin, new windows and responses the
 * view cannot show are all refused.
 */
#include "platform/desktop/web_window.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/desktop/context_menu.hpp"
#include "platform/desktop/main_thread.hpp"
#include "platform/desktop/theme.hpp"

namespace lumra::platform {
namespace {

// Without a render node there is no GPU; WebKit's GL compositing would then fall back to
// software GL, which is slower and heavier than its plain software path.
bool gpu_present() { return access("/dev/dri/renderD128", F_OK) == 0; }

// A with-reply message must be answered exactly once; this holds the WebKit objects until then.
struct PendingReply {
  // Both objects are referenced in the constructor and released in the destructor, so a reply can
  // outlive the signal handler that created it.
  JSCContext* context;
  WebKitScriptMessageReply* reply;
  bool answered = false;

  PendingReply(JSCContext* c, WebKitScriptMessageReply* r)
      : context(JSC_CONTEXT(g_object_ref(c))), reply(webkit_script_message_reply_ref(r)) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void answer(const std::string& json) {
    // A second answer is ignored, so the page gets exactly one.
    if (answered) return;
    answered = true;
    // When the JSON cannot be turned into a value, the result is null and the page receives an
    // error message instead.
    if (JSCValue* value = jsc_value_new_from_json(context, json.c_str())) {
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, "malformed reply");
    }
  }
};

// A POST's body as WebKit hands it over. The stream only copies out of the request's data, so it
// is read on the caller's thread; the objects behind it are released on the main thread.
class WebKitPostedBody final : public PostedBody {
 public:
  // The destructor releases the stream, so the constructor takes over the reference it is given. A
  // null stream reads as empty.
  explicit WebKitPostedBody(GInputStream* stream) : stream_(stream) {}
  ~WebKitPostedBody() override {
    // The pointer is copied into the task because this object is gone by the time the task runs.
    if (GInputStream* stream = stream_) post_to_main_thread([stream] { g_object_unref(stream); });
  }

  std::vector<std::uint8_t> read_all() override {
    std::vector<std::uint8_t> bytes;
    if (!stream_) return bytes;
    constexpr std::size_t kChunk = 1 << 20;
    for (;;) {
      const std::size_t have = bytes.size();
      // Each pass grows the buffer by 1 MiB and then trims it to what arrived. For example, a 1.5
      // MiB body is read as 1 MiB, then 0.5 MiB, then 0, which ends the loop. A read error (-1)
      // also ends the loop and keeps what was already read.
      bytes.resize(have + kChunk);
      const gssize got =
          g_input_stream_read(stream_, bytes.data() + have, kChunk, nullptr, nullptr);
      bytes.resize(have + std::size_t(got > 0 ? got : 0));
      if (got <= 0) break;
    }
    // The final trim can still leave up to one chunk of spare capacity, which is released here.
    bytes.shrink_to_fit();
    return bytes;
  }

 private:
  GInputStream* stream_;
};

// Test builds only: how long the main loop went without turning, as a timer on it sees it.
class MainLoopProbe {
 public:
  MainLoopProbe() {
    // The first period starts at construction.
    last_ = Clock::now();
    // Ahead of the loop's other sources: the question is whether the loop turns at all, not
    // whether work of its own priority had its turn yet.
    source_ = g_timeout_add_full(G_PRIORITY_HIGH, 10, &MainLoopProbe::tick, this, nullptr);
  }
  ~MainLoopProbe() { g_source_remove(source_); }

  // {"maxGapMs", "ticks"} since the previous question, which starts a new period.
  std::string take_json() {
    // Ticking here counts the gap up to this question, so a stall that is still going on is
    // measured as well.
    tick(this);
    const std::string json = "{\"maxGapMs\":" + std::to_string(max_gap_ms_) +
                             ",\"ticks\":" + std::to_string(ticks_) + "}";
    // Resetting both values starts the next period.
    max_gap_ms_ = 0;
    ticks_ = 0;
    return json;
  }

 private:
  using Clock = std::chrono::steady_clock;
  // Called every 10 ms while the loop turns. For example, ticks at 10, 20 and 95 ms give gaps of
  // 10 and 75, so the maximum is 75.
  static gboolean tick(gpointer data) {
    auto* self = static_cast<MainLoopProbe*>(data);
    const auto now = Clock::now();
    const double gap = std::chrono::duration<double, std::milli>(now - self->last_).count();
    if (gap > self->max_gap_ms_) self->max_gap_ms_ = gap;
    self->last_ = now;
    ++self->ticks_;
    return G_SOURCE_CONTINUE;
  }

  guint source_ = 0;
  Clock::time_point last_;
  double max_gap_ms_ = 0;
  long ticks_ = 0;
};

// Holds its own reference to the web context. The view belongs to the window once it is added.
// window_ becomes null when GTK destroys the window, and the methods that touch the window check
// it first.
class GtkWebWindow final : public WebWindow {
 public:
  GtkWebWindow(const WebWindowOptions& options, SchemeHandler scheme_handler,
               MessageHandler message_handler, PostHandler post_handler,
               std::function<void()> on_closed)
      : scheme_(options.scheme),
        command_path_(options.command_path),
        scheme_handler_(std::move(scheme_handler)),
        message_handler_(std::move(message_handler)),
        post_handler_(std::move(post_handler)),
        on_closed_(std::move(on_closed)) {
    // make_context reads scheme_, which the initializer list has already set. make_content_manager
    // also creates probe_ when automation is on.
    context_ = make_context(options);
    WebKitUserContentManager* content = make_content_manager(options);
    // Scripts cannot open windows, the developer tools exist only with automation, and swipe
    // gestures do not navigate.
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "javascript-can-open-windows-automatically", FALSE, "enable-developer-extras",
        options.automation, "enable-back-forward-navigation-gestures", FALSE, nullptr);
    if (!gpu_present())
      webkit_settings_set_hardware_acceleration_policy(settings,
                                                       WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    view_ = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content, "settings",
        settings, "is-controlled-by-automation", options.automation, nullptr));
    // The view holds its own references to the settings and the content manager, so the local ones
    // are released.
    g_object_unref(settings);
    g_object_unref(content);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkWebWindow::on_decide_policy), this);
    // The menu handler gets no data, because it only filters the menu.
    g_signal_connect(view_, "context-menu", G_CALLBACK(&GtkWebWindow::on_context_menu), nullptr);
    g_signal_connect(view_, "close", G_CALLBACK(&GtkWebWindow::on_view_close), this);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(&GtkWebWindow::on_web_process_terminated), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkWebWindow::on_load_changed), this);
    // The page is asked for before the window around it is built: the web process starts, and
    // the start page loads, while this thread makes the frame, its icons and the first layout.
    start_uri_ = scheme_ + "://localhost" + options.start_path;
    // start_uri_ is kept so the same page can be loaded again after a page-process crash.
    webkit_web_view_load_uri(view_, start_uri_.c_str());

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), options.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), options.width, options.height);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
    GdkGeometry hints{};
    hints.min_width = options.min_width;
    hints.min_height = options.min_height;
    // Only the minimum size is applied from the hints.
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
    set_icons(options.icon_pngs);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // on_destroy clears window_ and calls on_closed.
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkWebWindow::on_destroy), this);
    g_signal_connect(window_, "notify::is-active", G_CALLBACK(&GtkWebWindow::on_active_changed),
                     this);
    g_signal_connect(view_, "size-allocate", G_CALLBACK(&GtkWebWindow::on_size_allocate), this);
    GtkSettings* gtk_settings = gtk_settings_get_default();
    g_signal_connect(gtk_settings, "notify::gtk-application-prefer-dark-theme",
                     G_CALLBACK(&GtkWebWindow::on_theme_setting), this);
    g_signal_connect(gtk_settings, "notify::gtk-theme-name",
                     G_CALLBACK(&GtkWebWindow::on_theme_setting), this);
    // Both settings notifications go through on_theme_setting. It compares the new result with
    // theme_, so theme_ needs this starting value.
    theme_ = current_theme();

    gtk_widget_show_all(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
  }

  // The GTK settings object is shared and outlives this window, so its handlers are removed. The
  // window's handlers are removed before it is destroyed, so on_destroy does not call on_closed
  // during teardown.
  ~GtkWebWindow() override {
    g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
    if (window_) {
      g_signal_handlers_disconnect_by_data(window_, this);
      gtk_widget_destroy(window_);
    }
    // The context reference is released last, after the window and its view are gone.
    g_object_unref(context_);
  }

  void present() override {
    if (!window_) return;
    gtk_window_present(GTK_WINDOW(window_));
    // There is no GDK window before the widget is realized, so the state check is skipped then.
    GdkWindow* gdk = gtk_widget_get_window(window_);
    if (gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED))
      gtk_window_deiconify(GTK_WINDOW(window_));
  }

  void take_focus() override {
    // Unlike present, this does not deiconify the window.
    if (window_) gtk_window_present(GTK_WINDOW(window_));
  }

  void unminimize() override {
    if (window_) gtk_window_deiconify(GTK_WINDOW(window_));
  }

  void set_events(WindowEvents events) override { events_ = std::move(events); }

  void run_script(const std::string& script) override {
    // The script runs without a callback, so its result and any error are discarded.
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }

  // WebKit keeps a set of allowed certificates per host and asks its network process each
  // time; a certificate already handed over is not sent again.
  void trust_certificate_for_host(const std::string& host,
                                  std::span<const std::uint8_t> der) override {
    // A new host gets an empty entry here. An empty der then matches that entry and returns
    // without doing anything.
    std::vector<std::uint8_t>& known = trusted_[host];
    // Only the last certificate per host is remembered, so alternating between two certificates
    // sends each one again every time.
    if (std::equal(known.begin(), known.end(), der.begin(), der.end())) return;
    GByteArray* bytes = g_byte_array_sized_new(static_cast<guint>(der.size()));
    g_byte_array_append(bytes, der.data(), static_cast<guint>(der.size()));
    GError* error = nullptr;
    // The TLS backend parses the DER given in the "certificate" property. Bytes that do not parse
    // give null, and nothing is recorded, so the next call tries again.
    auto* certificate = static_cast<GTlsCertificate*>(
        g_initable_new(g_tls_backend_get_certificate_type(g_tls_backend_get_default()), nullptr,
                       &error, "certificate", bytes, nullptr));
    g_byte_array_unref(bytes);
    if (certificate == nullptr) {
      g_clear_error(&error);
      return;
    }
    webkit_web_context_allow_tls_certificate_for_host(context_, certificate, host.c_str());
    g_object_unref(certificate);
    // The certificate is recorded only after WebKit has received it.
    known.assign(der.begin(), der.end());
  }

  WindowFacts facts() const override {
    WindowFacts facts;
    if (!window_) return facts;
    // Sizes and positions are logical values times the scale. For example, an 800×600 allocation
    // at scale 2 is reported as 1600×1200.
    const int scale = gtk_widget_get_scale_factor(window_);
    facts.scale_factor = scale;
    facts.title =
        gtk_window_get_title(GTK_WINDOW(window_)) ? gtk_window_get_title(GTK_WINDOW(window_)) : "";
    facts.theme = theme_;
    facts.focused = gtk_window_is_active(GTK_WINDOW(window_));
    facts.visible = gtk_widget_is_visible(window_);
    facts.inner_size = {gtk_widget_get_allocated_width(GTK_WIDGET(view_)) * scale,
                        gtk_widget_get_allocated_height(GTK_WIDGET(view_)) * scale};
    // The outer size equals the inner size until a GDK window exists to give the frame.
    facts.outer_size = facts.inner_size;
    GdkWindow* gdk = gtk_widget_get_window(window_);
    // Before the window is realized, the state, positions and monitors keep their defaults.
    if (!gdk) return facts;
    const GdkWindowState state = gdk_window_get_state(gdk);
    facts.maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
    facts.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
    facts.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
    int x = 0, y = 0;
    // The origin is that of the content area, while the frame extents include the decorations.
    gdk_window_get_origin(gdk, &x, &y);
    facts.inner_position = {x * scale, y * scale};
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gdk, &frame);
    facts.outer_position = {frame.x * scale, frame.y * scale};
    facts.outer_size = {frame.width * scale, frame.height * scale};

    GdkDisplay* display = gdk_window_get_display(gdk);
    GdkMonitor* current = gdk_display_get_monitor_at_window(display, gdk);
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
      GdkMonitor* monitor = gdk_display_get_monitor(display, i);
      // Each monitor is described once and copied into current_monitor or primary_monitor when it
      // matches.
      MonitorFacts described = describe(monitor, i);
      if (monitor == current) facts.current_monitor = described;
      if (monitor == primary) facts.primary_monitor = described;
      facts.monitors.push_back(std::move(described));
    }
    return facts;
  }

 private:
  // GDK gives monitor geometry in logical pixels; the page is told physical ones, as it is
  // told the window's.
  static MonitorFacts describe(GdkMonitor* monitor, int index) {
    const int scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle area{}, work{};
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    const char* model = gdk_monitor_get_model(monitor);
    MonitorFacts facts;
    // A monitor that reports no model is named by its index, for example "monitor-1" for the
    // second one.
    facts.name = model && *model ? model : "monitor-" + std::to_string(index);
    facts.position = {area.x * scale, area.y * scale};
    facts.size = {area.width * scale, area.height * scale};
    facts.work_area_position = {work.x * scale, work.y * scale};
    facts.work_area_size = {work.width * scale, work.height * scale};
    facts.scale_factor = scale;
    return facts;
  }

  static std::string current_theme() {
    gboolean prefer_dark = FALSE;
    char* name = nullptr;
    // Both settings are read in one call, and the theme name comes back as an owned copy that is
    // freed below.
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
                 "gtk-theme-name", &name, nullptr);
    const std::string theme_name = name ? name : "";
    g_free(name);
    const char* variable = g_getenv("GTK_THEME");
    // An unset GTK_THEME is passed as empty, which theme_of treats as not set.
    return std::string(theme_of(prefer_dark, theme_name, variable ? variable : ""));
  }

  static void on_active_changed(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    if (self->window_ && self->events_.focus_changed)
      self->events_.focus_changed(gtk_window_is_active(GTK_WINDOW(self->window_)));
  }

  static void on_size_allocate(GtkWidget* widget, GdkRectangle* allocation, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // The view widget's own scale factor turns the allocation into physical pixels.
    const int scale = gtk_widget_get_scale_factor(widget);
    const PixelSize size{allocation->width * scale, allocation->height * scale};
    // Allocation repeats on every layout pass; only a change of size is news.
    if (size.width == self->last_size_.width && size.height == self->last_size_.height) return;
    self->last_size_ = size;
    if (self->events_.resized) self->events_.resized(size);
  }

  static void on_theme_setting(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    std::string theme = current_theme();
    // A notification that leaves the result unchanged sends no event, for example a new theme name
    // that is still light.
    if (theme == self->theme_) return;
    self->theme_ = std::move(theme);
    if (self->events_.theme_changed) self->events_.theme_changed(self->theme_);
  }

  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // Committed means the new page has replaced the old one. This happens for the start page, for
    // every reload and for the reload after a crash.
    if (event == WEBKIT_LOAD_COMMITTED && self->events_.page_replaced)
      self->events_.page_replaced();
  }

  WebKitWebContext* make_context(const WebWindowOptions& options) {
    // Without a profile folder nothing is written anywhere (the caller is about to fail anyway).
    WebKitWebsiteDataManager* manager = nullptr;
    if (options.profile_dir.empty()) {
      manager = webkit_website_data_manager_new_ephemeral();
    } else {
      const std::string data = (options.profile_dir / "data").string();
      const std::string cache = (options.profile_dir / "cache").string();
      // Data and cache go into separate subfolders of the profile folder.
      manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                "base-cache-directory", cache.c_str(), nullptr);
    }
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    // The context keeps the manager, so the local reference is released.
    g_object_unref(manager);
    // One page, all of it served from memory: the HTTP caches would only cost memory.
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    // Every request for the scheme arrives at on_scheme_request, with this object passed as data
    // and no destroy notify.
    webkit_web_context_register_uri_scheme(context, scheme_.c_str(),
                                           &GtkWebWindow::on_scheme_request, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Marking the scheme as secure and CORS-enabled lets its pages count as a secure context and
    // lets them fetch from the scheme.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme_.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme_.c_str());

    if (options.automation) {
      webkit_web_context_set_automation_allowed(context, TRUE);
      g_signal_connect(context, "automation-started",
                       G_CALLBACK(&GtkWebWindow::on_automation_started), this);
    }
    return context;
  }

  WebKitUserContentManager* make_content_manager(const WebWindowOptions& options) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string own_pages = scheme_ + "://localhost/*";
    // The null-terminated allow list limits injection to the program's own pages, in the top frame
    // only.
    const char* allow[] = {own_pages.c_str(), nullptr};
    for (const std::string& source : options.document_start_scripts) {
      WebKitUserScript* script =
          webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
      webkit_user_content_manager_add_script(content, script);
      webkit_user_script_unref(script);
    }
    // With a null world name, the handler listens in the page's default script world.
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, options.message_handler.c_str(), nullptr);
    // The detailed signal name makes this handler receive only messages sent to
    // options.message_handler.
    const std::string signal = "script-message-with-reply-received::" + options.message_handler;
    g_signal_connect(content, signal.c_str(), G_CALLBACK(&GtkWebWindow::on_script_message), this);
    if (options.automation) {
      // The probe and its message handler exist only with automation, so on_probe_message never
      // sees a null probe_.
      probe_ = std::make_unique<MainLoopProbe>();
      webkit_user_content_manager_register_script_message_handler_with_reply(
          content, "lumraMainLoop", nullptr);
      g_signal_connect(content, "script-message-with-reply-received::lumraMainLoop",
                       G_CALLBACK(&GtkWebWindow::on_probe_message), this);
    }
    return content;
  }

  void set_icons(const std::vector<std::span<const std::uint8_t>>& pngs) {
    GList* icons = nullptr;
    for (auto png : pngs) {
      GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
      // A PNG that fails to decode is skipped, and the remaining icons are still set.
      if (loader && gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) &&
          gdk_pixbuf_loader_close(loader, nullptr)) {
        if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader))
          icons = g_list_append(icons, g_object_ref(pixbuf));
      }
      if (loader) g_object_unref(loader);
    }
    gtk_window_set_icon_list(GTK_WINDOW(window_), icons);
    g_list_free_full(icons, g_object_unref);
  }

  bool is_own_origin(const char* uri) const {
    // A URI that does not parse counts as foreign.
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_ENCODED, nullptr);
    if (!parsed) return false;
    const bool own = scheme_ == g_uri_get_scheme(parsed) &&
                     g_strcmp0(g_uri_get_host(parsed), "localhost") == 0 &&
                     g_uri_get_port(parsed) == -1 && g_uri_get_userinfo(parsed) == nullptr;
    g_uri_unref(parsed);
    return own;
  }

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // A request under the scheme for any other host fails as not found.
    if (!self->is_own_origin(webkit_uri_scheme_request_get_uri(request))) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such origin");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A command must match the path exactly and use POST. A GET to that path goes to
    // scheme_handler_ like any other request.
    if (!self->command_path_.empty() && self->command_path_ == path &&
        g_strcmp0(webkit_uri_scheme_request_get_http_method(request), "POST") == 0) {
      return self->on_command_post(request);
    }
    // scheme_handler_ runs synchronously on the main thread, and the response below is always sent
    // with status 200.
    SchemeResponse answer = self->scheme_handler_(path);

    // The body is moved to the heap so GBytes can point at it without copying. The free function
    // deletes it when the last reference goes.
    auto* body = new std::string(std::move(answer.body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
    // The handler's own headers are appended after Content-Type.
    for (const auto& [name, value] : answer.headers)
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Only the local references are dropped here; the response holds the stream.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  // The body is taken as WebKit holds it and read elsewhere; the answer goes back as a stream
  // over its own bytes, which WebKit reads out in pieces between other main-loop work.
  void on_command_post(WebKitURISchemeRequest* request) {
    auto body =
        std::make_unique<WebKitPostedBody>(webkit_uri_scheme_request_get_http_body(request));
    // The sending page's URI is passed on to the handler, or an empty string when the view has
    // none.
    const char* page = webkit_web_view_get_uri(view_);
    std::string query;
    if (GUri* uri =
            g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr)) {
      // For example, ".../cmd?id=7" gives "id=7", and a URI without a query gives an empty string.
      if (const char* q = g_uri_get_query(uri)) query = q;
      g_uri_unref(uri);
    }
    g_object_ref(request);
    // The extra reference, held by the shared pointer, keeps the request alive until the reply
    // callback and all its copies are gone. The request is finished only inside that callback.
    auto pending = std::shared_ptr<WebKitURISchemeRequest>(request, g_object_unref);
    // post_handler_ takes the body and may answer later. Each answer is sent with status 200 as
    // application/octet-stream.
    post_handler_(
        std::move(body), page ? page : "", std::move(query), [pending](std::string answer) {
          auto* owned = new std::string(std::move(answer));
          GBytes* bytes = g_bytes_new_with_free_func(
              owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
              owned);
          GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
          WebKitURISchemeResponse* response =
              webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
          webkit_uri_scheme_response_set_status(response, 200, nullptr);
          webkit_uri_scheme_response_set_content_type(response, "application/octet-stream");
          webkit_uri_scheme_request_finish_with_response(pending.get(), response);
          g_object_unref(response);
          g_object_unref(stream);
          g_bytes_unref(bytes);
        });
  }

  static gboolean on_probe_message(WebKitUserContentManager*, JSCValue* value,
                                   WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // take_json also ends the probe's current period, so the page gets the figures since its
    // previous question.
    const std::string json = self->probe_->take_json();
    JSCValue* answer = jsc_value_new_from_json(jsc_value_get_context(value), json.c_str());
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
  }

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    switch (type) {
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // Outside links are the URL opener's business; a dropped file must not replace the page.
        if (self->is_own_origin(uri))
          webkit_policy_decision_use(decision);
        else
          webkit_policy_decision_ignore(decision);
        // Returning TRUE tells WebKit that this handler has made the decision.
        return TRUE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);  // the program has exactly one window
        return TRUE;
      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        // Nothing is ever downloaded; what the view cannot show is dropped.
        if (!webkit_response_policy_decision_is_mime_type_supported(
                WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
          webkit_policy_decision_ignore(decision);
          return TRUE;
        }
        // FALSE leaves the decision to WebKit's default handling.
        return FALSE;
      default:
        return FALSE;
    }
  }

  static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                                    WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // A value that cannot be turned into JSON is passed on as "null".
    char* json = jsc_value_to_json(value, 0);
    std::string message = json ? json : "null";
    g_free(json);
    // A shared pointer lets the reply callback be copied and called later, and PendingReply makes
    // sure the page is answered only once.
    auto pending = std::make_shared<PendingReply>(jsc_value_get_context(value), reply);
    const char* page = webkit_web_view_get_uri(self->view_);
    self->message_handler_(
        std::move(message), page ? page : "",
        [pending](const std::string& reply_json) { pending->answer(reply_json); });
    return TRUE;
  }

  // The view asks to close (WebDriver's close, a script's window.close()): same as the close
  // button. True hides the menu: a right-click where nothing can be edited or copied shows none.
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer) {
    // True when the filter removed everything. Returning true from this signal keeps WebKit from
    // showing the menu.
    return keep_editing_entries(menu);
  }

  static void on_view_close(WebKitWebView*, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // Destroying the window goes through on_destroy, which calls on_closed.
    if (self->window_) gtk_widget_destroy(self->window_);
  }

  // A crashed page process leaves a blank window; start the interface again.
  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason,
                                        gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // The start page is loaded again, not the page that was open.
    webkit_web_view_load_uri(view, self->start_uri_.c_str());
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                    gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "Lumra");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) -> WebKitWebView* {
                       return static_cast<GtkWebWindow*>(self)->view_;
                     }),
                     data);
  }

  static void on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<GtkWebWindow*>(data);
    // window_ is cleared before on_closed runs, so any method it calls sees no window.
    self->window_ = nullptr;
    if (self->on_closed_) self->on_closed_();
  }

  std::string scheme_;
  std::string command_path_;
  std::string start_uri_;
  SchemeHandler scheme_handler_;
  MessageHandler message_handler_;
  PostHandler post_handler_;
  // Null unless automation is on.
  std::unique_ptr<MainLoopProbe> probe_;
  std::function<void()> on_closed_;
  // This class holds one reference, which it releases in the destructor.
  WebKitWebContext* context_ = nullptr;
  // Owned by the window once added.
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  WindowEvents events_;
  std::map<std::string, std::vector<std::uint8_t>> trusted_;  // per host, the last one allowed
  // Compared with each allocation, so that only real size changes are reported.
  PixelSize last_size_;
  std::string theme_;
};

}  // namespace

// Returns the GTK implementation. The window is shown and the start page requested during
// construction.
std::unique_ptr<WebWindow> WebWindow::open(const WebWindowOptions& options,
                                           SchemeHandler scheme_handler,
                                           MessageHandler message_handler, PostHandler post_handler,
                                           std::function<void()> on_closed) {
  return std::make_unique<GtkWebWindow>(options, std::move(scheme_handler),
                                        std::move(message_handler), std::move(post_handler),
                                        std::move(on_closed));
}

}  // namespace lumra::platform
