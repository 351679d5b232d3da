// The floor under the window benchmark: a bare WebKitGTK window with the same web view settings
// as lumra-desktop, showing a page with one script and nothing else. It prints the moment that
// script ran (epoch milliseconds, the page's own clock) and stays open until it is terminated,
// so start-up and memory can be measured beside lumra-desktop's in one run.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kPage[] = R"(<!doctype html><html><head><meta charset="utf-8"><title>floor</title>
<script>
document.addEventListener("DOMContentLoaded", () => {
  const t = performance.timing;
  window.webkit.messageHandlers.floor.postMessage(`${t.domContentLoadedEventStart} ${t.navigationStart}`);
});
</script></head><body><p>floor</p></body></html>)";

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  std::printf("script_ran navigation_start %s\n", text);
  std::fflush(stdout);
  g_free(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_webkit_window <profile folder>\n");
    return 2;
  }
  gtk_init(nullptr, nullptr);

  const std::string profile = argv[1];
  const std::string data = profile + "/data";
  const std::string cache = profile + "/cache";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler(content, "floor");
  g_signal_connect(content, "script-message-received::floor", G_CALLBACK(on_message), nullptr);

  WebKitSettings* settings = webkit_settings_new();
  if (access("/dev/dri/renderD128", F_OK) != 0)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "settings", settings, nullptr));

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1120, 600);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
