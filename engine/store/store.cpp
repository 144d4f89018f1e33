#include "engine/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/utf8.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // 0 int, 1 float, 2 string
    " value"
    ") WITHOUT ROWID";

// The mirror enum doubles as the stored kind number; keep them in step.
static_assert(Store::Entry::Int == 0 && Store::Entry::Float == 1 && Store::Entry::String == 2);

// The log is copied back into the file by the background thread once it holds this many
// pages (about a megabyte), so it stays small however long a run lasts.
constexpr int kBackgroundCheckpointFrames = 256;
// The log file is given this much room, written once as zeros when the store opens: a write
// that lands on blocks the file already has costs microseconds, one that makes the file
// grow can wait milliseconds for the file system's journal. Twice what the log holds before
// the background thread copies it.
constexpr off_t kLogRoom = 2 * kBackgroundCheckpointFrames * (4096 + 24);

// Extends the log file with zeros up to kLogRoom. The log's frames end at its first invalid
// one, so zeros past them are read as the end of the log. Done holding the log's write lock,
// so that no other connection appends meanwhile.
void make_room_for_log(sqlite3* db, const std::string& path) {
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  const int fd = ::open((path + "-wal").c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < kLogRoom) {
    static const char zeros[64 * 1024] = {};
    for (off_t at = st.st_size; at < kLogRoom;) {
      const size_t n = static_cast<size_t>(std::min<off_t>(sizeof zeros, kLogRoom - at));
      const ssize_t w = ::pwrite(fd, zeros, n, at);
      if (w <= 0) break;  // a full disk: the log grows as it needs, no harm done
      at += w;
    }
  }
  if (fd >= 0) ::close(fd);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// SQLite's reasons can span lines (integrity reports); the message stays one short line.
std::string one_line(const std::string& s) { return excerpt(s, 160); }

void report(const std::string& msg) {
  std::fputs(("updraft: " + valid_utf8(msg) + "\n").c_str(), stderr);
  std::fflush(stderr);
}

// The name SQLite gets: a relative path that starts with "file:" would be read as a URI
// (--data-dir file:abc writing to ./abc), so relative paths go as "./...".
std::string sqlite_name(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return "./" + path;
}

// A store file (and its log) holds the player's progress: readable by the player only.
// Makes the file when missing, so that SQLite never creates it with its own 0644.
void keep_private(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);  // the umask may have taken bits we want, or left ones we do not
    ::close(fd);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string p = path + suffix;
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
      ::chmod(p.c_str(), st.st_mode & 0700);  // never adds a right: a read-only file stays so
  }
}

// Codes meaning "this file is not a sound settings database", as opposed to "we cannot
// get at it right now" (locked, no permission, I/O error), which must never cost the file.
bool is_damage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string timestamp_now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames a damaged file (and its write-ahead log, so the pair stays openable) out of the
// way. Returns the new name, or "" with `err` set.
std::string move_aside(const std::string& path, std::string& err) {
  std::string base = path + ".damaged-" + timestamp_now();
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
    aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    err = ec.message();
    return "";
  }
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
  // A rollback journal left by a killed commit belongs to its file: beside a fresh file it
  // would be played back into it.
  if (fs::exists(path + "-journal", ec)) fs::rename(path + "-journal", aside + "-journal", ec);
  // The shared-memory index holds no data; SQLite rebuilds it.
  fs::remove(path + "-shm", ec);
  return aside;
}

// Runs a statement that returns at most one text row (pragmas). Returns the SQLite code.
int query_text(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    if (out) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      *out = t ? reinterpret_cast<const char*>(t) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

// The tables' names in the file (SQLite's own aside).
int table_names(sqlite3* db, std::vector<std::string>* tables) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1, &st,
      nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    tables->emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the prefs table has exactly our three columns, the key first and alone its key.
int prefs_columns_are_ours(sqlite3* db, bool* ours) {
  static const char* const kCols[] = {"key", "kind", "value"};
  sqlite3_stmt* st = nullptr;
  int rc =
      sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool shape_ok = true;
  size_t n = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    bool pk = sqlite3_column_int(st, 1) != 0;
    if (n >= 3 || std::string_view(name ? name : "") != kCols[n] || pk != (n == 0))
      shape_ok = false;
    ++n;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return rc;
  *ours = shape_ok && n == 3;
  return SQLITE_OK;
}

// Table shape: nothing, or exactly our one table with its three columns.
int has_our_tables(sqlite3* db, bool* ours) {
  std::vector<std::string> tables;
  int rc = table_names(db, &tables);
  if (rc != SQLITE_OK) return rc;
  *ours = tables.empty();
  if (tables.size() == 1 && tables[0] == "prefs") return prefs_columns_are_ours(db, ours);
  return SQLITE_OK;
}

}  // namespace

