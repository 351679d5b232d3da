// Everything an operator can set, from command-line flags first and LUMRA_* environment
// variables second, each with a default that lets the service start with nothing configured.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.hpp"
#include "service/auth/google_settings.hpp"

namespace lumra::service {

// Drafting questions from uploaded material. The built-in drafter needs nothing; a language
// model is used only when its endpoint is set.
struct DraftingSettings {
  unsigned workers = 1;      // job threads per instance; 0 leaves jobs queued for other instances
  std::string model_url;     // an OpenAI-style chat-completions URL; empty: built-in drafter
  std::string model_name;
  std::string model_key;     // read from the key file or the environment, never printed
};

struct Settings {
  std::string listen_host = "127.0.0.1";
  std::uint16_t listen_port = 8443;  // 0 picks a free port
  std::filesystem::path data_dir;
  std::string database;  // a SQLite file path (default <data dir>/lumra.db) or a postgresql:// URL
  std::size_t database_pool = 16;  // PostgreSQL connections per instance
  std::filesystem::path tls_certificate;  // empty: a local CA and certificate under <data dir>/tls
  std::filesystem::path tls_private_key;
  std::filesystem::path token_secret_file;  // default <data dir>/token-secret
  // Served under /media/; by default the folder the build writes the practice images to.
  std::filesystem::path media_dir;
  std::string time_zone = "Asia/Jakarta";
  auth::GoogleSettings google;
  DraftingSettings drafting;
  int bcrypt_cost = 12;
  unsigned threads = 0;  // 0: one per core
  // Load balancers whose X-Forwarded-For names the client (IP addresses); none by default.
  std::vector<std::string> trusted_proxies;
  std::size_t max_connections = 0;  // 0: from the process's descriptor limit

  // Fills the values that derive from the data folder.
  void resolve_defaults();
};

enum class Command { serve, help, admin_create, versus_create, versus_start };

struct Invocation {
  Command command = Command::serve;
  Settings settings;
  std::string admin_email;  // admin create
  std::string admin_name;
  // versus create: the match to set up (ranges are checked where matches are made).
  std::string versus_title;
  std::optional<std::int64_t> versus_subject_id;
  std::optional<std::int64_t> versus_topic_id;
  std::optional<std::int64_t> versus_total_questions;
  std::optional<std::int64_t> versus_time_limit_sec;
  std::string versus_code;  // versus start
  std::string help_text;
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

EnvironmentLookup process_environment();
std::filesystem::path default_data_dir(const EnvironmentLookup& env);
std::filesystem::path default_media_dir();

Result<Invocation> parse_invocation(int argc, const char* const argv[], const EnvironmentLookup& env);

}  // namespace lumra::service
