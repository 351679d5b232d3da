/*
 * Stores and looks up one secret per application in the Secret Service through blocking libsecret
 * calls. Each call first checks that a session bus is configured, then runs under with_deadline,
 * which cancels it from a watchdog thread once the timeout passes. Items match on a single string
 * attribute, application, under a fixed schema.
 */
#include "platform/core/secret_service.hpp"

#include <libsecret/secret.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace lumra::platform {
namespace {

const SecretSchema* key_schema() {
  // Built once on first use; the zeroed entries after the one attribute end the attribute list.
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "id.lumra.DataProtectionKey";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// Without a session bus GDBus would try to autolaunch one, leaving a stray daemon behind;
// there is no keyring to find that way anyway.
bool session_bus_configured() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  return runtime && *runtime &&
         std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// Runs a blocking libsecret call, cancelling it when the deadline passes.
template <class Call>
auto with_deadline(std::chrono::milliseconds timeout, Call call) {
  GCancellable* cancellable = g_cancellable_new();
  std::mutex mutex;
  std::condition_variable finished_cv;
  bool finished = false;
  // The watchdog sleeps until the call finishes or the timeout runs out, and cancels only in the
  // latter case, which makes the blocking call return with an error.
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!finished_cv.wait_for(lock, timeout, [&] { return finished; })) {
      g_cancellable_cancel(cancellable);
    }
  });
  auto result = call(cancellable);
  {
    // finished is set under the lock so the watchdog's predicate sees it whether it is already
    // waiting or about to wait.
    std::lock_guard lock(mutex);
    finished = true;
  }
  finished_cv.notify_one();
  // The watchdog refers to this frame's locals and to the cancellable, so it is joined before they
  // go away.
  watchdog.join();
  g_object_unref(cancellable);
  return result;
}

}  // namespace

KeyringLookup keyring_lookup(std::string_view application, std::chrono::milliseconds timeout) {
  if (!session_bus_configured()) return {};
  const std::string app(application);
  return with_deadline(timeout, [&](GCancellable* cancellable) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(key_schema(), cancellable, &error, "application",
                                               app.c_str(), nullptr);
    KeyringLookup lookup;
    // Any error, a cancelled call included, leaves answered false; a lookup with no error and
    // nothing found still counts as answered.
    if (error != nullptr) {
      g_error_free(error);
      return lookup;
    }
    lookup.answered = true;
    if (found != nullptr) {
      lookup.secret = std::string(found);
      secret_password_free(found);
    }
    return lookup;
  });
}

bool keyring_store(std::string_view application, std::string_view secret,
                   std::chrono::milliseconds timeout) {
  if (!session_bus_configured()) return false;
  const std::string app(application);
  const std::string text(secret);
  const std::string label = "Lumra data protection key (" + app + ")";
  return with_deadline(timeout, [&](GCancellable* cancellable) {
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(key_schema(), SECRET_COLLECTION_DEFAULT,
                                                       label.c_str(), text.c_str(), cancellable,
                                                       &error, "application", app.c_str(), nullptr);
    if (error != nullptr) g_error_free(error);
    return stored == TRUE;
  });
}

}  // namespace lumra::platform
