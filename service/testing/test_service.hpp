// The real service, running in this process on a free loopback port with a fresh data
// folder, a manual clock and a captured log; tests talk HTTPS to it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "service/app.hpp"
#include "service/testing/https_client.hpp"
#include "service/testing/manual_clock.hpp"
#include "service/testing/postgres_test_database.hpp"

namespace lumra::service::testing {

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An ostream whose contents can be read while server threads are still writing to it.
class CapturedLog : public std::ostream {
 public:
  CapturedLog() : std::ostream(&buffer_) {}
  std::string text() const { return buffer_.text(); }

 private:
  class LockedBuffer : public std::streambuf {
   public:
    std::string text() const {
      std::lock_guard lock(mutex_);
      return text_;
    }

   protected:
    int_type overflow(int_type c) override {
      if (c != traits_type::eof()) {
        std::lock_guard lock(mutex_);
        text_ += static_cast<char>(c);
      }
      return c;
    }
    std::streamsize xsputn(const char* data, std::streamsize count) override {
      std::lock_guard lock(mutex_);
      text_.append(data, static_cast<std::size_t>(count));
      return count;
    }

   private:
    mutable std::mutex mutex_;
    std::string text_;
  };
  LockedBuffer buffer_;
};

// What one installation keeps across restarts of its service: the data folder and, on
// PostgreSQL, the database. Services given the same installation see each other's data.
class Installation {
 public:
  Installation();
  void apply(Settings& settings) const;
  const std::filesystem::path& data_dir() const { return data_dir_; }

 private:
  TempDir folder_;
  std::filesystem::path data_dir_;
  std::shared_ptr<PostgresTestDatabase> postgres_;
};

// The service of a test runs on SQLite in its data folder, or, when the suite is run for the
// PostgreSQL backend, on a fresh database of the run's PostgreSQL server.
class TestService {
 public:
  // `adjust` may change the settings before the service opens; `before_start` may add
  // routes before it listens.
  explicit TestService(const std::function<void(Settings&)>& adjust = {},
                       const std::function<void(App&)>& before_start = {});
  ~TestService();

  HttpsClient client() const { return HttpsClient(base_url_, ca_file()); }
  const std::string& base_url() const { return base_url_; }
  std::string ca_file() const { return (settings_.data_dir / "tls" / "ca.pem").string(); }
  const std::filesystem::path& data_dir() const { return data_.path(); }
  ManualClock& clock() { return clock_; }
  App& app() { return *app_; }
  api::Services& services() { return app_->services(); }
  std::string log_text();
  // Stops the server gracefully (waiting for in-flight requests); the destructor also does.
  void stop();
  const Settings& settings() const { return settings_; }

  // Registers an account and signs it in; returns the login answer.
  HttpResult register_and_login(const std::string& email, const std::string& password = "rahasia123",
                                const std::string& name = "Budi Santoso");

 private:
  TempDir data_;
  std::unique_ptr<PostgresTestDatabase> postgres_;
  ManualClock clock_;
  Settings settings_;
  CapturedLog log_;
  std::ostringstream console_;
  std::unique_ptr<App> app_;
  std::string base_url_;
};

std::string access_token_of(const HttpResult& login);
std::string json_body(const boost::json::object& object);

}  // namespace lumra::service::testing
