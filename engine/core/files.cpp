/*
 * Moves whole files between disk and memory, returning a bool and putting the reason for a failure
 * in `why`. Reading works on a raw descriptor, so the file can be checked after opening and before
 * any byte is taken; writing goes through stdio and counts as done only after flush and close.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// Rounds down to whole units: 1536 KB reads "1 MB", and anything under 1024 bytes reads "0 KB".
std::string size_words(size_t bytes) {
  return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB"
                             : std::to_string(bytes >> 10) + " KB";
}

}  // namespace

bool read_regular_file(const std::string& path, size_t max_bytes, std::string& out,
                       std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = false;
  // Asks the open descriptor, not the path, so the file checked is the one read even if the path
  // is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "is not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    why = "is " + std::to_string(st.st_size) + " bytes, larger than the " + size_words(max_bytes) +
          " allowed";
  } else {
    // Read to the end, whatever size the file reports: some report 0 and still have text
    // (/proc files), others grow while being read. The cap holds either way.
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    errno = 0;
    bool failed = false, too_large = false;
    for (;;) {
      const ssize_t r = ::read(fd, buf, sizeof buf);
      // A signal arrived before any byte was read, so retrying loses nothing.
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        failed = true;
        break;
      }
      if (r == 0) break;
      // Tested before appending, so `text` never exceeds the cap; a file of exactly `max_bytes`
      // still passes.
      if (text.size() + static_cast<size_t>(r) > max_bytes) {
        too_large = true;
        break;
      }
      text.append(buf, static_cast<size_t>(r));
    }
    if (too_large) {
      why = "is larger than the " + size_words(max_bytes) + " allowed";
    } else if (failed) {
      why = std::strerror(errno);
    } else {
      out = std::move(text);
      ok = true;
    }
  }
  ::close(fd);
  return ok;
}

bool write_whole_file(const std::string& path, const void* data, size_t size, std::string& why) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fflush stands first so that it runs even after a short write.
  ok = std::fflush(f) == 0 && ok;
  if (!ok) why = std::strerror(errno);
  // fclose stands first so the stream is closed on every path; an earlier reason in `why` is kept.
  if (std::fclose(f) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace eng
