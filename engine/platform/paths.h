// Where the running program and its packaged files are.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

/// Folder of the running executable, ending in '/'; empty when the platform cannot tell.
std::string executable_dir();

/// Most bytes read_text_file takes.
inline constexpr size_t kMaxTextFileBytes = 1u << 20;

/// Reads a whole text file (a regular file of at most kMaxTextFileBytes); false (and `out`
/// untouched) when it cannot be read, with the reason in `why` when given.
bool read_text_file(const std::string& path, std::string* out, std::string* why = nullptr);

/// Whether a file (or folder) exists at `path`.
bool file_exists(const std::string& path);

}  // namespace eng
