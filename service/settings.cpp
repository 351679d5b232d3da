/*
 * Turns the command line and an injected environment lookup into an Invocation: the command to run
 * plus fully resolved Settings. parse_invocation registers every kOptions entry as a string-valued
 * flag, lets boost program_options parse argv, and picks the command from the bare positional
 * words. It then walks the table, taking each value from its flag or else its environment variable
 * and validating it with the small helpers here. Checks that span several fields come after that
 * walk, then the data folder and the paths derived from it are filled in last. Because the
 * environment comes in as a function, tests can supply it without touching the process
 * environment.
 */
#include "service/settings.hpp"

#include "service/storage/open_database.hpp"

#include <boost/asio/ip/address.hpp>
#include <boost/program_options.hpp>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace po = boost::program_options;

namespace lumra::service {

namespace {

// Flag name and the environment variable that stands in for it.
struct Option {
  // Long option name without dashes; parse_invocation also uses it as the variables_map key and
  // dispatches on it by string comparison.
  const char* flag;
  const char* env;
  const char* help;
};

// Each entry becomes a string-valued option, and entries are processed in table order. Numbers are
// parsed later by parse_int. A new entry also needs a branch in parse_invocation's dispatch,
// because a flag with no branch is accepted and then has no effect.
constexpr Option kOptions[] = {
    {"listen", "LUMRA_LISTEN",
     "alamat HOST:PORT yang didengarkan (bawaan 127.0.0.1:8443; port 0 = port bebas)"},
    {"data-dir", "LUMRA_DATA_DIR", "folder data (bawaan $XDG_DATA_HOME/lumra-service)"},
    {"database", "LUMRA_DATABASE",
     "berkas basis data SQLite (bawaan <folder data>/lumra.db) atau URL postgresql:// (kata sandi "
     "sebaiknya lewat passfile= atau PGPASSFILE, bukan di URL)"},
    {"database-pool", "LUMRA_DATABASE_POOL", "koneksi PostgreSQL per instans (bawaan 16)"},
    {"tls-cert", "LUMRA_TLS_CERT",
     "sertifikat TLS (PEM, rantai lengkap); kosong = CA lokal di <folder data>/tls"},
    {"tls-key", "LUMRA_TLS_KEY", "kunci privat TLS (PEM)"},
    {"token-secret-file", "LUMRA_TOKEN_SECRET_FILE",
     "berkas rahasia penandatangan token (bawaan <folder data>/token-secret, dibuat 0600)"},
    {"media-dir", "LUMRA_MEDIA_DIR",
     "folder berkas yang dilayani di /media/ (bawaan: folder gambar hasil build)"},
    {"time-zone", "LUMRA_TIME_ZONE", "zona waktu batas hari belajar (bawaan Asia/Jakarta)"},
    {"google-client-id", "LUMRA_GOOGLE_CLIENT_ID",
     "client id Google desktop; kosong = login Google mati"},
    {"google-client-secret", "LUMRA_GOOGLE_CLIENT_SECRET",
     "client secret Google (sebaiknya lewat lingkungan)"},
    {"google-token-endpoint", "LUMRA_GOOGLE_TOKEN_ENDPOINT", "alamat penukaran kode Google"},
    {"google-jwks-url", "LUMRA_GOOGLE_JWKS_URL", "alamat kunci publik (JWKS) Google"},
    {"drafting-workers", "LUMRA_DRAFTING_WORKERS",
     "thread penyusun soal dari materi per instans (bawaan 1; 0 = tidak menjalankan antrean)"},
    {"drafting-model-url", "LUMRA_DRAFTING_MODEL_URL",
     "alamat chat completions model bahasa untuk menyusun soal; kosong = penyusun bawaan"},
    {"drafting-model-name", "LUMRA_DRAFTING_MODEL_NAME", "nama model bahasa penyusun soal"},
    {"drafting-model-key-file", "LUMRA_DRAFTING_MODEL_KEY_FILE",
     "berkas kunci API model bahasa (atau variabel LUMRA_DRAFTING_MODEL_KEY)"},
    {"bcrypt-cost", "LUMRA_BCRYPT_COST", "biaya bcrypt untuk kata sandi (4-31, bawaan 12)"},
    {"threads", "LUMRA_THREADS", "jumlah thread jaringan (bawaan: satu per inti)"},
    {"max-connections", "LUMRA_MAX_CONNECTIONS",
     "koneksi yang dilayani sekaligus (bawaan: dari batas berkas terbuka proses)"},
    {"trusted-proxies", "LUMRA_TRUSTED_PROXIES",
     "alamat IP penyeimbang beban yang dipercaya menyebut klien lewat X-Forwarded-For, dipisah "
     "koma"},
};

// The fixed summary of commands comes first, followed by the options description, which boost
// renders with each option's help text. That text already ends with its environment variable in
// brackets.
std::string usage(const po::options_description& visible) {
  std::ostringstream out;
  out << "Pemakaian:\n"
         "  lumra-service [pilihan]                                  menjalankan layanan\n"
         "  lumra-service admin create --email E --name N [pilihan]  membuat administrator;\n"
         "      kata sandi dibaca dari masukan standar, tidak pernah dari argumen\n"
         "  lumra-service versus create --title J --subject-id S [--topic-id T]\n"
         "      --total-questions N --question-time-limit-sec D [pilihan]  membuat pertandingan\n"
         "      versus dan mencetak kodenya\n"
         "  lumra-service versus start KODE [pilihan]              memulai pertandingan versus\n\n"
         "Setiap pilihan juga dapat diberikan lewat variabel lingkungan yang tertulis di\n"
         "belakangnya; argumen baris perintah menang atas lingkungan.\n\n"
      << visible;
  return out.str();
}

// Splits at the last colon, so bracketed IPv6 works: "[::1]:8443" gives host "::1" and port 8443.
// "8443" alone has no colon, and ":8443" has its colon at position 0, so both fail. Port 0 is
// accepted and means a free port.
Result<std::pair<std::string, std::uint16_t>> parse_listen(const std::string& text) {
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return fail("Alamat --listen harus berbentuk HOST:PORT.");
  std::string host = text.substr(0, colon);
  // Brackets are removed only when something lies between them, so "[]" stays as it is.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string port_text = text.substr(colon + 1);
  // At most five digits and nothing else, so stoul can neither throw nor overflow. "70000" passes
  // this check and is rejected by the range check below.
  if (port_text.empty() || port_text.size() > 5 || port_text.find_first_not_of("0123456789") != std::string::npos) {
    return fail("Port pada --listen tidak valid.");
  }
  unsigned long port = std::stoul(port_text);
  if (port > 65535) return fail("Port pada --listen tidak valid.");
  return std::pair{host, static_cast<std::uint16_t>(port)};
}

// Accepts only plain decimal digits within [low, high]. Signs, spaces and suffixes such as "12x"
// are refused. The nine-digit cap keeps stoi within int range (999999999 at most), so it cannot
// throw. The message quotes the range, so bcrypt-cost "3" reports 4-31.
Result<int> parse_int(const std::string& text, int low, int high, const char* what) {
  std::string message = std::string("Nilai ") + what + " harus bilangan bulat " + std::to_string(low) + "-" +
                        std::to_string(high) + ".";
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
    return fail(message);
  }
  int value = std::stoi(text);
  if (value < low || value > high) return fail(message);
  return value;
}

// Empty names, absolute names and any ".." are refused before the filesystem is touched, so the
// lookup stays under /usr/share/zoneinfo. "Asia/Jakarta" passes when that file exists, while
// "Mars/Olympus" and "../../etc/passwd" fail.
bool valid_time_zone(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return false;
  return std::filesystem::is_regular_file(std::filesystem::path("/usr/share/zoneinfo") / name);
}

// Endpoints for Google must be https, except on loopback where a developer may run a stand-in.
bool acceptable_google_url(const std::string& url) {
  if (url.rfind("https://", 0) == 0) return true;
  for (const char* prefix : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/",
                             "http://[::1]:"}) {
    if (url.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

Result<std::vector<std::string>> parse_addresses(const std::string& text) {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = text.substr(start, comma - start);
    // For an all-blank item find_first_not_of returns npos, so this erases everything. The next
    // line then erases from npos + 1 == 0, which is nothing.
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    start = comma + 1;
    if (item.empty()) continue;
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(item, ec);
    if (ec) return fail("Alamat proksi tepercaya \"" + item + "\" bukan alamat IP.");
    addresses.push_back(address.to_string());
  }
  return addresses;
}

// Also strips CR and LF, so a key file or variable ending in a newline still gives the bare key.
// An all-whitespace key becomes empty.
std::string trimmed_key(std::string key) {
  key.erase(0, key.find_first_not_of(" \t\r\n"));
  key.erase(key.find_last_not_of(" \t\r\n") + 1);
  return key;
}

// The key itself never appears in a message, only the file's name.
Result<std::string> read_key_file(const std::string& path) {
  // The whole file, read in binary mode, becomes the key once surrounding whitespace is trimmed.
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("Berkas kunci model bahasa " + path + " tidak dapat dibaca.");
  std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  key = trimmed_key(std::move(key));
  if (key.empty()) return fail("Berkas kunci model bahasa " + path + " kosong.");
  return key;
}

}  // namespace

// Returns nullopt only for an unset variable. A variable that is set but empty yields an empty
// string, which the option loop treats as a given value.
EnvironmentLookup process_environment() {
  return [](const std::string& name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
  };
}

// XDG_DATA_HOME counts only when it is an absolute path. Otherwise the folder goes under HOME's
// .local/share, and only when HOME is unset or empty does it fall back to the current directory.
// XDG_DATA_HOME "/data/xdg" gives the service folder under /data/xdg.
std::filesystem::path default_data_dir(const EnvironmentLookup& env) {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return std::filesystem::path(*xdg) / "lumra-service";
  }
  if (auto home = env("HOME"); home && !home->empty()) {
    return std::filesystem::path(*home) / ".local/share/lumra-service";
  }
  return std::filesystem::current_path() / "lumra-service-data";
}

