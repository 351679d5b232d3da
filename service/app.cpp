/*
 * Brings the service up in two stages. open makes the owner-only data folder, opens the database
 * and applies migrations and seed content while holding it exclusively. It then loads or creates
 * the token secret and builds the services and a router carrying all routes, reporting any failure
 * as a sentence rather than an exception. start sets up TLS, binds the HTTP server, and starts the
 * hourly sweep, the drafting workers and the versus match clock. stop and wait shut these down,
 * and the destructor calls both.
 */
#include "service/app.hpp"

#include <sys/stat.h>

#include "service/api/routes.hpp"
#include "service/auth/crypto.hpp"
#include "service/auth/secret_file.hpp"
#include "service/drafting/builtin_drafter.hpp"
#include "service/drafting/model_drafter.hpp"
#include "service/learning/seed_loader.hpp"
#include "service/server/local_ca.hpp"
#include "service/server/tls_context.hpp"
#include "service/storage/migrations.hpp"
#include "service/storage/open_database.hpp"

namespace lumra::service {

// The random instance id, 16 bytes written as 32 hex characters, is handed to the sweep and the
// drafting workers.
App::App(const Settings& settings, const Clock& clock, std::ostream& log, std::ostream& console)
    : settings_(settings), clock_(clock), log_(log), console_(console), instance_id_(crypto::hex(crypto::random_bytes(16))) {}

// Stops and then joins, so an App dropped without an explicit stop still ends its threads.
App::~App() {
  stop();
  wait();
}

Result<std::unique_ptr<App>> App::open(const Settings& settings, const Clock& clock, std::ostream& log,
                                       std::ostream& console) {
  std::unique_ptr<App> app(new App(settings, clock, log, console));
  const Settings& s = app->settings_;

  std::error_code ec;
  // The error-code overload doesn't throw, and a folder that already exists isn't an error.
  std::filesystem::create_directories(s.data_dir, ec);
  if (ec) return fail("Folder data " + s.data_dir.string() + " tidak dapat dibuat.");
  // Owner-only, also when the folder was there before (made by hand, or by an older version).
  ::chmod(s.data_dir.c_str(), 0700);

  try {
    app->database_ = storage::open_database(s.database, {s.database_pool});
  } catch (const storage::Error& error) {
    return fail("Basis data " + storage::printable_location(s.database) + " tidak dapat dibuka: " + error.what());
  }
  // Schema and seed content (subjects, topics, cards) are brought up to date at start,
  // idempotently; instances starting together on one database take turns.
  std::string failure;
  try {
    // Errors inside the held section are turned into text because the lambda returns nothing. A
    // failed migration returns early, so seed loading is skipped.
    app->database_->exclusively([&] {
      try {
        storage::apply_migrations(*app->database_, storage::embedded_migrations(), clock);
      } catch (const storage::Error& error) {
        failure = "Basis data " + storage::printable_location(s.database) + " tidak dapat dibuka: " + error.what();
        return;
      }
      try {
        learning::load_seed(*app->database_, learning::embedded_seed(), clock);
      } catch (const storage::Error& error) {
        failure = std::string("Konten awal tidak dapat dimuat: ") + error.what();
      }
    });
  } catch (const storage::Error& error) {
    // Catches storage errors thrown by exclusively itself, outside both steps.
    failure = "Basis data " + storage::printable_location(s.database) + " tidak dapat dibuka: " + error.what();
  }
  if (!failure.empty()) return fail(failure);

  // The secret is read from or written to the configured file, and its error text is passed on
  // unchanged.
  auto secret = auth::load_or_create_secret(s.token_secret_file);
  if (!secret) return fail(secret.error());

  // Building the services reads the time-zone database; a damaged zone file must end start-up
  // with a sentence, not an uncaught exception.
  try {
    app->services_ = std::make_unique<api::Services>(app->settings_, clock, *app->database_, std::move(*secret));
  } catch (const std::exception& error) {
    return fail(std::string("Layanan tidak dapat disiapkan: ") + error.what());
  }
  // The authenticator is built from the services, so the router can only be made after them.
  app->router_ = std::make_unique<server::Router>(api::make_authenticator(*app->services_));
  app->router_->on_error([log = &app->log_](const std::string& what) { log->note("galat: " + what); });
  api::add_all_routes(*app->router_, *app->services_);
  return app;
}

Result<server::tcp::endpoint> App::start() {
  std::filesystem::path certificate = settings_.tls_certificate;
  std::filesystem::path key = settings_.tls_private_key;
  if (certificate.empty()) {
    // With no certificate configured, a local CA and a certificate are made under the data
    // folder's tls directory, and the CA's path is printed to the console.
    auto files = server::ensure_local_certificates(settings_.data_dir / "tls");
    if (!files) return fail(files.error());
    certificate = files->certificate_chain;
    key = files->private_key;
    console_ << "CA lokal (untuk dipasang pada build klien): " << files->ca_certificate.string() << "\n";
  }
  auto tls = server::make_tls_context(certificate, key);
  if (!tls) return fail(tls.error());
  tls_ = *tls;

  server::ServerOptions options{settings_.threads, {}, settings_.max_connections};
  for (const auto& proxy : settings_.trusted_proxies) {
    options.trusted_proxies.push_back(boost::asio::ip::make_address(proxy));  // checked when read
  }
  server_ = std::make_unique<server::HttpServer>(*router_, *tls_, log_, std::move(options));
  auto bound = server_->listen(settings_.listen_host, settings_.listen_port);
  if (!bound) return fail(bound.error());
  // Background work starts only after the bind succeeds, so a failed bind leaves no sweep,
  // drafting workers or match clock running.
  sweep_ = std::make_unique<HourlySweep>(*database_, *services_, clock_, instance_id_,
                                         [this](const std::string& what) { log_.note(what); });
  sweep_->start();
  start_drafting();
  // The match clock moves matches on by itself, which is the behaviour the timer test waits for.
  versus_clock_ = std::make_unique<versus::MatchClock>(
      services_->versus, [this](const std::string& what) { log_.note(what); });
  versus_clock_->start();
  server_->run();
  return *bound;
}

// The drafting workers run beside the network threads, on threads of their own.
void App::start_drafting() {
  drafter_ = std::make_unique<drafting::BuiltinDrafter>();
  // When a model URL is set, the model drafter is built around the builtin one, which it is
  // handed.
  if (!settings_.drafting.model_url.empty()) {
    drafter_ = std::make_unique<drafting::ModelDrafter>(
        drafting::ModelEndpoint{settings_.drafting.model_url, settings_.drafting.model_name,
                                settings_.drafting.model_key},
        std::move(drafter_));
  }
  drafting::WorkerOptions options;
  options.workers = settings_.drafting.workers;
  options.instance_id = instance_id_;
  drafting_workers_ = std::make_unique<drafting::WorkerPool>(
      services_->drafting_jobs, services_->drafting_queued, *drafter_, options,
      [log = &log_](const std::string& line) { log->note(line); });
  drafting_workers_->start();
}

void App::stop() {
  // Drafting workers are stopped on every call, before the guard. stopping_ then lets the rest run
  // only once, and only when a server was made.
  if (drafting_workers_) drafting_workers_->stop();
  if (!server_ || stopping_.exchange(true)) return;
  if (sweep_) sweep_->stop();
  // The sweep and the match clock stop before the server shuts down.
  if (versus_clock_) versus_clock_->stop();
  server_->shutdown();
}

void App::wait() {
  // Joins the server's threads; there is nothing to wait on if start never made a server.
  if (server_) server_->join();
}

}  // namespace lumra::service
