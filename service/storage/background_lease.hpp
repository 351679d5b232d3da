// Background work that must run once across all instances of the service (the hourly sweep):
// a named lease in the database that one holder has until it runs out.
#pragma once

#include <chrono>
#include <string>

#include "service/storage/database.hpp"

namespace lumra::service::storage {

class BackgroundLease {
 public:
  // `holder` names this instance; it must differ between instances (a random id per process).
  BackgroundLease(Database& database, std::string name, std::string holder)
      : db_(database), name_(std::move(name)), holder_(std::move(holder)) {}

  // Takes (or keeps) the lease for `length` from `now_s` when nobody else holds it now.
  bool claim(std::int64_t now_s, std::chrono::seconds length);

 private:
  Database& db_;
  std::string name_;
  std::string holder_;
};

}  // namespace lumra::service::storage