// The path is fixed at build time by the LUMRA_DEFAULT_MEDIA_DIR macro.
std::filesystem::path default_media_dir() { return LUMRA_DEFAULT_MEDIA_DIR; }

// Must run after data_dir is final, because the database file and token secret are placed inside
// it. An empty data_dir would leave them as relative names. hardware_concurrency may report 0,
// hence the floor of 1.
void Settings::resolve_defaults() {
  if (media_dir.empty()) media_dir = default_media_dir();
  if (database.empty()) database = (data_dir / "lumra.db").string();
  if (token_secret_file.empty()) token_secret_file = data_dir / "token-secret";
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
}

Result<Invocation> parse_invocation(int argc, const char* const argv[], const EnvironmentLookup& env) {
  po::options_description visible("Pilihan");
  visible.add_options()("help,h", "menampilkan bantuan ini");
  for (const Option& option : kOptions) {
    // Each help line gets its environment variable appended in brackets, which is how the help
    // text documents both spellings.
    visible.add_options()(option.flag, po::value<std::string>(),
                          (std::string(option.help) + "  [" + option.env + "]").c_str());
  }
  po::options_description admin("Administrator");
  admin.add_options()("email", po::value<std::string>(), "email administrator")(
      "name", po::value<std::string>(), "nama administrator");
  po::options_description versus("Pertandingan versus");
  versus.add_options()("title", po::value<std::string>(), "judul pertandingan")(
      "subject-id", po::value<std::string>(), "id mata pelajaran bank soal")(
      "topic-id", po::value<std::string>(), "id topik (pilihan)")(
      "total-questions", po::value<std::string>(), "jumlah soal (1-30)")(
      "question-time-limit-sec", po::value<std::string>(), "detik per soal (5-120)");
  // Has no help text and is left out of help_view. It collects every bare word so that subcommands
  // arrive as one list; -1 below lets any number of words through.
  po::options_description hidden;
  hidden.add_options()("command", po::value<std::vector<std::string>>());
  po::options_description all;
  all.add(visible).add(admin).add(versus).add(hidden);
  po::positional_options_description positional;
  positional.add("command", -1);

  Invocation invocation;
  po::variables_map values;
  try {
    // Unknown options, such as --password or --no-such-flag, make boost throw po::error. That
    // becomes a failure here instead of escaping the function.
    po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), values);
  } catch (const po::error& error) {
    return fail(std::string("Argumen tidak dikenali: ") + error.what() + ". Lihat --help.");
  }

  po::options_description help_view;
  help_view.add(visible).add(admin).add(versus);
  // Built before the help check, so every successful result carries the help text, not only
  // --help.
  invocation.help_text = usage(help_view);
  if (values.count("help")) {
    invocation.command = Command::help;
    return invocation;
  }

  // A flag wins over its environment variable. nullopt means neither was given, and the field
  // keeps its default.
  auto setting = [&](const Option& option) -> std::optional<std::string> {
    if (values.count(option.flag)) return values[option.flag].as<std::string>();
    return env(option.env);
  };

  const char* const versus_flags[] = {"title", "subject-id", "topic-id", "total-questions",
                                      "question-time-limit-sec"};
  auto words = values.count("command") ? values["command"].as<std::vector<std::string>>()
                                       : std::vector<std::string>{};
  // Only the exact pair of words counts. "versus create x" falls through to the unknown-command
  // branch.
  bool versus_create = words == std::vector<std::string>{"versus", "create"};
  // Match flags outside versus create are refused, so "--title Kuis" on its own fails.
  for (const char* flag : versus_flags) {
    if (values.count(flag) && !versus_create)
      return fail(std::string("--") + flag + " hanya berlaku untuk versus create.");
  }
  if (versus_create) {
    if (!values.count("title") || !values.count("subject-id") || !values.count("total-questions") ||
        !values.count("question-time-limit-sec")) {
      return fail(
          "versus create memerlukan --title, --subject-id, --total-questions dan "
          "--question-time-limit-sec.");
    }
    // An absent flag gives an empty optional; only topic-id can be absent at this point. A present
    // flag must be 1-999999999, so "satu" fails.
    auto number = [&](const char* flag) -> Result<std::optional<std::int64_t>> {
      if (!values.count(flag)) return std::optional<std::int64_t>{};
      auto value = parse_int(values[flag].as<std::string>(), 1, 999999999,
                             (std::string("--") + flag).c_str());
      if (!value) return fail(value.error());
      return std::optional<std::int64_t>{*value};
    };
    auto subject = number("subject-id");
    auto topic = number("topic-id");
    auto questions = number("total-questions");
    auto seconds = number("question-time-limit-sec");
    // All four are parsed first, and the first failure in the order subject, topic, questions,
    // seconds is the one reported.
    for (const auto* parsed : {&subject, &topic, &questions, &seconds}) {
      if (!*parsed) return fail(parsed->error());
    }
    invocation.command = Command::versus_create;
    invocation.versus_title = values["title"].as<std::string>();
    invocation.versus_subject_id = *subject;
    invocation.versus_topic_id = *topic;
    invocation.versus_total_questions = *questions;
    invocation.versus_time_limit_sec = *seconds;
  } else if (words.size() == 3 && words[0] == "versus" && words[1] == "start") {
    invocation.command = Command::versus_start;
    invocation.versus_code = words[2];
  } else if (!words.empty()) {
    if (words != std::vector<std::string>{"admin", "create"}) {
      return fail("Perintah tidak dikenal. Lihat --help.");
    }
    if (!values.count("email") || !values.count("name")) {
      return fail("admin create memerlukan --email dan --name.");
    }
    invocation.command = Command::admin_create;
    invocation.admin_email = values["email"].as<std::string>();
    invocation.admin_name = values["name"].as<std::string>();
  } else if (values.count("email") || values.count("name")) {
    return fail("--email dan --name hanya berlaku untuk admin create.");
  }

  Settings& s = invocation.settings;
  // The environment is consulted only for options that were not given as flags.
  for (const Option& option : kOptions) {
    auto value = setting(option);
    if (!value) continue;
    std::string flag = option.flag;
    if (flag == "listen") {
      auto listen = parse_listen(*value);
      if (!listen) return fail(listen.error());
      s.listen_host = listen->first;
      s.listen_port = listen->second;
    } else if (flag == "data-dir") {
      s.data_dir = *value;
    } else if (flag == "database") {
      // A URL of another kind must not be mistaken for a file name.
      if (value->find("://") != std::string::npos && !storage::is_postgres_url(*value)) {
        return fail("Basis data \"" + value->substr(0, value->find("://")) +
                    "\" tidak didukung; berikan jalur berkas SQLite atau URL postgresql://.");
      }
      s.database = *value;
    } else if (flag == "database-pool") {
      auto pool = parse_int(*value, 1, 1000, "--database-pool");
      if (!pool) return fail(pool.error());
      s.database_pool = static_cast<std::size_t>(*pool);
    } else if (flag == "tls-cert") {
      s.tls_certificate = *value;
    } else if (flag == "tls-key") {
      s.tls_private_key = *value;
    } else if (flag == "token-secret-file") {
      s.token_secret_file = *value;
    } else if (flag == "media-dir") {
      s.media_dir = *value;
    } else if (flag == "time-zone") {
      if (!valid_time_zone(*value)) return fail("Zona waktu \"" + *value + "\" tidak dikenal.");
      s.time_zone = *value;
    } else if (flag == "google-client-id") {
      s.google.client_id = *value;
    } else if (flag == "google-client-secret") {
      s.google.client_secret = *value;
    } else if (flag == "google-token-endpoint") {
      s.google.token_endpoint = *value;
    } else if (flag == "google-jwks-url") {
      s.google.jwks_url = *value;
    } else if (flag == "drafting-workers") {
      auto workers = parse_int(*value, 0, 64, "--drafting-workers");
      if (!workers) return fail(workers.error());
      s.drafting.workers = static_cast<unsigned>(*workers);
    } else if (flag == "drafting-model-url") {
      s.drafting.model_url = *value;
    } else if (flag == "drafting-model-name") {
      s.drafting.model_name = *value;
    } else if (flag == "drafting-model-key-file") {
      // The file is read during parsing, so a missing or empty file fails startup with its path in
      // the message.
      auto key = read_key_file(*value);
      if (!key) return fail(key.error());
      s.drafting.model_key = std::move(*key);
    } else if (flag == "bcrypt-cost") {
      auto cost = parse_int(*value, 4, 31, "--bcrypt-cost");
      if (!cost) return fail(cost.error());
      s.bcrypt_cost = *cost;
    } else if (flag == "threads") {
      auto threads = parse_int(*value, 1, 256, "--threads");
      if (!threads) return fail(threads.error());
      s.threads = static_cast<unsigned>(*threads);
    } else if (flag == "max-connections") {
      auto connections = parse_int(*value, 1, 1000000, "--max-connections");
      if (!connections) return fail(connections.error());
      s.max_connections = static_cast<std::size_t>(*connections);
    } else if (flag == "trusted-proxies") {
      auto proxies = parse_addresses(*value);
      if (!proxies) return fail(proxies.error());
      s.trusted_proxies = std::move(*proxies);
    }
  }
  // Giving exactly one of the two fails. Giving neither means a local CA under the data folder.
  if (s.tls_certificate.empty() != s.tls_private_key.empty()) {
    return fail("--tls-cert dan --tls-key harus diberikan bersama.");
  }
  // Runs after the loop, so the values are checked whether they came from flags, the environment
  // or GoogleSettings' own defaults.
  for (const std::string* url : {&s.google.token_endpoint, &s.google.jwks_url}) {
    if (!acceptable_google_url(*url)) return fail("Alamat Google harus https (atau http pada loopback): " + *url);
  }
  if (s.drafting.model_key.empty()) {
    // The variable is used only when no key file supplied a key, so the file wins. Its value is
    // trimmed, so " dari-lingkungan " becomes "dari-lingkungan".
    if (auto key = env("LUMRA_DRAFTING_MODEL_KEY")) s.drafting.model_key = trimmed_key(*key);
  }
  // The material and the key travel to the model: only over TLS, or to this machine.
  if (!s.drafting.model_url.empty() && !acceptable_google_url(s.drafting.model_url)) {
    return fail("Alamat model bahasa harus https (atau http pada loopback).");
  }
  // Only when neither flag nor variable set it. This has to happen before resolve_defaults, which
  // builds paths inside it.
  if (s.data_dir.empty()) s.data_dir = default_data_dir(env);
  s.resolve_defaults();
  return invocation;
}

}  // namespace lumra::service
