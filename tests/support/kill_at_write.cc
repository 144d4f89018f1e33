// Loaded into the game (LD_PRELOAD) by the kill tests: counts the writes to the store's log
// ("prefs.db-wal") and kills the process, as a power button or the system would, just before
// the one numbered $UPDRAFT_KILL_AT_WRITE. With $UPDRAFT_WRITE_COUNT_FILE, a run that ends
// normally writes its count there.
#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long kill_at = -1;
long writes = 0;

__attribute__((constructor)) void start() {
  const char* at = std::getenv("UPDRAFT_KILL_AT_WRITE");
  if (at) kill_at = std::atol(at);
}

__attribute__((destructor)) void finish() {
  const char* file = std::getenv("UPDRAFT_WRITE_COUNT_FILE");
  if (!file) return;
  std::FILE* f = std::fopen(file, "w");
  if (!f) return;
  std::fprintf(f, "%ld\n", writes);
  std::fclose(f);
}

bool is_store_log(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const size_t len = static_cast<size_t>(n);
  return len >= 12 && std::strcmp(target + len - 12, "prefs.db-wal") == 0;
}

}  // namespace

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
  using Write = ssize_t (*)(int, const void*, size_t, off_t);
  static Write real = nullptr;
  if (!real) real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
  if (is_store_log(fd) && ++writes == kill_at) kill(getpid(), SIGKILL);
  return real(fd, buf, count, offset);
}
