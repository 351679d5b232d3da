#include "service/server/client_address.hpp"

#include <algorithm>

namespace lumra::service::server {

namespace {
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// IPv4-mapped IPv6 peers (a dual-stack listener) compare as the IPv4 address they carry.
boost::asio::ip::address plain(const boost::asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
  }
  return address;
}
}  // namespace

bool ClientAddress::trusted(const boost::asio::ip::address& address) const {
  return std::find(trusted_.begin(), trusted_.end(), plain(address)) != trusted_.end();
}

std::string ClientAddress::resolve(const boost::asio::ip::address& peer,
                                   std::string_view forwarded_for) const {
  boost::asio::ip::address client = plain(peer);
  // Each proxy appends the address it received the request from, so the list is read from
  // its end; whatever lies beyond the first untrusted hop was written by the client itself.
  while (trusted(client) && !forwarded_for.empty()) {
    auto comma = forwarded_for.rfind(',');
    std::string_view hop =
        trim(comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1));
    forwarded_for =
        comma == std::string_view::npos ? std::string_view{} : forwarded_for.substr(0, comma);
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(std::string(hop), ec);
    if (ec) break;
    client = plain(address);
  }
  return client.to_string();
}

}  // namespace lumra::service::server
