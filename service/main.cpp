// lumra-service: runs the Lumra REST service, creates an administrator, or sets up and starts
// a versus match.
#include <termios.h>
#include <unistd.h>

#include <boost/asio/signal_set.hpp>

#include <iostream>
#include <string>

#include "service/admin_command.hpp"
#include "service/app.hpp"
#include "service/refusal.hpp"
#include "service/settings.hpp"

namespace {

using namespace lumra::service;

// One line from standard input, without echo when it is a terminal.
std::string read_password() {
  bool terminal = ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::cerr << "Kata sandi: " << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
  }
  return password;
}

int fatal(const std::string& message) {
  std::cerr << "lumra-service: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  auto invocation = parse_invocation(argc, argv, process_environment());
  if (!invocation) return fatal(invocation.error());
  if (invocation->command == Command::help) {
    std::cout << invocation->help_text;
    return 0;
  }

  SystemClock clock;
  auto app = App::open(invocation->settings, clock, std::cerr, std::cout);
  if (!app) return fatal(app.error());

  if (invocation->command == Command::admin_create) {
    auto created = lumra::service::create_administrator((*app)->services(), invocation->admin_email,
                                                                  invocation->admin_name, read_password());
    if (!created) return fatal(created.error());
    std::cout << *created << "\n";
    return 0;
  }

  // A host without a screen sets up and starts matches here; the running service's clock
  // (on this database) takes them on from there.
  if (invocation->command == Command::versus_create ||
      invocation->command == Command::versus_start) {
    auto& matches = (*app)->services().versus;
    try {
      if (invocation->command == Command::versus_create) {
        versus::NewMatch match{invocation->versus_title, invocation->versus_subject_id,
                               invocation->versus_topic_id, invocation->versus_total_questions,
                               invocation->versus_time_limit_sec};
        std::cout << matches.create(match, std::nullopt) << "\n";
      } else {
        matches.start(versus::normalise_code(invocation->versus_code));
        std::cout << "Pertandingan dimulai.\n";
      }
    } catch (const lumra::service::Refusal& refusal) {
      return fatal(refusal.what());
    }
    return 0;
  }

  auto bound = (*app)->start();
  if (!bound) return fatal(bound.error());
  std::cout << "Mendengarkan di https://" << bound->address().to_string() << ":" << bound->port() << std::endl;

  // Signals are waited for on a thread of our own, so stopping never races the server's threads.
  boost::asio::io_context signals_io;
  boost::asio::signal_set signals(signals_io, SIGINT, SIGTERM);
  signals.async_wait([&](const boost::system::error_code&, int) {
    (*app)->log().note("berhenti: menyelesaikan permintaan yang sedang berjalan");
    (*app)->stop();
  });
  std::thread signal_thread([&] { signals_io.run(); });
  (*app)->wait();
  signals_io.stop();
  signal_thread.join();
  return 0;
}
