// Saved-settings store: ints, floats and strings by key, kept in one SQLite file.
//
// Every write is one autocommit statement, so a value is safe from a killed process as soon
// as the setter returns. A change made of several writes goes in one transaction
// (StoreTransaction below): a kill keeps all of it or none. Reads come from an in-memory mirror
// that is only updated after the write reached the file. The game calls the store from its one
// thread.
//
// With the write-ahead log a write only appends to the log (a few microseconds). Copying the
// log back into the file (a checkpoint, which waits for the disk) never happens inside a
// write: a background thread does it once the log passes about a megabyte, and the game asks
// for one at scene loads and on pause (StoreKeeper below). The log file gets its room when
// the store opens, so that writes reuse its blocks instead of growing it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

/// How the file guards its writes. The write-ahead log needs shared memory beside the file;
/// a file system without it (the browser's) takes the rollback journal, which needs no
/// checkpoints.
enum class Journal { Wal, Rollback };

/// The one place the platform's journal is chosen.
Journal platform_journal();

class Store {
 public:
  struct Entry {
    std::string key;
    enum Kind { Int, Float, String } kind;
    int i;
    float f;
    std::string s;
  };

  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// Opens or creates the SQLite file at `path`. A damaged or unreadable file is moved aside
  /// (renamed "<name>.damaged-YYYYMMDD-HHMMSS"), one message goes to stderr, and a fresh
  /// store starts. If nothing can be opened at all it runs in memory. Never throws.
  /// Returns true when a file backs the store. Values held before the call are replaced by
  /// the file's. A new file is made readable by the player only (0600), whatever the umask.
  /// `path` is always a plain file name, never a URI.
  bool open(const std::string& path, Journal journal = platform_journal());
  /// Closes the file; the store goes on empty, in memory.
  void close();
  /// True while a file backs the store (false when running in memory).
  bool is_open() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }
  Journal journal() const { return journal_; }
  /// Called after each write, delete or delete-all that reached the file (never for one that
  /// failed or ran in memory); inside a transaction, once when it commits. The browser build
  /// copies the file to lasting storage here.
  void set_write_listener(std::function<void()> listener) { on_write_ = std::move(listener); }

  /// Copies the write-ahead log into the file. `wait` true does it now on this thread, all
  /// of it, so the next write restarts the log (it waits for the disk: for pauses); false
  /// hands it to the background
  /// thread, which never blocks a write, and returns at once. Nothing to do with the
  /// rollback journal.
  void checkpoint(bool wait);
  /// Checkpoints the background thread has finished (for tests and benchmarks).
  int background_checkpoints() const;

  int get_int(std::string_view key, int def = 0) const;  // a key stored as another kind -> def
  float get_float(std::string_view key, float def = 0.f) const;
  std::string get_string(std::string_view key, std::string_view def = "") const;
  bool has_key(std::string_view key) const;

  void set_int(std::string_view key, int v);  // durable when it returns
  void set_float(std::string_view key, float v);
  void set_string(std::string_view key, std::string_view v);
  void delete_key(std::string_view key);
  void delete_all();

  /// Starts a transaction: the writes until the matching commit() reach the file together,
  /// all or none, whatever kills the process. Reads see them at once. Pairs nest; only the
  /// outermost commits. Prefer StoreTransaction, which cannot forget the commit.
  void begin();
  /// Ends the innermost begin(); the outermost writes everything, in the OS when it returns.
  /// If any write of the transaction failed, none reaches the file (the values last for this
  /// run only, as a failed single write's do).
  void commit();
  /// True between begin() and its commit().
  bool in_transaction() const { return depth_ > 0; }

  /// All keys, sorted by key (for the runner's dump).
  std::vector<Entry> entries() const;

  /// From now on writes change only what reads see, never the file (a replay being watched
  /// plays on a copy of the progress); drop_held_writes() puts back what was there before.
  void hold_writes();
  void drop_held_writes();
  bool holding_writes() const { return held_; }

 private:
  struct Value {
    Entry::Kind kind = Entry::Int;
    int i = 0;
    float f = 0.f;
    std::string s;
  };

  class Checkpointer;

  enum class OpenResult { Ok, Damaged, Unavailable };
  OpenResult try_open(const std::string& path, std::string& why);
  int set_up_journal(const std::string& path);  // SQLite result code, as the next three
  int prepare_writes();
  int load_all();
  static bool read_row(sqlite3_stmt* st, std::string& key, Value& v);
  bool load_read_only(const std::string& path);
  bool load_copy(const std::string& path);
  static int on_wal_commit(void* self, sqlite3* db, const char* name, int frames);
  void drop_connection();
  void write(std::string_view key, const Value& v);
  bool step_write(sqlite3_stmt* st, const char* what);
  void report_write_error(const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* del_all_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  int depth_ = 0;            // nested begin() calls open
  bool tx_open_ = false;     // the file has a transaction open (begin may fail)
  bool tx_failed_ = false;   // a write inside it failed: it rolls back
  bool tx_written_ = false;  // a write inside it reached the file: the listener is owed
  std::string path_;
  Journal journal_ = Journal::Wal;
  std::unique_ptr<Checkpointer> checkpointer_;
  int next_checkpoint_at_ = 0;  // log pages at which the next background checkpoint is asked
  bool write_error_reported_ = false;
  std::function<void()> on_write_;
  std::map<std::string, Value, std::less<>> mirror_;
  bool held_ = false;
  std::map<std::string, Value, std::less<>> held_mirror_;  // the values before hold_writes()
};

/// The process-wide store the game uses (in memory until opened).
Store& store();

/// One change of several keys, as one transaction of `s` for the lifetime of the object:
///   { eng::StoreTransaction change; set_int(a); set_int(b); }   // both or neither
class StoreTransaction {
 public:
  explicit StoreTransaction(Store& s = store()) : s_(s) { s_.begin(); }
  ~StoreTransaction() { s_.commit(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  Store& s_;
};

/// --data-dir override (set_data_dir_override) > env UPDRAFT_DATA_DIR >
/// $XDG_DATA_HOME/updraft > ~/.local/share/updraft.
std::string data_dir();
void set_data_dir_override(const std::string& dir);
/// data_dir() + "/prefs.db"; creates the folder (and any missing parent) as 0700.
std::string store_path();

/// Joins the store to the frame: a background checkpoint after each scene load, one at once
/// when the application pauses.
class StoreKeeper : public Subsystem {
 public:
  ~StoreKeeper() override;  // leaves the frame: the engine may outlive it at exit
  void on_scene_loaded() override;
  void on_application_pause(bool paused) override;
};
StoreKeeper& store_keeper();

}  // namespace eng
