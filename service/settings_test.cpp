/*
 * Exercises parse_invocation through a helper that adds the program name and serves the
 * environment from a map, so no test reads the real process environment. HOME gets a fixed value
 * unless a test supplies one, which makes the derived data paths predictable. The cases cover
 * defaults, the flag-over-environment-over-default order, drafting key sources, refused values,
 * database kinds, proxy lists, loopback Google endpoints, the subcommands and the help text.
 */
#include "service/settings.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace lumra::service {
namespace {


// boost's command_line_parser skips argv[0], so without the inserted program name the first real
// argument would be lost.
Result<Invocation> parse(std::vector<const char*> args, std::map<std::string, std::string> env = {}) {
  args.insert(args.begin(), "lumra-service");
  if (!env.count("HOME")) env["HOME"] = "/home/ani";
  return parse_invocation(static_cast<int>(args.size()), args.data(),
                          [env](const std::string& name) -> std::optional<std::string> {
                            auto found = env.find(name);
                            if (found == env.end()) return std::nullopt;
                            return found->second;
                          });
}

// threads is at least 1 because resolve_defaults replaces the 0 default with the core count.
TEST(Settings, DefaultsNeedNothingConfigured) {
  auto parsed = parse({});
  ASSERT_TRUE(parsed) << parsed.error();
  const Settings& s = parsed->settings;
  EXPECT_EQ(parsed->command, Command::serve);
  EXPECT_EQ(s.listen_host, "127.0.0.1");
  EXPECT_EQ(s.listen_port, 8443);
  EXPECT_EQ(s.data_dir, "/home/ani/.local/share/lumra-service");
  EXPECT_EQ(s.database, "/home/ani/.local/share/lumra-service/lumra.db");
  EXPECT_EQ(s.token_secret_file, "/home/ani/.local/share/lumra-service/token-secret");
  EXPECT_TRUE(s.tls_certificate.empty());
  EXPECT_EQ(s.time_zone, "Asia/Jakarta");
  EXPECT_EQ(s.media_dir, default_media_dir());
  EXPECT_FALSE(s.media_dir.empty());
  EXPECT_FALSE(s.google.enabled());
  EXPECT_EQ(s.bcrypt_cost, 12);
  EXPECT_GE(s.threads, 1u);
}

TEST(Settings, DraftingUsesTheBuiltInDrafterUnlessAModelIsNamed) {
  auto plain = parse({});
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->settings.drafting.workers, 1u);
  EXPECT_TRUE(plain->settings.drafting.model_url.empty());

  // The process id in the folder name keeps concurrent test runs from sharing a key file.
  auto folder = std::filesystem::temp_directory_path() / ("lumra-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto key_file = (folder / "kunci").string();
  {
    std::ofstream out(key_file);
    // Leading spaces and a trailing newline check that the key read from the file is trimmed.
    out << "  sk-rahasia-123\n";
  }
  auto model = parse({"--drafting-model-url", "https://model.example/v1/chat/completions", "--drafting-model-key-file",
                      key_file.c_str(), "--drafting-workers", "0"},
                     {{"LUMRA_DRAFTING_MODEL_NAME", "penyusun"}, {"LUMRA_DRAFTING_MODEL_KEY", "dari-lingkungan"}});
  ASSERT_TRUE(model) << model.error();
  EXPECT_EQ(model->settings.drafting.model_key, "sk-rahasia-123");  // the file wins over the environment
  EXPECT_EQ(model->settings.drafting.model_name, "penyusun");
  EXPECT_EQ(model->settings.drafting.workers, 0u);

  // Loopback http is accepted, and with no key file the environment key is used after trimming.
  auto from_env = parse({"--drafting-model-url", "http://127.0.0.1:8000/v1/chat/completions"},
                        {{"LUMRA_DRAFTING_MODEL_KEY", " dari-lingkungan "}});
  ASSERT_TRUE(from_env) << from_env.error();
  EXPECT_EQ(from_env->settings.drafting.model_key, "dari-lingkungan");

  // The material would travel in the clear to another machine.
  EXPECT_FALSE(parse({"--drafting-model-url", "http://model.example/v1/chat/completions"}));
  // A missing key file fails, and the message names the file.
  auto missing = parse({"--drafting-model-key-file", (folder / "tidak-ada").string().c_str()});
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("tidak-ada"), std::string::npos);
  // 65 is one above the 0-64 range allowed for drafting workers.
  EXPECT_FALSE(parse({"--drafting-workers", "65"}));
  std::filesystem::remove_all(folder);
}