// ---- background checkpoints ------------------------------------------------------------

// One thread with its own connection to the file, woken when the log has grown. A passive
// checkpoint takes no lock that a write waits for, so the game's writes go on meanwhile.
class Store::Checkpointer {
 public:
  // Opens its connection here, on the opening thread, so that no write waits for it later.
  explicit Checkpointer(const std::string& name) {
    // A fresh connection learns that the file has a log only once it has read from it.
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; SELECT count(*) FROM sqlite_schema", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;  // the game's own checkpoints at scene loads and pauses still run
      return;
    }
    thread_ = std::thread([this] { run(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close(db_);  // not the last connection: closing checkpoints nothing
  }
  void request() {
    if (!db_) return;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (wanted_) return;
      wanted_ = true;
    }
    cv_.notify_one();
  }
  int done() const { return done_.load(); }
  /// Returns once no checkpoint is asked for or running (only one runs at a time).
  void wait_idle() {
    std::unique_lock<std::mutex> lock(m_);
    idle_.wait(lock, [this] { return !wanted_ && !running_; });
  }

 private:
  void run() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [this] { return wanted_ || stop_; });
        if (stop_) break;
        wanted_ = false;
        running_ = true;
      }
      if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
          SQLITE_OK)
        done_.fetch_add(1);
      {
        std::lock_guard<std::mutex> lock(m_);
        running_ = false;
      }
      idle_.notify_all();
    }
  }

  sqlite3* db_ = nullptr;
  std::mutex m_;
  std::condition_variable cv_;
  std::condition_variable idle_;
  bool wanted_ = false;
  bool running_ = false;
  bool stop_ = false;
  std::atomic<int> done_{0};
  std::thread thread_;
};

int Store::on_wal_commit(void* self, sqlite3*, const char*, int frames) {
  // Asked again after a quarter as much again has been written: the log restarts only once
  // a checkpoint has copied all of it, which a stream of writes can outrun, and one request
  // per write would just churn the disk.
  auto* s = static_cast<Store*>(self);
  if (frames < s->next_checkpoint_at_) {
    if (frames < kBackgroundCheckpointFrames) s->next_checkpoint_at_ = kBackgroundCheckpointFrames;
    return SQLITE_OK;
  }
  s->next_checkpoint_at_ = frames + kBackgroundCheckpointFrames / 4;
  s->checkpoint(false);
  return SQLITE_OK;
}

void Store::checkpoint(bool wait) {
  if (!db_ || journal_ != Journal::Wal) return;
  if (!wait && checkpointer_) {
    checkpointer_->request();
    return;
  }
  // The game stands still: copy everything, so that the next write starts the log again
  // from its beginning, in the room it already has (after the background thread's
  // checkpoint, if one runs: two never run at once).
  if (checkpointer_) checkpointer_->wait_idle();
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
}

int Store::background_checkpoints() const { return checkpointer_ ? checkpointer_->done() : 0; }

Journal platform_journal() {
#ifdef __EMSCRIPTEN__
  return Journal::Rollback;
#else
  return Journal::Wal;
#endif
}

// ---- opening -----------------------------------------------------------------------------

Store::Store() = default;
Store::~Store() { drop_connection(); }

