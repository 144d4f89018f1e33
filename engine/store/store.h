// Saved-settings store: ints, floats and strings by key, kept in one SQLite file.
//
// Every write is one autocommit statement in WAL mode, so a value is safe from a killed
// process as soon as the setter returns. Reads come from an in-memory mirror that is only
// updated after the write reached the file. Single-threaded, like the rest of the game.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Store {
 public:
  struct Entry {
    std::string key;
    enum Kind { Int, Float, String } kind;
    int i;
    float f;
    std::string s;
  };

  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// Opens or creates the SQLite file at `path`. A damaged or unreadable file is moved aside
  /// (renamed "<name>.damaged-YYYYMMDD-HHMMSS"), one message goes to stderr, and a fresh
  /// store starts. If nothing can be opened at all it runs in memory. Never throws.
  /// Returns true when a file backs the store. Values held before the call are replaced by
  /// the file's.
  bool open(const std::string& path);
  /// Closes the file; the store goes on empty, in memory.
  void close();
  /// True while a file backs the store (false when running in memory).
  bool is_open() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  int get_int(std::string_view key, int def = 0) const;  // a key stored as another kind -> def
  float get_float(std::string_view key, float def = 0.f) const;
  std::string get_string(std::string_view key, std::string_view def = "") const;
  bool has_key(std::string_view key) const;

  void set_int(std::string_view key, int v);  // durable when it returns
  void set_float(std::string_view key, float v);
  void set_string(std::string_view key, std::string_view v);
  void delete_key(std::string_view key);
  void delete_all();

  /// All keys, sorted by key (for the runner's dump).
  std::vector<Entry> entries() const;

 private:
  struct Value {
    Entry::Kind kind = Entry::Int;
    int i = 0;
    float f = 0.f;
    std::string s;
  };

  enum class OpenResult { Ok, Damaged, Unavailable };
  OpenResult try_open(const std::string& path, std::string& why);
  int load_all();  // SQLite result code
  void load_read_only(const std::string& path);
  void drop_connection();
  void write(std::string_view key, const Value& v);
  bool step_write(sqlite3_stmt* st, const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* del_all_ = nullptr;
  std::string path_;
  bool write_error_reported_ = false;
  std::map<std::string, Value, std::less<>> mirror_;
};

/// The process-wide store the game uses (in memory until opened).
Store& store();

/// --data-dir override (set_data_dir_override) > env UPDRAFT_DATA_DIR >
/// $XDG_DATA_HOME/updraft > ~/.local/share/updraft.
std::string data_dir();
void set_data_dir_override(const std::string& dir);
/// data_dir() + "/prefs.db"; creates the folder.
std::string store_path();

}  // namespace eng
