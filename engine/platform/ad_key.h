// The application key of our local ad service: where it comes from, whether it is well
// formed, and how it may appear in a message (never in full).
//
// Sources, first found wins:
//   1. the environment variable UPDRAFT_ADS_APP_KEY;
//   2. the configuration file named by UPDRAFT_ADS_CONFIG, else "ads.cfg" in the data
//      folder (eng::data_dir()), a line "app_key = <key>" ('#' starts a comment);
//   3. the build setting: the CMake cache variable UPDRAFT_ADS_APP_KEY (through the header
//      made from updraft_ad_key.h.in, or a compile definition of that name); its default is
//      the development key our local service accepts.
#pragma once

#include <string>
#include <string_view>

namespace eng {

/// Characters in a well-formed application key, all hexadecimal.
inline constexpr size_t kAdKeyLength = 48;

struct AdKey {
  std::string value;   ///< trimmed of surrounding white space
  std::string origin;  ///< where it was found, for messages ("the build setting", ...)
};

/// The key the service should initialise with, from the sources above.
AdKey ad_application_key();

/// Exactly 48 hexadecimal characters (either case).
bool valid_ad_key(std::string_view key);

/// Why `key` is refused, as a sentence fragment ("it has 12 characters"), or empty if valid.
std::string ad_key_problem(std::string_view key);

/// A form safe to print: the first 4 characters and an ellipsis for keys of 16 characters or
/// more, nothing of the key itself for shorter ones; always followed by the length.
std::string masked_ad_key(std::string_view key);

/// The value of "app_key" in a configuration file's text, or empty.
std::string ad_key_from_config(std::string_view text);

}  // namespace eng
