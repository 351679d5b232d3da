/*
 * GIO launches the default application for the URL. On failure the status gets a fixed message,
 * followed by GLib's error text when one is given.
 */
#include "platform/desktop/url_opener.hpp"

#include <gio/gio.h>

namespace lumra::platform {

Status open_in_default_handler(const std::string& url) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return ok_status();
  std::string message = "Tautan tidak dapat dibuka";
  if (error) {
    message += ": " + std::string(error->message);
    g_error_free(error);
  }
  return fail(message);
}

}  // namespace lumra::platform
