/*
 * Opens the attempt's listening socket on IPv4 loopback with a port the kernel picks, then reads
 * that port back so the redirect address can name it.
 */
#include "signin/loopback_socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace lumra::oauth {

Result<platform::UniqueFd> bind_loopback_listener() {
  platform::UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port zero asks the kernel for any free port; listener_port reports which one was chosen.
  address.sin_port = 0;
  // If socket failed, the validity test short-circuits, so neither bind nor listen is tried on an
  // invalid descriptor.
  if (!fd.valid() || ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd.get(), kListenBacklog) != 0) {
    return fail("Port masuk Google belum dapat dibuka.");
  }
  return fd;
}

Result<std::uint16_t> listener_port(const platform::UniqueFd& listener) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  // The family check keeps sin_port from being read out of an address of another kind.
  if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      address.sin_family != AF_INET) {
    return fail("Port masuk Google belum dapat dibaca.");
  }
  return static_cast<std::uint16_t>(ntohs(address.sin_port));
}

}  // namespace lumra::oauth
