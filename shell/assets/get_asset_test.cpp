/*
 * Exercises getAsset and decompress_asset against fixture_assets(), a table built from
 * shell/assets/testdata, and compares what is served with the files read straight from that
 * folder. serve wraps getAsset with a fixed https API base and records a failure instead of
 * aborting, so a loop over cases keeps running after one bad case. The tests cover the start
 * page's policy, the lookup fallbacks and their content types, byte-for-byte round trips through
 * Brotli, the table's order and compression, and the two ways getAsset can fail.
 */
#include "shell/assets/get_asset.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace lumra::shell {
// The table every test here serves from; its entry count is pinned in
// TableIsSortedAndStoredCompressed.
const AssetTable& fixture_assets();

namespace {

// An https base with a non-default port, so page_policy_header succeeds; it shapes only the policy
// text, never which asset is found.
constexpr std::string_view kApiBase = "https://localhost:8443/api/v1";

// Falls back to the working directory when LUMRA_SOURCE_DIR is unset; a missing file yields an
// empty string rather than an error, so a wrong root shows up as a byte mismatch in the comparing
// test.
std::string fixture_file(const std::string& relative) {
  const char* root = std::getenv("LUMRA_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / "shell/assets/testdata" / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns the bare base64 digest, without the 'sha256-' quoting, to match the regex capture group
// below. A 32-byte digest encodes to 44 characters plus the terminator EVP_EncodeBlock writes,
// which fits in 64.
std::string sha256_base64(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  unsigned char b64[64];
  EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  return reinterpret_cast<char*>(b64);
}

// After a failure it hands back an empty ServedAsset, so the caller's own comparisons fail with
// their messages instead of dereferencing a failed Result.
ServedAsset serve(std::string_view path) {
  auto served = getAsset(fixture_assets(), path, kApiBase);
  EXPECT_TRUE(served.ok()) << served.error();
  return served.ok() ? *served : ServedAsset{};
}

TEST(GetAsset, StartPageCarriesExactlyOneHashOfTheScriptBundle) {
  const ServedAsset page = serve("/");
  EXPECT_EQ(page.key, "/index.html");
  EXPECT_EQ(page.bytes, fixture_file("index.html"));
  EXPECT_EQ(page.content_type, "text/html");
  ASSERT_TRUE(page.content_security_policy);

  const std::string& policy = *page.content_security_policy;
  // Collects every hash source in the header; exactly one must appear, and it must be the digest
  // of the fixture's script bundle.
  const std::regex hash_source("'sha256-([A-Za-z0-9+/=]+)'");
  std::vector<std::string> digests;
  for (auto it = std::sregex_iterator(policy.begin(), policy.end(), hash_source); it != std::sregex_iterator(); ++it)
    digests.push_back((*it)[1]);
  ASSERT_EQ(digests.size(), 1u) << policy;
  EXPECT_EQ(digests[0], sha256_base64(fixture_file("assets/index-fixture.js")));
  // Checks placement too: the hash follows 'self' directly in script-src.
  EXPECT_NE(policy.find("script-src 'self' 'sha256-"), std::string::npos);
}

struct ServeCase {
  const char* request;
  const char* key;
  const char* type;
};

TEST(GetAsset, FindsAssetsThroughTheFallbacks) {
  const ServeCase cases[] = {
      {"", "/index.html", "text/html"},
      {"/index.html", "/index.html", "text/html"},
      {"/katalog", "/index.html", "text/html"},
      {"/assets/index-fixture.css/", "/assets/index-fixture.css", "text/css"},
      {"/assets/index-fixture.js", "/assets/index-fixture.js", "text/javascript"},
      {"/lumra-logo.svg", "/lumra-logo.svg", "image/svg+xml"},
      {"/favicon.ico", "/favicon.ico", "image/vnd.microsoft.icon"},
      {"/assets/KaTeX_Main-Regular-fixture.woff2", "/assets/KaTeX_Main-Regular-fixture.woff2", "application/font-woff"},
      {"/assets/KaTeX_Main-Regular-fixture.ttf", "/assets/KaTeX_Main-Regular-fixture.ttf", "application/font-sfnt"},
      {"/about", "/about.html", "text/html"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/docs/", "/docs/index.html", "text/html"},
      {"/%61bout", "/about.html", "text/html"},
      // '..' stays in the key, so it never reaches a neighbouring asset
      {"/docs/../about.html", "/index.html", "text/html"},
      {"/assets/../favicon.ico", "/index.html", "text/html"},
      // a missing script falls back to the start page, typed as the page it is
      {"/assets/missing.js", "/index.html", "text/html"},
  };
  // The cases expect percent-decoding ("/%61bout" finds /about.html), a dropped trailing slash,
  // and '..' kept literally so it falls through to the start page.
  for (const auto& c : cases) {
    const ServedAsset served = serve(c.request);
    EXPECT_EQ(served.key, c.key) << c.request;
    EXPECT_EQ(served.content_type, c.type) << c.request;
    // Only a served .html key carries a policy, so a missing script that falls back to the start
    // page gets one as well, because the check follows the served key.
    EXPECT_EQ(served.content_security_policy.has_value(), std::string_view(c.key).ends_with(".html")) << c.request;
  }
}

// Covers a binary icon, a stylesheet, a font and a page other than the start page.
TEST(GetAsset, ServesTheOriginalBytesOfEveryFile) {
  for (const char* file : {"favicon.ico", "assets/index-fixture.css", "assets/KaTeX_Main-Regular-fixture.ttf", "about.html"})
    EXPECT_EQ(serve(std::string("/") + file).bytes, fixture_file(file)) << file;
}

TEST(GetAsset, TableIsSortedAndStoredCompressed) {
  const AssetTable& table = fixture_assets();
  // embed_assets embeds every regular file of the folder, so this count must change with the
  // fixture files.
  ASSERT_EQ(table.entries.size(), 9u);
  // Strict less-than proves both the sort order and that no key appears twice.
  for (std::size_t i = 1; i < table.entries.size(); ++i) EXPECT_LT(table.entries[i - 1].key, table.entries[i].key);
  // The stored bytes are a Brotli stream, not the file itself.
  const Asset* page = table.find("/index.html");
  ASSERT_NE(page, nullptr);
  const auto stored = table.compressed(*page);
  // Stored bytes that differ from the file show the entry holds the compressed stream, not a copy.
  EXPECT_NE(std::string(reinterpret_cast<const char*>(stored.data()), stored.size()), fixture_file("index.html"));
}

TEST(GetAsset, FailsWithoutAStartPageOrOnACorruptEntry) {
  // An empty table has no /index.html to fall back to, so even the root path fails.
  EXPECT_FALSE(getAsset(AssetTable{}, "/", kApiBase).ok());

  const std::uint8_t garbage[] = {0xFF, 0xFF, 0xFF, 0xFF};
  // Four 0xFF bytes are no valid Brotli stream, and the claimed raw size of 10 means
  // decompress_asset must report failure rather than return a short string.
  const Asset entries[] = {{"/index.html", 0, sizeof garbage, 10}};
  const AssetTable corrupt{entries, garbage, {}};
  EXPECT_FALSE(getAsset(corrupt, "/", kApiBase).ok());
}

}  // namespace
}  // namespace lumra::shell
