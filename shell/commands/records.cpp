#include "shell/commands/records.hpp"

#include <boost/json.hpp>

#include <array>
#include <string>

namespace lumra::shell {

namespace json = boost::json;

namespace {
struct ByteTexts {
  std::array<std::string, 256> text;
  ByteTexts() {
    for (int i = 0; i < 256; ++i) text[std::size_t(i)] = std::to_string(i);
  }
};
}  // namespace

std::string serialize(const network::ApiResponse& response) {
  static const ByteTexts bytes;
  std::string out;
  out.reserve(64 + response.headers.size() * 48 + response.body.size() * 4);
  out += "{\"status\":";
  out += std::to_string(response.status);
  out += ",\"headers\":{";
  bool first = true;
  for (const auto& [name, value] : response.headers) {
    if (!first) out += ',';
    first = false;
    out += json::serialize(json::string_view(name));
    out += ':';
    out += json::serialize(json::string_view(value));
  }
  out += "},\"body\":[";
  for (std::size_t i = 0; i < response.body.size(); ++i) {
    if (i) out += ',';
    out += bytes.text[response.body[i]];
  }
  out += "]}";
  return out;
}

json::value to_json(const oauth::OAuthBeginResult& result) {
  return json::object{{"auth_url", result.auth_url}, {"attempt_id", result.attempt_id}};
}

json::value to_json(const oauth::OAuthWaitResult& result) {
  return json::object{{"client_id", result.client_id},
                      {"code", result.code},
                      {"code_verifier", result.code_verifier},
                      {"redirect_uri", result.redirect_uri}};
}

}  // namespace lumra::shell
