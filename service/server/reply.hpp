// What a handler answers: the service's JSON envelope (`success`, `data`, `message`)
// plus the status and any extra headers. Refusals put a machine-readable `code` in `data`.
// Files (the media) are the one exception: they go out as they are, with their own type.
#pragma once

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumra::service::server {

struct SharedBody;

struct Reply {
  unsigned status = 200;
  bool success = true;
  boost::json::value data;  // null when there is no payload
  std::string message;
  std::vector<std::pair<std::string, std::string>> headers;
  // Set for a file: its bytes and type replace the envelope.
  std::optional<std::string> file_body;
  std::string file_type;
  // Set for a body built once and shared by many answers; sent as it is, or in its gzip form
  // to a client that accepts it.
  std::shared_ptr<const SharedBody> shared_body;

  static Reply ok(boost::json::value data, std::string message = {}, unsigned status = 200) {
    Reply reply;
    reply.status = status;
    reply.data = std::move(data);
    reply.message = std::move(message);
    return reply;
  }

  static Reply refuse(unsigned status, std::string code, std::string message) {
    Reply reply;
    reply.status = status;
    reply.success = false;
    reply.data = boost::json::object{{"code", std::move(code)}};
    reply.message = std::move(message);
    return reply;
  }

  static Reply file(std::string bytes, std::string content_type) {
    Reply reply;
    reply.file_body = std::move(bytes);
    reply.file_type = std::move(content_type);
    return reply;
  }

  static Reply shared(std::shared_ptr<const SharedBody> body) {
    Reply reply;
    reply.shared_body = std::move(body);
    return reply;
  }

  Reply& with_header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }

  std::string body() const {
    boost::json::object envelope{{"success", success}, {"data", data}, {"message", message}};
    return boost::json::serialize(envelope);
  }
};

// Refusals every area shares, so the same situation always reads the same.
namespace refusals {
Reply not_found();
Reply method_not_allowed(const std::string& allowed);
Reply invalid_json();
Reply body_too_large();
Reply unauthenticated();
Reply pending_deletion();
Reply forbidden();
Reply invalid_input(std::string message);
Reply internal_error();
// Storage could not be reached for now (locked, full); the client may try again shortly.
Reply unavailable();
}  // namespace refusals

}  // namespace lumra::service::server
