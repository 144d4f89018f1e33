// Where the running program and its packaged files are.
#pragma once

#include <string>

namespace eng {

/// Folder of the running executable, ending in '/'; empty when the platform cannot tell.
std::string executable_dir();

/// Reads a whole text file (a regular file of at most 1 MB); false (and `out` untouched) when
/// it cannot be read.
bool read_text_file(const std::string& path, std::string* out);

/// Whether a file (or folder) exists at `path`.
bool file_exists(const std::string& path);

}  // namespace eng
