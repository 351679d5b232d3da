// The parts every endpoint area draws on, built once at start and shared by all threads.
#pragma once

#include "service/account/deletion.hpp"
#include "service/auth/access_tokens.hpp"
#include "service/auth/google_sign_in.hpp"
#include "service/auth/passwords.hpp"
#include "service/auth/rate_limiter.hpp"
#include "service/auth/sessions.hpp"
#include "service/auth/sign_in_throttle.hpp"
#include "service/clock.hpp"
#include "service/collections/collections.hpp"
#include "service/collections/offers.hpp"
#include "service/drafting/jobs.hpp"
#include "service/drafting/worker_pool.hpp"
#include "service/learning/learning.hpp"
#include "service/media/media_library.hpp"
#include "service/settings.hpp"
#include "service/storage/database.hpp"
#include "service/storage/user_repository.hpp"
#include "service/versus/matches.hpp"

namespace lumra::service::api {

// Registrations (each a bcrypt hash) accepted per address within the window.
inline constexpr std::size_t kRegistrationsPerAddress = 20;
inline constexpr std::chrono::hours kRegistrationWindow{1};

struct Services {
  Services(const Settings& settings, const Clock& clock, storage::Database& database,
           std::string token_secret)
      : settings(settings),
        clock(clock),
        database(database),
        users(database),
        passwords(settings.bcrypt_cost),
        access_tokens(std::move(token_secret), clock),
        sessions(database, access_tokens, clock),
        sign_in_throttle(database, clock),
        registrations_per_address(database, "registrations", kRegistrationsPerAddress, kRegistrationWindow, clock),
        google(settings.google, clock),
        deletion(users, clock) {}

  const Settings& settings;
  const Clock& clock;
  storage::Database& database;
  storage::UserRepository users;
  auth::PasswordHasher passwords;
  auth::AccessTokens access_tokens;
  auth::Sessions sessions;
  auth::SignInThrottle sign_in_throttle;
  auth::RateLimiter registrations_per_address;
  auth::GoogleSignIn google;
  account::AccountDeletion deletion;
  learning::Learning learning{database, clock, settings.time_zone};
  // Indexed once at start: images generated later are seen after a restart.
  media::MediaLibrary media{settings.media_dir};
  collections::Collections collections{database};
  collections::Offers offers{database, clock, collections};
  drafting::DraftingJobs drafting_jobs{database, clock};
  drafting::JobSignal drafting_queued;  // wakes this instance's drafting workers
  versus::Matches versus{database, clock};
};

}  // namespace lumra::service::api