void Store::drop_connection() {
  checkpointer_.reset();  // its connection goes before ours, so ours closes the log
  sqlite3_finalize(put_);
  sqlite3_finalize(del_);
  sqlite3_finalize(del_all_);
  sqlite3_finalize(begin_);
  sqlite3_finalize(commit_);
  sqlite3_finalize(rollback_);  // closing rolls back a transaction left open
  put_ = del_ = del_all_ = begin_ = commit_ = rollback_ = nullptr;
  tx_open_ = tx_failed_ = tx_written_ = false;
  // Closing the last connection checkpoints: that one syncs like all the others.
  if (db_ && journal_ == Journal::Wal)
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void Store::close() {
  drop_connection();
  depth_ = 0;
  mirror_.clear();
  held_ = false;
  held_mirror_.clear();
  path_.clear();
}

Store::OpenResult Store::try_open(const std::string& path, std::string& why) {
  std::error_code ec;
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    why = "not a regular file";
    return OpenResult::Unavailable;
  }
  keep_private(path);
  int rc = sqlite3_open_v2(sqlite_name(path).c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    OpenResult r = is_damage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    drop_connection();
    return r;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game may hold the file for a moment; wait rather than fail.
  sqlite3_busy_timeout(db_, 2000);

  // Checks come before any pragma that writes, so a damaged file is moved aside untouched.
  std::string verdict;
  if ((rc = query_text(db_, "PRAGMA quick_check", &verdict)) != SQLITE_OK) return fail(rc);
  if (verdict != "ok") {
    why = "integrity check: " + one_line(verdict);
    drop_connection();
    return OpenResult::Damaged;
  }

  bool ours = false;
  if ((rc = has_our_tables(db_, &ours)) != SQLITE_OK) return fail(rc);
  if (!ours) {
    why = "not a settings file: unexpected tables";
    drop_connection();
    return OpenResult::Damaged;
  }

  // A read-only file is loaded by open() without writing anything.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    drop_connection();
    return OpenResult::Unavailable;
  }
  if ((rc = set_up_journal(path)) != SQLITE_OK) return fail(rc);
  if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail(rc);
  if ((rc = load_all()) != SQLITE_OK) return fail(rc);
  if (journal_ == Journal::Wal) make_room_for_log(db_, path);

  if ((rc = prepare_writes()) != SQLITE_OK) return fail(rc);
  return OpenResult::Ok;
}