TEST(Settings, FlagsWinOverEnvironmentWhichWinsOverDefaults) {
  // The flags beat LUMRA_LISTEN and LUMRA_BCRYPT_COST. The other variables beat the defaults, and
  // the database path is derived from the data folder taken from the environment.
  auto parsed = parse({"--listen", "0.0.0.0:9000", "--bcrypt-cost", "10"},
                      {{"LUMRA_LISTEN", "127.0.0.1:7000"},
                       {"LUMRA_BCRYPT_COST", "8"},
                       {"LUMRA_DATA_DIR", "/srv/lumra"},
                       {"LUMRA_GOOGLE_CLIENT_ID", "abc.apps.googleusercontent.com"},
                       {"LUMRA_TIME_ZONE", "Asia/Makassar"},
                       {"LUMRA_MEDIA_DIR", "/srv/lumra-media"}});
  ASSERT_TRUE(parsed) << parsed.error();
  const Settings& s = parsed->settings;
  EXPECT_EQ(s.listen_host, "0.0.0.0");
  EXPECT_EQ(s.listen_port, 9000);
  EXPECT_EQ(s.bcrypt_cost, 10);
  EXPECT_EQ(s.data_dir, "/srv/lumra");
  EXPECT_EQ(s.database, "/srv/lumra/lumra.db");
  EXPECT_TRUE(s.google.enabled());
  EXPECT_EQ(s.time_zone, "Asia/Makassar");
  EXPECT_EQ(s.media_dir, "/srv/lumra-media");
  // A flag beats the environment for the media folder too.
  auto flagged = parse({"--media-dir", "/opt/gambar"}, {{"LUMRA_MEDIA_DIR", "/srv/lumra-media"}});
  ASSERT_TRUE(flagged);
  EXPECT_EQ(flagged->settings.media_dir, "/opt/gambar");
}

TEST(Settings, XdgDataHomeNamesTheDefaultFolder) {
  auto parsed = parse({}, {{"XDG_DATA_HOME", "/data/xdg"}});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->settings.data_dir, "/data/xdg/lumra-service");
}

TEST(Settings, BadValuesAreRefusedWithAReason) {
  // Each case must fail with a non-empty reason. Among them are a missing colon, port 70000, a
  // "12x" suffix, an unknown or escaping zone, a certificate without a key, non-loopback http, a
  // mysql scheme and a pool of 0. The rest are an unknown flag, an unknown or incomplete admin
  // command, admin flags alone, a host name as proxy, a versus create lacking its time limit, a
  // non-numeric id, versus start without a code and a match flag outside versus create.
  const std::vector<std::vector<const char*>> cases = {
      {"--listen", "8443"},
      {"--listen", "127.0.0.1:70000"},
      {"--listen", "127.0.0.1:abc"},
      {"--bcrypt-cost", "3"},
      {"--bcrypt-cost", "12x"},
      {"--time-zone", "Mars/Olympus"},
      {"--time-zone", "../../etc/passwd"},
      {"--tls-cert", "/only/the/cert.pem"},
      {"--google-token-endpoint", "http://evil.example.com/token"},
      {"--database", "mysql://lumra@db/lumra"},
      {"--database-pool", "0"},
      {"--no-such-flag"},
      {"admin", "delete"},
      {"admin", "create", "--email", "a@b.co"},
      {"--email", "a@b.co"},
      {"--trusted-proxies", "10.0.0.1, lb.internal"},
      {"versus", "create", "--title", "Kuis", "--subject-id", "1", "--total-questions", "3"},
      {"versus", "create", "--title", "Kuis", "--subject-id", "satu", "--total-questions", "3",
       "--question-time-limit-sec", "20"},
      {"versus", "start"},
      {"--title", "Kuis"},
  };
  for (const auto& args : cases) {
    auto parsed = parse(args);
    // Printing the first argument identifies which case wrongly succeeded.
    EXPECT_FALSE(parsed) << args.front();
    if (!parsed) {
      EXPECT_FALSE(parsed.error().empty());
    }
  }
}

