// The server side of TLS: TLS 1.2 or newer, the certificate chain and key from files.
#pragma once

#include <boost/asio/ssl/context.hpp>

#include <filesystem>
#include <memory>

#include "platform/core/result.hpp"

namespace lumra::service::server {

Result<std::shared_ptr<boost::asio::ssl::context>> make_tls_context(const std::filesystem::path& certificate_chain,
                                                                     const std::filesystem::path& private_key);

}  // namespace lumra::service::server
