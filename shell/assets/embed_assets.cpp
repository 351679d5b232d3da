// Build step: Brotli-compresses every file of a folder into one blob and writes the C++ index
// that makes it an AssetTable, with the SHA-256 policy source of every script file.
//
//   embed_assets <input folder> <output .cpp> <output .bin> <function name>
//
// The blob is pulled in with the assembler's .incbin: a 1 MB array written as C++ text would
// cost the compiler far more than the compression itself. The step runs on every build but
// rewrites nothing when the folder's contents are unchanged, so nothing downstream rebuilds.
#include <brotli/encode.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string key;
  std::size_t offset = 0, compressed = 0, raw = 0;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (!in && !in.eof()) throw std::runtime_error("cannot read " + path.string());
  return buffer.str();
}

std::string brotli(const std::string& raw) {
  std::string out(BrotliEncoderMaxCompressedSize(raw.size()) + 16, '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                             reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

std::string sha256_source(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  unsigned char b64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64)) + "'";
}

// Keys and paths go into C++ string literals and an assembler string; escape what could break them.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool is_script(const std::string& key) { return key.ends_with(".js") || key.ends_with(".mjs"); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: embed_assets <input folder> <output .cpp> <output .bin> <function name>\n";
    return 2;
  }
  try {
    const fs::path input = argv[1], out_cpp = argv[2], out_bin = argv[3];
    const std::string function = argv[4];
    if (!fs::is_directory(input)) throw std::runtime_error("no such folder: " + input.string());

    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(input))
      if (item.is_regular_file()) files.push_back(item.path());

    std::sort(files.begin(), files.end());
    // Fingerprint of names and contents: the expensive compression only runs when it changes.
    EVP_MD_CTX* fingerprint = EVP_MD_CTX_new();
    EVP_DigestInit_ex(fingerprint, EVP_sha256(), nullptr);
    std::size_t raw_total = 0;
    for (const fs::path& file : files) {
      const std::string name = fs::relative(file, input).generic_string() + '\0';
      const std::string raw = read_file(file);
      const std::string size = std::to_string(raw.size()) + '\0';
      EVP_DigestUpdate(fingerprint, name.data(), name.size());
      EVP_DigestUpdate(fingerprint, size.data(), size.size());
      EVP_DigestUpdate(fingerprint, raw.data(), raw.size());
      raw_total += raw.size();
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned digest_size = 0;
    EVP_DigestFinal_ex(fingerprint, digest, &digest_size);
    EVP_MD_CTX_free(fingerprint);
    const std::string stamp = std::string(reinterpret_cast<char*>(digest), digest_size) + function;
    const fs::path stamp_path = out_bin.string() + ".fingerprint";
    if (fs::exists(out_cpp) && fs::exists(out_bin) && fs::exists(stamp_path) && read_file(stamp_path) == stamp) {
      std::cout << "embedded " << files.size() << " files from " << input.generic_string() << " (unchanged): "
                << raw_total << " bytes raw, " << fs::file_size(out_bin) << " bytes compressed\n";
      return 0;
    }

    std::vector<Entry> entries;
    std::vector<std::string> script_hashes;
    std::string blob;
    for (const fs::path& file : files) {
      const std::string raw = read_file(file);
      const std::string packed = brotli(raw);
      Entry entry;
      entry.key = "/";
      entry.key += fs::relative(file, input).generic_string();
      entry.offset = blob.size();
      entry.compressed = packed.size();
      entry.raw = raw.size();
      if (is_script(entry.key)) script_hashes.push_back(sha256_source(raw));
      blob += packed;
      entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::sort(script_hashes.begin(), script_hashes.end());

    std::ofstream(out_bin, std::ios::binary).write(blob.data(), static_cast<std::streamsize>(blob.size()));

    const std::string symbol = "lumra_asset_blob_" + function;
    std::ostringstream cpp;
    cpp << "// Generated by embed_assets from " << input.generic_string() << "; do not edit.\n"
        << "#include <string_view>\n#include \"shell/assets/asset_table.hpp\"\n\n"
        << "__asm__(\".pushsection .rodata\\n.balign 16\\n.global " << symbol << "\\n.hidden " << symbol
        << "\\n" << symbol << ":\\n.incbin \" " << quoted(quoted(fs::absolute(out_bin).string()))
        << " \"\\n.byte 0\\n.popsection\\n\");\n"
        << "extern \"C\" const std::uint8_t " << symbol << "[];\n\n"
        << "namespace lumra::shell {\nnamespace {\nconstexpr Asset entries[] = {\n";
    for (const Entry& e : entries)
      cpp << "    {" << quoted(e.key) << ", " << e.offset << ", " << e.compressed << ", " << e.raw << "},\n";
    if (entries.empty()) cpp << "    {\"\", 0, 0, 0},\n";
    cpp << "};\nconstexpr std::string_view script_hashes[] = {\n";
    for (const std::string& h : script_hashes) cpp << "    " << quoted(h) << ",\n";
    cpp << "    \"\"};\n}  // namespace\n\n"
        << "const AssetTable& " << function << "() {\n"
        << "  static const AssetTable table{std::span<const Asset>(entries, " << entries.size() << "), "
        << symbol << ", std::span<const std::string_view>(script_hashes, " << script_hashes.size() << ")};\n"
        << "  return table;\n}\n\n}  // namespace lumra::shell\n";
    std::ofstream(out_cpp) << cpp.str();
    std::ofstream(stamp_path, std::ios::binary) << stamp;

    std::cout << "embedded " << entries.size() << " files from " << input.generic_string() << ": " << raw_total
              << " bytes raw, " << blob.size() << " bytes compressed\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "embed_assets: " << e.what() << "\n";
    return 1;
  }
}