TEST(Settings, TheDatabaseIsAFileOrAPostgresqlUrl) {
  // Dereferenced without a check, since this call is expected to succeed.
  EXPECT_EQ(parse({"--data-dir", "/srv/lumra"})->settings.database, "/srv/lumra/lumra.db");
  auto parsed = parse({"--database", "postgresql:///lumra?host=/run/pg", "--database-pool", "4"});
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->settings.database, "postgresql:///lumra?host=/run/pg");
  EXPECT_EQ(parsed->settings.database_pool, 4u);
}

TEST(Settings, TrustedProxiesAreAListOfAddresses) {
  EXPECT_TRUE(parse({})->settings.trusted_proxies.empty());
  // Spaces around items, the IPv6 loopback and an empty item between commas; the empty item is
  // skipped.
  auto parsed = parse({}, {{"LUMRA_TRUSTED_PROXIES", "10.0.0.1, ::1,,192.168.1.20 "}});
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->settings.trusted_proxies,
            (std::vector<std::string>{"10.0.0.1", "::1", "192.168.1.20"}));
}

TEST(Settings, GoogleStandInOnLoopbackIsAccepted) {
  auto parsed = parse({"--google-token-endpoint", "http://127.0.0.1:9999/token", "--google-jwks-url",
                       "https://www.googleapis.com/oauth2/v3/certs"});
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->settings.google.token_endpoint, "http://127.0.0.1:9999/token");
}

TEST(Settings, AdminCreateTakesEmailAndNameButNoPassword) {
  auto parsed = parse({"admin", "create", "--email", "admin@lumra.id", "--name", "Admin"});
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->command, Command::admin_create);
  EXPECT_EQ(parsed->admin_email, "admin@lumra.id");
  EXPECT_EQ(parsed->admin_name, "Admin");
  // There is no --password option, so the parser rejects it outright.
  EXPECT_FALSE(parse({"admin", "create", "--email", "a@b.co", "--name", "A", "--password", "x"}));
}

TEST(Settings, VersusCreateAndStartTakeTheMatchFromTheCommandLine) {
  auto created =
      parse({"versus", "create", "--title", "Kuis Pagi", "--subject-id", "4", "--topic-id", "12",
             "--total-questions", "10", "--question-time-limit-sec", "20"});
  ASSERT_TRUE(created) << created.error();
  EXPECT_EQ(created->command, Command::versus_create);
  EXPECT_EQ(created->versus_title, "Kuis Pagi");
  EXPECT_EQ(created->versus_subject_id, 4);
  EXPECT_EQ(created->versus_topic_id, 12);
  EXPECT_EQ(created->versus_total_questions, 10);
  EXPECT_EQ(created->versus_time_limit_sec, 20);
  auto started = parse({"versus", "start", "VS-123456"});
  ASSERT_TRUE(started) << started.error();
  EXPECT_EQ(started->command, Command::versus_start);
  EXPECT_EQ(started->versus_code, "VS-123456");
}

TEST(Settings, HelpDocumentsEverySettingWithItsVariable) {
  auto parsed = parse({"--help"});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->command, Command::help);
  // Both the flag spellings and the environment variable names must appear, along with the
  // subcommand lines from the usage text.
  for (const char* text :
       {"--listen", "LUMRA_LISTEN", "--data-dir", "--database", "--tls-cert", "--tls-key",
        "--token-secret-file", "--time-zone", "--google-client-id", "LUMRA_GOOGLE_JWKS_URL",
        "--bcrypt-cost", "--media-dir", "LUMRA_MEDIA_DIR", "admin create", "versus create",
        "versus start", "--question-time-limit-sec"}) {
    EXPECT_NE(parsed->help_text.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace lumra::service
