/*
 * Reads and writes whole files, handing back a bool and a reason instead of throwing. The reader
 * opens first and then checks type and size on the open descriptor, so the checks concern the very
 * file it reads. The writer counts success only after write, flush and close have each passed.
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

// Shifts round down, so 1536 bytes reads as "1 KB".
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
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "is not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    why = "is larger than " + size_words(max_bytes);
  } else {
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // Cleared so that an early end of file, where read returns 0 without setting errno, is not
    // explained by a stale error.
    errno = 0;
    while (got < text.size()) {
      const ssize_t r = ::read(fd, text.data() + got, text.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    if (got == text.size()) {
      out = std::move(text);
      ok = true;
    } else {
      why = errno ? std::strerror(errno) : "it changed while being read";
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
  // Zero bytes skip fwrite, so data may then be null.
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // The flush stands left of && so that it runs even after a failed fwrite.
  ok = std::fflush(f) == 0 && ok;
  if (!ok) why = std::strerror(errno);
  if (std::fclose(f) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace eng
