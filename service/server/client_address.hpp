// Who sent a request. Behind a load balancer every connection comes from the balancer, and
// per-address limits would then treat all learners as one; the balancers named in the
// settings are trusted to say who their client was (X-Forwarded-For), nobody else is.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace lumra::service::server {

class ClientAddress {
 public:
  explicit ClientAddress(std::vector<boost::asio::ip::address> trusted_proxies = {})
      : trusted_(std::move(trusted_proxies)) {}

  // The connection's peer, unless it is a trusted proxy: then the nearest address in
  // X-Forwarded-For that is not one of them (an entry that is not an address ends the walk).
  std::string resolve(const boost::asio::ip::address& peer, std::string_view forwarded_for) const;

 private:
  bool trusted(const boost::asio::ip::address& address) const;

  std::vector<boost::asio::ip::address> trusted_;
};

}  // namespace lumra::service::server
