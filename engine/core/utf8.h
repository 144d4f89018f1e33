// Texts from outside the game (saved strings, file names, script lines, flags) on their way
// to the JSON writer, a text renderer or a log. Bytes that are not UTF-8 never reach them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

/// True when `s` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view s);

/// `s` with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
/// Valid text comes back unchanged.
std::string valid_utf8(std::string_view s);

/// A short, printable quote of `s` for a message: control characters and bad bytes escaped
/// (\n, \t, \xNN), cut after `max_chars` characters with "..." added.
std::string excerpt(std::string_view s, size_t max_chars = 60);

}  // namespace eng