int Store::set_up_journal(const std::string& path) {
  int rc = SQLITE_OK;
  if (journal_ == Journal::Wal) {
    // A commit is in the OS before the call returns, so killing the process loses nothing;
    // only a power cut can drop the last few writes, as with synchronous=NORMAL. What
    // NORMAL would also do on this connection is wait for the disk: in checkpoints (ours
    // run elsewhere, see checkpoint()) and when the log restarts from its start. The
    // restarted log's header need not reach the disk before its frames do as long as every
    // checkpoint syncs the log before it copies anything into the file, and every
    // checkpoint here runs with NORMAL. The log file keeps its size when it
    // restarts: cutting it, or growing it again, would take the disk's time inside a write.
    if ((rc = query_text(db_, "PRAGMA journal_mode=WAL", nullptr)) != SQLITE_OK) return rc;
    if ((rc = query_text(db_, "PRAGMA synchronous=OFF", nullptr)) != SQLITE_OK) return rc;
    sqlite3_wal_autocheckpoint(db_, 0);
    next_checkpoint_at_ = kBackgroundCheckpointFrames;
    sqlite3_wal_hook(db_, &Store::on_wal_commit, this);
    // Started now rather than inside the write that first needs it.
    checkpointer_ = std::make_unique<Checkpointer>(sqlite_name(path));
  } else {
    // Each commit waits for the disk: the journal must be there before the file changes.
    if ((rc = query_text(db_, "PRAGMA journal_mode=DELETE", nullptr)) != SQLITE_OK) return rc;
    if ((rc = query_text(db_, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int Store::prepare_writes() {
  int rc = SQLITE_OK;
  const unsigned flags = SQLITE_PREPARE_PERSISTENT;
  if ((rc = sqlite3_prepare_v3(db_,
                               "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                               -1, flags, &put_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, flags, &del_,
                               nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, flags, &del_all_, nullptr)) !=
          SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "BEGIN", -1, flags, &begin_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "COMMIT", -1, flags, &commit_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v3(db_, "ROLLBACK", -1, flags, &rollback_, nullptr)) != SQLITE_OK)
    return rc;
  return SQLITE_OK;
}

// One row as the game wrote it: false (the key kept, when there is one) for a row the game
// cannot have written.
bool Store::read_row(sqlite3_stmt* st, std::string& key, Value& v) {
  const unsigned char* k = sqlite3_column_text(st, 0);
  if (!k) return false;  // only a hand-edited file has a key of NULL
  key.assign(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  const int type = sqlite3_column_type(st, 2);
  switch (sqlite3_column_int(st, 1)) {
    case Entry::Int: {
      // Only whole numbers: a text ('nan', '5') or a fraction is no int the game wrote.
      if (type != SQLITE_INTEGER) return false;
      v.kind = Entry::Int;
      sqlite3_int64 x = sqlite3_column_int64(st, 2);
      if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
      v.i = static_cast<int>(x);
      return true;
    }
    case Entry::Float:
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER && type != SQLITE_NULL) return false;
      v.kind = Entry::Float;
      // SQLite stores NaN as NULL.
      v.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                : static_cast<float>(sqlite3_column_double(st, 2));
      return true;
    case Entry::String: {
      v.kind = Entry::String;
      const unsigned char* t = sqlite3_column_text(st, 2);
      if (t)
        v.s.assign(reinterpret_cast<const char*>(t),
                   static_cast<size_t>(sqlite3_column_bytes(st, 2)));
      return true;
    }
    default:
      return false;
  }
}

int Store::load_all() {
  mirror_.clear();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  int skipped = 0;
  std::string first_skipped;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string key;
    Value v;
    if (read_row(st, key, v))
      mirror_.emplace(std::move(key), std::move(v));
    else if (skipped++ == 0)
      first_skipped = key;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    mirror_.clear();
    return rc;
  }
  if (skipped > 0)
    // Left in the file untouched; the game sees those keys as absent until it writes them.
    report("ignored " + std::to_string(skipped) + " unreadable saved setting(s) in " + path_ +
           " (first: \"" + first_skipped + "\")");
  return SQLITE_OK;
}

bool Store::load_read_only(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  if (sqlite3_open_v2(sqlite_name(path).c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) ==
          SQLITE_OK &&
      load_all() == SQLITE_OK) {
    drop_connection();
    return true;
  }
  drop_connection();
  // A log in a folder we cannot write cannot get its shared-memory index, so SQLite cannot
  // read it in place; a private copy of the file and its log reads the newest values.
  return load_copy(path);
}

bool Store::load_copy(const std::string& path) {
  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "updraft-read-XXXXXX").string();
  if (ec || !mkdtemp(tmpl.data())) return false;
  const fs::path dir = tmpl;
  const fs::path copy = dir / "prefs.db";
  bool ok = fs::copy_file(path, copy, ec) && !ec;
  if (ok && fs::exists(path + "-wal", ec))
    ok = fs::copy_file(path + "-wal", copy.string() + "-wal", ec) && !ec;
  if (ok)
    ok = sqlite3_open_v2(copy.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
         load_all() == SQLITE_OK;
  drop_connection();
  fs::remove_all(dir, ec);
  if (!ok) mirror_.clear();
  return ok;
}

bool Store::open(const std::string& path, Journal journal) {
  close();  // a transaction still open is dropped with the values it held
  path_ = path;
  journal_ = journal;
  std::string why;
  OpenResult r = try_open(path, why);
  if (r == OpenResult::Ok) return true;

  if (r == OpenResult::Damaged) {
    std::string err;
    std::string aside = move_aside(path, err);
    if (aside.empty()) {
      report("the saved settings in " + path + " are damaged (" + why +
             ") and could not be moved aside (" + err + "); settings last for this run only");
      return false;
    }
    std::string why2;
    if (try_open(path, why2) == OpenResult::Ok) {
      report("the saved settings in " + path + " were damaged (" + why + "); kept them as " +
             aside + " and started afresh");
      return true;
    }
    mirror_.clear();
    report("the saved settings in " + path + " were damaged (" + why + "); kept them as " + aside +
           ", but a new file cannot be made (" + why2 + "); settings last for this run only");
    return false;
  }

  // Unavailable: leave the file alone, but still show the player what it holds.
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (mirror_.empty() && exists && !load_read_only(path)) {
    report("cannot read the saved settings " + path + " (" + why +
           "); the file is kept as it is and this run starts from the defaults");
    return false;
  }
  report("cannot write the saved settings " + path + " (" + why +
         "); settings last for this run only");
  return false;
}

bool Store::step_write(sqlite3_stmt* st, const char* what) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (rc == SQLITE_DONE) {
    if (tx_open_)
      tx_written_ = true;  // the listener hears the commit, once
    else if (on_write_)
      on_write_();
    return true;
  }
  if (tx_open_) tx_failed_ = true;  // a part missing would break the whole: none of it goes
  report_write_error(what);
  return false;
}

void Store::report_write_error(const char* what) {
  // Said once: a full disk would otherwise print on every coin.
  if (write_error_reported_) return;
  write_error_reported_ = true;
  report(std::string("could not save a setting (") + what + ") in " + path_ + ": " +
         sqlite3_errmsg(db_) + "; the change lasts for this run only");
}

void Store::begin() {
  if (depth_++ > 0 || !db_) return;
  tx_failed_ = tx_written_ = false;
  const int rc = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  // Without a transaction each write still goes on its own, as it did before.
  if (rc == SQLITE_DONE)
    tx_open_ = true;
  else
    report_write_error("begin");
}

void Store::commit() {
  if (depth_ == 0 || --depth_ > 0 || !tx_open_) return;
  tx_open_ = false;
  if (!tx_failed_) {
    const int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc == SQLITE_DONE) {
      if (tx_written_ && on_write_) on_write_();
      return;
    }
    report_write_error("commit");
  }
  // Still open after a failed write or commit: nothing of it may reach the file later.
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
}

void Store::write(std::string_view key, const Value& v) {
  if (db_ && !held_) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, v.kind);
    switch (v.kind) {
      case Entry::Int:
        sqlite3_bind_int(put_, 3, v.i);
        break;
      case Entry::Float:
        sqlite3_bind_double(put_, 3, v.f);
        break;
      case Entry::String:
        sqlite3_bind_text(put_, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
        break;
    }
    step_write(put_, "write");
  }
  auto it = mirror_.find(key);
  if (it == mirror_.end())
    mirror_.emplace(std::string(key), v);
  else
    it->second = v;
}

