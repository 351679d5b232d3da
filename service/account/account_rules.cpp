/*
 * Checks the e-mail, name and password of a new account and, when one is refused, returns the
 * sentence shown to the user. The counting and control-character helpers serve the name and
 * password checks; the e-mail check stands alone.
 */
#include "service/account/account_rules.hpp"

#include <algorithm>
#include <cctype>

#include "service/auth/passwords.hpp"

namespace lumra::service::account {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é" (C3 A9) counts as
// one.
std::size_t utf8_length(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool has_control_characters(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // U+0080..U+009F are encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

std::optional<std::string> normalise_email(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (text.empty() || text.size() > 254) return std::nullopt;
  auto at = text.find('@');
  // Exactly one '@', never the first byte, so the local part is never empty.
  if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos)
    return std::nullopt;
  std::string_view domain = text.substr(at + 1);
  // The shortest domain that passes is three bytes like "b.c", with its dot away from both ends.
  if (domain.size() < 3 || domain.find('.') == std::string_view::npos || domain.front() == '.' ||
      domain.back() == '.') {
    return std::nullopt;
  }
  std::string email;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return std::nullopt;
    email += static_cast<char>(std::tolower(u));
  }
  return email;
}

Result<std::string> account_name(std::string_view text) {
  std::string name(text);
  name.erase(0, name.find_first_not_of(" \t\r\n"));
  // All-whitespace text is already empty here; find_last_not_of then gives npos, which plus one
  // wraps to 0, so nothing breaks and the next line refuses it.
  name.erase(name.find_last_not_of(" \t\r\n") + 1);
  if (name.empty()) return fail("Nama wajib diisi.");
  if (utf8_length(name) > kMaxNameChars)
    return fail("Nama terlalu panjang (maksimal 100 karakter).");
  if (has_control_characters(name)) return fail("Nama berisi karakter yang tidak diizinkan.");
  return name;
}

std::optional<std::string> password_problem(std::string_view password) {
  // bcrypt stops at a NUL byte, so "rahasia\0tambahan" would be kept as "rahasia"; control
  // characters are refused altogether, as nobody types them on purpose.
  if (has_control_characters(password)) return "Kata sandi berisi karakter yang tidak diizinkan.";
  // The minimum counts characters but the maximum counts bytes, the unit bcrypt cuts at.
  if (utf8_length(password) < auth::kMinPasswordChars) return "Kata sandi minimal 6 karakter.";
  if (password.size() > auth::kMaxPasswordBytes)
    return "Kata sandi terlalu panjang (maksimal 72 karakter).";
  return std::nullopt;
}

}  // namespace lumra::service::account
