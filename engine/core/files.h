// Whole-file reads and writes that never hang on a FIFO, never take a device or a folder for
// a file, and never report a truncated write as done.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

/// Reads the regular file at `path` to its end (at most `max_bytes` bytes, whatever size it
/// reports) into `out`. It is opened without blocking, so a FIFO of that name cannot hang
/// the caller; a folder, a device or a larger file is refused. On failure `out` is untouched
/// and `why` says what was wrong ("is not a regular file", "is 7340032 bytes, larger than the
/// 1 MB allowed", or the system's reason).
bool read_regular_file(const std::string& path, size_t max_bytes, std::string& out,
                       std::string& why);

/// Writes `size` bytes to `path`, replacing it. True only when every byte reached the file
/// and it closed cleanly: a full disk is a failure with `why` set, never a truncated success.
bool write_whole_file(const std::string& path, const void* data, size_t size, std::string& why);

}  // namespace eng