void Store::set_int(std::string_view key, int v) {
  Value val;
  val.kind = Entry::Int;
  val.i = v;
  write(key, val);
}

void Store::set_float(std::string_view key, float v) {
  Value val;
  val.kind = Entry::Float;
  val.f = v;
  write(key, val);
}

void Store::set_string(std::string_view key, std::string_view v) {
  Value val;
  val.kind = Entry::String;
  val.s.assign(v.data(), v.size());
  write(key, val);
}

void Store::delete_key(std::string_view key) {
  if (db_ && !held_) {
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    step_write(del_, "delete");
  }
  auto it = mirror_.find(key);
  if (it != mirror_.end()) mirror_.erase(it);
}

void Store::delete_all() {
  if (db_ && !held_) step_write(del_all_, "delete all");
  mirror_.clear();
}

void Store::hold_writes() {
  if (held_) return;
  held_ = true;
  held_mirror_ = mirror_;
}

void Store::drop_held_writes() {
  if (!held_) return;
  held_ = false;
  mirror_ = std::move(held_mirror_);
  held_mirror_.clear();
}

int Store::get_int(std::string_view key, int def) const {
  auto it = mirror_.find(key);
  return it != mirror_.end() && it->second.kind == Entry::Int ? it->second.i : def;
}

float Store::get_float(std::string_view key, float def) const {
  auto it = mirror_.find(key);
  return it != mirror_.end() && it->second.kind == Entry::Float ? it->second.f : def;
}

std::string Store::get_string(std::string_view key, std::string_view def) const {
  auto it = mirror_.find(key);
  if (it != mirror_.end() && it->second.kind == Entry::String) return it->second.s;
  return std::string(def);
}

bool Store::has_key(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

std::vector<Store::Entry> Store::entries() const {
  std::vector<Entry> out;
  out.reserve(mirror_.size());
  for (const auto& [k, v] : mirror_) out.push_back(Entry{k, v.kind, v.i, v.f, v.s});
  return out;
}

Store& store() {
  static Store s;
  return s;
}

namespace {
std::string& data_dir_override() {
  static std::string dir;
  return dir;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

void set_data_dir_override(const std::string& dir) { data_dir_override() = dir; }

std::string data_dir() {
  std::string dir = data_dir_override();
  if (dir.empty()) dir = env("UPDRAFT_DATA_DIR");
  if (dir.empty()) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') dir = xdg + "/updraft";
  }
  if (dir.empty()) {
    std::string home = env("HOME");
    dir = home.empty() ? std::string("updraft-data") : home + "/.local/share/updraft";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string store_path() {
  const std::string dir = data_dir();
  // Each missing folder on the way is made for the player only; folders that exist (the
  // home folder, or one the player named) keep their own rights. A failure shows up when the
  // store opens.
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (::mkdir(it->c_str(), 0700) == 0) ::chmod(it->c_str(), 0700);  // whatever the umask
  return dir + "/prefs.db";
}

StoreKeeper::~StoreKeeper() { engine().remove_subsystem(this); }

void StoreKeeper::on_scene_loaded() { store().checkpoint(false); }

void StoreKeeper::on_application_pause(bool paused) {
  // The player may not come back: settle the log into the file while the game stands still.
  if (paused) store().checkpoint(true);
}

StoreKeeper& store_keeper() {
  static StoreKeeper k;
  return k;
}

}  // namespace eng
