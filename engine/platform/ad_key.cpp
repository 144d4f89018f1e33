#include "engine/platform/ad_key.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "engine/store/store.h"

namespace eng {

namespace {

// The build setting: the CMake cache variable UPDRAFT_ADS_APP_KEY, written into a header in
// the build folder so that the key never shows on a compiler command line; a compile
// definition of the same name works too.
#if __has_include("updraft_ad_key.h")
#include "updraft_ad_key.h"
#endif
#ifdef UPDRAFT_ADS_APP_KEY
constexpr const char* kBuildSetting = UPDRAFT_ADS_APP_KEY;
#else
constexpr const char* kBuildSetting = "";
#endif

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The configuration is a few lines: a file past this is not one.
constexpr size_t kMaxConfigBytes = 64 * 1024;

// Reads the file if it is a small regular one (a FIFO of that name cannot hang the start);
// anything else than a missing file is said once.
bool read_file(const std::string& path, std::string& out) {
  if (::access(path.c_str(), F_OK) != 0) return false;  // no configuration is the usual case
  std::string why;
  if (read_regular_file(path, kMaxConfigBytes, out, why)) return true;
  std::fprintf(stderr, "updraft: ignoring the ad configuration '%s': %s\n",
               excerpt(path, 120).c_str(), why.c_str());
  return false;
}

}  // namespace

std::string ad_key_from_config(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (trim(line.substr(0, eq)) == "app_key") return std::string(trim(line.substr(eq + 1)));
  }
  return {};
}

AdKey ad_application_key() {
  if (const char* env = std::getenv("UPDRAFT_ADS_APP_KEY"); env && *env)
    return {std::string(trim(env)), "the environment variable UPDRAFT_ADS_APP_KEY"};

  const char* cfg_env = std::getenv("UPDRAFT_ADS_CONFIG");
  const std::string cfg = cfg_env && *cfg_env ? std::string(cfg_env) : data_dir() + "/ads.cfg";
  std::string text;
  if (read_file(cfg, text)) {
    std::string key = ad_key_from_config(text);
    if (!key.empty()) return {std::move(key), "the configuration file " + cfg};
  }
  // Empty when the build sets none: the service then says so and offers no videos.
  return {std::string(trim(kBuildSetting)), "the build setting UPDRAFT_ADS_APP_KEY"};
}

bool valid_ad_key(std::string_view key) { return ad_key_problem(key).empty(); }

std::string ad_key_problem(std::string_view key) {
  if (key.empty()) return "it is empty";
  if (key.size() != kAdKeyLength) return "it has " + std::to_string(key.size()) + " characters";
  for (size_t i = 0; i < key.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(key[i])))
      return "character " + std::to_string(i + 1) + " is not hexadecimal";
  return {};
}

std::string masked_ad_key(std::string_view key) {
  std::string out;
  if (key.size() >= 16) {
    // Only printable ASCII of the prefix, so a message never carries stray bytes.
    for (char c : key.substr(0, 4)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    out += "\xE2\x80\xA6 ";
  }
  out += "(" + std::to_string(key.size()) + " characters)";
  return out;
}

}  // namespace eng
