/*
 * Keeps the last and the best run as files in the folder of the settings store. A finished run
 * goes through keep_finished_run, which writes it as the last run, then reads the kept best back
 * to decide whether to replace it. Both files are written through one path that fills a temporary
 * file and renames it, and a listener hears of each success. With no open store the paths are
 * empty and nothing is kept.
 */
#include "game/replay/replay_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/utf8.h"
#include "engine/store/store.h"

namespace game::replay {

namespace {

std::function<void(const std::string&)> g_written;

std::string beside_store(const char* name) {
  eng::Store& s = eng::store();
  if (!s.is_open()) return {};
  // A store at "/data/app/save.db" gives "/data/app/best.replay"; a path with no slash gives the
  // bare name, in the current folder.
  const std::string& p = s.path();
  const size_t slash = p.rfind('/');
  return (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + name;
}

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // from what was taken.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string best_path() { return beside_store("best.replay"); }
std::string last_path() { return beside_store("last.replay"); }

bool read_replay(const std::string& path, Replay& r, std::string& why) {
  std::string bytes, err;
  const std::string name = "'" + eng::excerpt(path, 120) + "'";
  if (!eng::read_regular_file(path, kMaxBytes, bytes, err)) {
    why = "cannot read replay " + name + ": " + err;
    return false;
  }
  if (!decode(bytes, r, err)) {
    why = "replay " + name + " refused: " + err;
    return false;
  }
  return true;
}

bool write_replay(const std::string& path, const Replay& r, std::string& why) {
  const std::string bytes = encode(r);
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  // Flushed before the rename: otherwise the new name could reach the disk ahead of the contents,
  // and a power cut would leave a broken replay in place of the old one.
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) why = std::strerror(errno ? errno : EIO);
  // close can report a late write error; it counts only when no earlier one has set the reason.
  if (::close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // The rename itself reaches the disk with its folder.
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  if (g_written) g_written(path);
  return true;
}

void set_file_written_listener(std::function<void(const std::string&)> listener) {
  g_written = std::move(listener);
}

void keep_finished_run(const Replay& r) {
  const std::string last = last_path(), best = best_path();
  if (last.empty()) return;
  std::string why;
  if (!write_replay(last, r, why))
    std::fprintf(stderr, "updraft: the last run was not kept: %s\n", why.c_str());
  Replay kept;
  std::string unread;
  const bool have = read_replay(best, kept, unread);
  // An unreadable best counts as none and is replaced; an equal score keeps the older run.
  if (have && kept.score >= r.score) return;
  if (!write_replay(best, r, why))
    std::fprintf(stderr, "updraft: the best run was not kept: %s\n", why.c_str());
}

bool has_best_run() {
  const std::string best = best_path();
  if (best.empty() || ::access(best.c_str(), F_OK) != 0) return false;
  Replay r;
  std::string why;
  if (read_replay(best, r, why)) return true;
  // Kept, but damaged or not ours: said once, and the next best run replaces it.
  static std::string said;
  if (said != why) std::fprintf(stderr, "updraft: %s\n", why.c_str());
  said = why;
  return false;
}

}  // namespace game::replay
