// The whole service assembled: data folder, storage, secrets, endpoint areas, TLS and the
// network server. main() drives it; tests run it in-process with a clock of their own.
#pragma once

#include <atomic>
#include <memory>
#include <ostream>

#include "platform/core/result.hpp"
#include "service/api/services.hpp"
#include "service/clock.hpp"
#include "service/drafting/drafter.hpp"
#include "service/drafting/worker_pool.hpp"
#include "service/hourly_sweep.hpp"
#include "service/server/access_log.hpp"
#include "service/server/http_server.hpp"
#include "service/server/router.hpp"
#include "service/settings.hpp"
#include "service/storage/database.hpp"
#include "service/versus/match_clock.hpp"

namespace lumra::service {

class App {
 public:
  // Prepares the data folder, the database (migrated) and the token secret; nothing listens yet.
  static Result<std::unique_ptr<App>> open(const Settings& settings, const Clock& clock, std::ostream& log,
                                           std::ostream& console);
  ~App();

  // Loads or creates the TLS certificate, binds, and starts serving. Returns the bound address.
  Result<server::tcp::endpoint> start();
  void stop();  // graceful; safe from any thread and from a signal handler's callback
  void wait();

  server::Router& router() { return *router_; }
  api::Services& services() { return *services_; }
  server::AccessLog& log() { return log_; }

 private:
  App(const Settings& settings, const Clock& clock, std::ostream& log, std::ostream& console);
  void start_drafting();

  Settings settings_;
  const Clock& clock_;
  server::AccessLog log_;
  std::ostream& console_;
  std::unique_ptr<storage::Database> database_;
  std::unique_ptr<api::Services> services_;
  std::unique_ptr<server::Router> router_;
  std::shared_ptr<boost::asio::ssl::context> tls_;
  std::unique_ptr<server::HttpServer> server_;
  std::unique_ptr<HourlySweep> sweep_;
  std::unique_ptr<drafting::Drafter> drafter_;
  std::unique_ptr<drafting::WorkerPool> drafting_workers_;
  std::unique_ptr<versus::MatchClock> versus_clock_;  // moves live matches on
  std::string instance_id_;  // tells this process apart from other instances on the database
  std::atomic<bool> stopping_{false};
};

}  // namespace lumra::service
