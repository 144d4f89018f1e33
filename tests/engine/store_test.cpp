/*
 * Exercises the key-value store kept in an SQLite file, checking results both by reopening it and
 * by looking at the file from outside: raw bytes, direct SQLite queries, the -wal and -shm
 * companions and the permission bits. Tests that write files do so in a temporary folder of their
 * own. Sudden deaths and lost permissions are played out in forked children, which report through
 * a pipe or an exit code while the parent inspects what they left. What open prints to stderr is
 * checked too: one line for a problem, nothing for a normal reopen. Environment, umask and current
 * folder belong to the whole process, so tests that change them put them back.
 */
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <thread>

#include "engine/platform/startup.h"

namespace fs = std::filesystem;
using eng::Store;

namespace {

// A folder of its own for one test, removed with all it holds when the object goes. Declare it
// before any Store that uses it, so that the store is closed first.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // string.
    std::string tmpl = (fs::temp_directory_path() / "updraft-store-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // Some tests take the write right from the folder, and without it the entries could not be
    // unlinked, so the rights come back before the removal. The error_code forms keep the
    // destructor from throwing.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name = "prefs.db") const { return (path / name).string(); }
};

std::string read_bytes(const std::string& p) {
  // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const std::string& p, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // when the function returns.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts newline characters, so text without a final newline counts one line less than it shows.
int count_lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

std::vector<fs::path> damaged_copies(const TempDir& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir.path)) {
    std::string name = e.path().filename().string();
    // A log set aside along with its database is left out, so the result counts databases only.
    if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos)
      out.push_back(e.path());
  }
  return out;
}

// Opens the file with SQLite directly and runs a full integrity check.
std::string integrity_check(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  // Without the create flag a missing file is an error instead of a new, empty database that would
  // pass the check. Read-write access lets SQLite recover a log or roll back a journal that a
  // killed writer left.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
      verdict = sqlite3_errmsg(db);
    // A statement still alive would make sqlite3_close refuse, so it is finalized first;
    // finalizing null does nothing.
    sqlite3_finalize(st);
  }
  // SQLite usually hands out a handle even when opening fails, so the close stands outside the
  // success branch.
  sqlite3_close(db);
  return verdict;
}

// Creates the file when there is none, which two of the damage cases rely on. The ASSERT macro
// returns from the function it stands in, so this has to return void, and a failure here does not
// stop the calling test.
void exec_sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

}  // namespace

TEST(StoreValues, EachKindRoundTripsInSessionAndAfterReopen) {
  TempDir dir;
  // The explicit length keeps the zero byte and the b after it; without it the string would end
  // after the a.
  const std::string nul_string("a\0b", 3);
  struct IntCase {
    const char* key;
    int v;
  };
  struct FloatCase {
    const char* key;
    float v;
  };
  struct StringCase {
    const char* key;
    std::string v;
  };
  const IntCase ints[] = {{"zero", 0},
                          {"neg", -17},
                          {"min", std::numeric_limits<int>::min()},
                          {"max", std::numeric_limits<int>::max()}};
  const FloatCase floats[] = {{"half", 0.5f},
                              {"sens", 1.85f},
                              {"tiny", 1e-38f},
                              {"negf", -28800.25f},
                              {"inf", std::numeric_limits<float>::infinity()}};
  const StringCase strings[] = {{"empty", ""},
                                {"date", "2026-12-01 08:15:42"},
                                {"cyr", "ВОЗДУШНЫЙ ШАР"},
                                {"nul", nul_string},
                                {"long", std::string(100000, 'x')}};

  // The defaults 99 and "dflt" differ from every stored value, so a lost key cannot pass for a
  // kept one. NaN is checked apart because it never equals itself.
  auto check = [&](const Store& s) {
    for (const auto& c : ints) EXPECT_EQ(s.get_int(c.key, 99), c.v) << c.key;
    for (const auto& c : floats) EXPECT_EQ(s.get_float(c.key, 99.f), c.v) << c.key;
    for (const auto& c : strings) EXPECT_EQ(s.get_string(c.key, "dflt"), c.v) << c.key;
    EXPECT_TRUE(std::isnan(s.get_float("nan")));
  };

  Store s;
  ASSERT_TRUE(s.open(dir.file()));
  for (const auto& c : ints) s.set_int(c.key, c.v);
  for (const auto& c : floats) s.set_float(c.key, c.v);
  for (const auto& c : strings) s.set_string(c.key, c.v);
  s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
  // The same checks run twice: here on the store that wrote the values, and below on a second one
  // that can know them only from the file.
  check(s);
  s.close();

  Store again;
  ASSERT_TRUE(again.open(dir.file()));
  check(again);
}

TEST(StoreValues, AbsentKeysGiveZeroOrTheCallersDefault) {
  TempDir dir;
  Store s;
  ASSERT_TRUE(s.open(dir.file()));
  EXPECT_FALSE(s.has_key("intCristals"));
  EXPECT_EQ(s.get_int("intCristals"), 0);
  EXPECT_EQ(s.get_float("soundsVolume"), 0.f);
  EXPECT_EQ(s.get_string("LastSession"), "");
  // From here the caller's defaults differ from zero and from the empty text, so they cannot be
  // confused with the built-in ones above.
  EXPECT_EQ(s.get_int("UnlockedLevels", 1), 1);
  EXPECT_EQ(s.get_float("sensitivityRatio", 1.85f), 1.85f);
  EXPECT_EQ(s.get_string("LastSession", "never"), "never");
}

TEST(StoreValues, KeyOfAnotherKindReadsAsDefault) {
  TempDir dir;
  Store s;
  ASSERT_TRUE(s.open(dir.file()));
  s.set_int("i", 7);
  s.set_float("f", 2.5f);
  // The text would parse as a number, so a store that converted between kinds would return 12
  // below instead of the default.
  s.set_string("s", "12");
  EXPECT_EQ(s.get_float("i", -1.f), -1.f);
  EXPECT_EQ(s.get_string("i", "d"), "d");
  EXPECT_EQ(s.get_int("f", -1), -1);
  EXPECT_EQ(s.get_string("f", "d"), "d");
  EXPECT_EQ(s.get_int("s", -1), -1);  // no parsing of "12"
  EXPECT_EQ(s.get_float("s", -1.f), -1.f);
  for (const char* k : {"i", "f", "s"}) EXPECT_TRUE(s.has_key(k)) << k;

  // Rewriting a key with another kind replaces it, also on disk.
  s.set_string("i", "now text");
  s.close();
  ASSERT_TRUE(s.open(dir.file()));
  EXPECT_EQ(s.get_int("i", -1), -1);
  EXPECT_EQ(s.get_string("i"), "now text");
}

TEST(StoreValues, KeysAreExactAndNeverPartOfTheSql) {
  TempDir dir;
  Store s;
  ASSERT_TRUE(s.open(dir.file()));
  // The keys differ only in case, a trailing space or brackets, or hold quotes, SQL text and LIKE
  // wildcards.
  const char* keys[] = {"bought1", "bought[1]", "Bought1", "bought1 ", "x'); DELETE FROM prefs; --",
                        "\"q\"",   "%",         "_"};
  int n = 0;
  // Each key gets its own number, so two keys treated as one would show: if case were ignored,
  // "bought1" would read back 3, written for "Bought1", instead of 1.
  for (const char* k : keys) s.set_int(k, ++n);
  s.close();
  ASSERT_TRUE(s.open(dir.file()));
  n = 0;
  for (const char* k : keys) EXPECT_EQ(s.get_int(k), ++n) << k;
  EXPECT_FALSE(s.has_key("bought"));
  EXPECT_EQ(s.entries().size(), std::size(keys));
}

TEST(StoreValues, DeleteKeyAndDeleteAllPersist) {
  TempDir dir;
  Store s;
  ASSERT_TRUE(s.open(dir.file()));
  s.set_int("a", 1);
  s.set_int("b", 2);
  s.delete_key("a");
  // Deleting a key that does not exist must do no harm to the others.
  s.delete_key("never-there");
  EXPECT_FALSE(s.has_key("a"));
  s.close();
  ASSERT_TRUE(s.open(dir.file()));
  EXPECT_FALSE(s.has_key("a"));
  EXPECT_EQ(s.get_int("b"), 2);

  s.delete_all();
  EXPECT_TRUE(s.entries().empty());
  s.set_int("after", 3);  // the store stays usable after a reset
  s.close();
  ASSERT_TRUE(s.open(dir.file()));
  // Exactly one entry after the reopen shows that delete_all cleared the file as well as the
  // values in memory.
  ASSERT_EQ(s.entries().size(), 1u);
  EXPECT_EQ(s.get_int("after"), 3);
}

TEST(StoreValues, EntriesAreSortedByKeyWithTheirKinds) {
  Store s;  // in memory
  // Written in the order c, a, b, so a sorted result cannot come from the order of insertion.
  s.set_string("c", "three");
  s.set_int("a", 1);
  s.set_float("b", 2.f);
  auto e = s.entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].key, "a");
  // The kind says which of the fields i, f and s holds the entry's value.
  EXPECT_EQ(e[0].kind, Store::Entry::Int);
  EXPECT_EQ(e[0].i, 1);
  EXPECT_EQ(e[1].key, "b");
  EXPECT_EQ(e[1].kind, Store::Entry::Float);
  EXPECT_EQ(e[1].f, 2.f);
  EXPECT_EQ(e[2].key, "c");
  EXPECT_EQ(e[2].kind, Store::Entry::String);
  EXPECT_EQ(e[2].s, "three");
}

TEST(StoreValues, WorksInMemoryBeforeOpenAndAfterClose) {
  TempDir dir;
  Store s;
  EXPECT_FALSE(s.is_open());
  s.set_int("k", 5);
  EXPECT_EQ(s.get_int("k"), 5);

  // Opening replaces what was held in memory with the file's contents.
  ASSERT_TRUE(s.open(dir.file()));
  EXPECT_FALSE(s.has_key("k"));
  s.set_int("disk", 1);
  s.close();
  EXPECT_FALSE(s.is_open());
  // Closing drops the values read from the file, and what is set afterwards stays in memory only:
  // the next open brings back "disk" and discards "mem".
  EXPECT_FALSE(s.has_key("disk"));
  s.set_int("mem", 2);
  EXPECT_EQ(s.get_int("mem"), 2);
  ASSERT_TRUE(s.open(dir.file()));
  EXPECT_FALSE(s.has_key("mem"));
  EXPECT_EQ(s.get_int("disk"), 1);
}

// ---- damaged files ----

namespace {

// Builds a real store file with enough keys to span many pages.
void make_big_store(const std::string& path) {
  Store s;
  ASSERT_TRUE(s.open(path));
  // 400 values of 200 bytes are 80,000 bytes, about 20 pages of 4096, so the cases below can cut
  // or overwrite pages well past the first.
  for (int i = 0; i < 400; ++i)
    s.set_string("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  // Closing copies the log into the file, so the file alone holds the data that the damage is then
  // done to.
  s.close();
}

// One way to spoil a store file: make must leave a file at the given path that open has to reject.
// The lambdas below capture nothing, so they convert to plain function pointers.
struct Damage {
  const char* name;
  void (*make)(const std::string& path);
};

// The cases run from files that are not SQLite at all, through broken databases, to sound
// databases whose tables are not the store's. All must end the same way, as the loop in the next
// test checks.
const Damage kDamages[] = {
    {"garbage bytes",
     [](const std::string& p) {
       std::string bytes(5000, '\0');
       // The fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 rng(7);
       for (char& c : bytes) c = static_cast<char>(rng());
       write_bytes(p, bytes);
     }},
    {"text file", [](const std::string& p) { write_bytes(p, "intCristals=120\nballNum=3\n"); }},
    {"truncated database",
     [](const std::string& p) {
       make_big_store(p);
       // The header survives and still describes the full size, but half of the content is gone.
       fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"truncated inside the header",
     [](const std::string& p) {
       make_big_store(p);
       // An SQLite header takes 100 bytes, so 60 cut it short.
       fs::resize_file(p, 60);
     }},
    {"overwritten pages",
     [](const std::string& p) {
       make_big_store(p);
       std::string bytes = read_bytes(p);
       // Bytes 8192 to 16383 are the third and fourth pages of 4096. The header and the first page
       // stay whole, so looking at the start of the file is not enough to notice.
       for (size_t i = 4096 * 2; i < 4096 * 4 && i < bytes.size(); ++i) bytes[i] = '\x5a';
       write_bytes(p, bytes);
     }},
    {"another program's database",
     [](const std::string& p) { exec_sql(p, "CREATE TABLE scores(name TEXT, points INT)"); }},
    {"settings table of another shape",
     [](const std::string& p) { exec_sql(p, "CREATE TABLE prefs(key TEXT, value TEXT)"); }},
};

}  // namespace

TEST(StoreDamaged, FileIsSetAsideWithTimestampAndAFreshStoreStarts) {
  // Eight digits, a dash and six digits, then an optional dash and number for a name that is
  // already taken.
  const std::regex aside_name(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    const std::string path = dir.file();
    d.make(path);
    // Read before the open, which moves the file away and starts a new one at the same path.
    const std::string original = read_bytes(path);

    Store s;
    testing::internal::CaptureStderr();
    bool opened = s.open(path);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(opened);
    EXPECT_TRUE(s.is_open());
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(count_lines(err), 1) << err;
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;

    auto copies = damaged_copies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::regex_match(copies[0].filename().string(), aside_name))
        << copies[0].filename();
    // The one line printed has to name the copy, so that it can be found.
    EXPECT_NE(err.find(copies[0].filename().string()), std::string::npos) << err;
    EXPECT_EQ(read_bytes(copies[0].string()), original) << "the damaged file must be kept as is";

    // The fresh store is a working one.
    s.set_int("intCristals", 5);
    s.close();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(path));
    // A second open must be silent: the fresh file is not taken for a damaged one again.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.get_int("intCristals"), 5);
  }
}

TEST(StoreDamaged, SecondDamageInTheSameSecondKeepsBothCopies) {
  TempDir dir;
  const std::string path = dir.file();
  // Two rounds normally fall within one second and so ask for the same timestamp; the second copy
  // must get another name rather than replace the first. If the second changes in between, the
  // names differ anyway and the count is still 2.
  for (int round = 0; round < 2; ++round) {
    write_bytes(path, "not a database, round " + std::to_string(round) + std::string(600, '#'));
    Store s;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.open(path));
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(damaged_copies(dir).size(), 2u);
}

TEST(StoreDamaged, UnknownKindRowsAreSkippedAndTheRestKept) {
  TempDir dir;
  const std::string path = dir.file();
  {
    Store s;
    ASSERT_TRUE(s.open(path));
    s.set_int("intCristals", 40);
  }
  // Written behind the store's back, after the block above has closed it. The table has the right
  // shape and only this row's kind is unknown, so the file must stay in place and the row alone is
  // dropped.
  exec_sql(path, "INSERT INTO prefs(key, kind, value) VALUES('odd', 9, 'x')");
  Store s;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(s.open(path));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_NE(err.find("odd"), std::string::npos) << err;
  EXPECT_EQ(s.get_int("intCristals"), 40);
  EXPECT_FALSE(s.has_key("odd"));
  EXPECT_TRUE(damaged_copies(dir).empty());
}

TEST(StoreDamaged, UnopenablePathRunsInMemoryAndTouchesNothing) {
  TempDir dir;
  fs::create_directory(dir.path / "is-a-folder");
  // Opening a FIFO normally blocks until the other end is opened too, and here nobody ever does
  // that.
  ASSERT_EQ(mkfifo(dir.file("a-fifo").c_str(), 0600), 0);  // must not hang the start
  // The parent folder is missing, the path is a folder, or it is no regular file. None is a
  // damaged store, so nothing may be renamed or created.
  const std::string paths[] = {dir.file("missing-folder/prefs.db"), dir.file("is-a-folder"),
                               dir.file("a-fifo")};
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    Store s;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.open(p));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_lines(err), 1) << err;
    EXPECT_FALSE(s.is_open());
    s.set_int("k", 3);
    EXPECT_EQ(s.get_int("k"), 3);
  }
  EXPECT_TRUE(fs::is_directory(dir.path / "is-a-folder"));
  EXPECT_TRUE(damaged_copies(dir).empty());
}

namespace {

// Runs `check` in a child process as an ordinary user (root passes every permission check),
// and returns its exit code: 0 when it passed, otherwise the number of the failed check.
int as_player(const fs::path& owned, const std::function<int()>& check) {
  const uid_t nobody = 65534;
  // The child gives up root below and can change permissions only on files it owns, so they are
  // handed over first: the contents, then the folder itself. lchown changes a link rather than its
  // target.
  if (geteuid() == 0) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(owned, ec))
      if (lchown(e.path().c_str(), nobody, nobody) != 0) return 100;
    if (lchown(owned.c_str(), nobody, nobody) != 0) return 100;
  }
  // Empties the stdio buffers first, so that the child does not inherit pending output and print
  // it again.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because once the user is no longer root the process may not change its
    // group.
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(101);
    // _exit skips the exit handlers and static destructors copied from the parent. Failures
    // recorded by the test macros would stay in the child, so the check reports by number.
    _exit(check());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Codes from 100 up are the helper's own: 100 for a failed handover, 101 for failing to give up
  // root, 102 for a child that did not exit normally. Checks should return small numbers below
  // these.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

// Leaves `coins` in the log only: the process stops without closing (and so without the
// checkpoint that closing makes) after the file itself got `in_file`.
void leave_in_log(const std::string& path, int in_file, int coins) {
  pid_t pid = fork();
  if (pid == 0) {
    Store s;
    if (!s.open(path)) _exit(1);
    s.set_int("intCristals", in_file);
    // Moves in_file into the file itself, so the two values lie apart: after a call with 1 and 77
    // the file holds 1 and the log holds 77.
    s.checkpoint(true);
    s.set_int("intCristals", coins);
    // Leaves without running the destructor of the store, which would close it and copy the log.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

TEST(StoreReadOnly, AReadOnlyFolderStillGivesTheNewestValues) {
  struct Case {
    const char* name;
    bool in_log;     // the newest value is still in the log, not yet in the file
    bool keep_shm;   // the log's shared-memory index was left behind too
    bool file_only;  // only the file is read-only; its folder is writable
  };
  const Case cases[] = {{"values in the file", false, false, false},
                        {"newest value in the log", true, false, false},
                        {"newest value in the log, index left", true, true, false},
                        {"read-only file in a writable folder", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file();
    // The file holds the stale 1, so reading 77 later proves that the log was consulted.
    if (c.in_log) {
      leave_in_log(path, 1, 77);
      ASSERT_GT(fs::file_size(path + "-wal"), 0u);
      // The index cannot be made anew in a folder without the write right, so the store has to get
      // at the log without it.
      if (!c.keep_shm) fs::remove(path + "-shm");
    } else {
      Store s;
      ASSERT_TRUE(s.open(path));
      s.set_int("intCristals", 77);
    }
    // Taken by the parent before any rights change, to compare once the child is done.
    const std::string before = read_bytes(path);
    const int rc = as_player(dir.path, [&] {
      for (const auto& e : fs::directory_iterator(dir.path))
        fs::permissions(e.path(), fs::perms::owner_read);
      // Read and execute still allow listing the folder and reaching its files; without write,
      // nothing can be created, renamed or removed there.
      if (!c.file_only) fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
      Store s;
      testing::internal::CaptureStderr();
      const bool opened = s.open(path);
      const std::string err = testing::internal::GetCapturedStderr();
      // False means that nothing can be saved, not that nothing was read: the steps below still
      // expect 77 from the store and let the run change it in memory.
      if (opened) return 1;
      if (count_lines(err) != 1 || err.find("cannot write") == std::string::npos) return 2;
      if (s.get_int("intCristals") != 77) return 3;
      s.set_int("intCristals", 78);  // kept for the run
      if (s.get_int("intCristals") != 78) return 4;
      return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read_bytes(path), before) << "the file is kept as it is";
    EXPECT_TRUE(damaged_copies(dir).empty());
  }
}

TEST(StoreReadOnly, AFileThatCannotBeReadIsKeptAndSaidSo) {
  TempDir dir;
  const std::string path = dir.file();
  leave_in_log(path, 1, 77);
  fs::remove(path + "-shm");
  const int rc = as_player(dir.path, [&] {
    fs::permissions(path, fs::perms::none);  // not even readable: nothing to show
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    Store s;
    testing::internal::CaptureStderr();
    const bool opened = s.open(path);
    const std::string err = testing::internal::GetCapturedStderr();
    if (opened) return 1;
    // Being unable to read gets a message of its own, and the file must not be set aside as
    // damaged.
    if (count_lines(err) != 1 || err.find("cannot read") == std::string::npos ||
        err.find("kept as it is") == std::string::npos)
      return 2;
    if (!s.entries().empty()) return 3;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  Store s;
  ASSERT_TRUE(s.open(path));
  // The file itself held only 1, so 77 shows that the log was kept too.
  EXPECT_EQ(s.get_int("intCristals"), 77) << "nothing was lost";
}

// ---- durability against a killed process ----

TEST(StoreDurability, SigkillMidWritesLosesNoAcknowledgedWrite) {
  // The seed fixes the targets and the pauses, but scheduling still moves the exact moment of the
  // kill.
  std::mt19937 rng(2026);
  // The rollback journal waits for the disk on every write: fewer rounds.
  const std::pair<eng::Journal, int> journals[] = {{eng::Journal::Wal, 6},
                                                   {eng::Journal::Rollback, 2}};
  for (const auto& [journal, rounds] : journals)
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round) +
                   (journal == eng::Journal::Wal ? " with the log" : " with the rollback journal"));
      TempDir dir;
      const std::string path = dir.file();
      // The child sends each number i through the pipe only after all writes of step i have
      // returned, so a number read by the parent is a promise to be checked.
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(fds[0]);
        Store s;
        if (!s.open(path, journal)) _exit(2);
        for (int i = 0;; ++i) {
          // Mix the kinds, and overwrite a running total so replaced rows are checked too.
          s.set_int("k" + std::to_string(i), i);
          // Lengths run from 0 to 499 and start over, so at i = 501 the text is one character
          // long.
          if (i % 3 == 0) s.set_string("s" + std::to_string(i), std::string(i % 500, 'z'));
          s.set_int("intCristals", i);
          if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
      }
      // The parent's copy of the write end has to go, or the draining loop after the kill would
      // wait forever instead of seeing the end of the pipe.
      close(fds[1]);
      const int target = std::uniform_int_distribution<int>(20, 600)(rng);
      int last = -1, v = 0;
      while (last < target && read(fds[0], &v, sizeof v) == sizeof v) last = v;
      // A random pause of up to 400 microseconds lets the kill land at different points within a
      // write.
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      // Exit codes 2 and 3 mean that the child could not open the store or write to the pipe; then
      // no kill was tested.
      ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
      // Acknowledgements already in the pipe were written before the kill.
      while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
      close(fds[0]);
      ASSERT_GE(last, target);

      EXPECT_EQ(integrity_check(path), "ok");
      Store s;
      testing::internal::CaptureStderr();
      ASSERT_TRUE(s.open(path));
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      int missing = 0;
      for (int i = 0; i <= last; ++i) {
        // A lost key reads as -1 and a wrong value differs from i, so both count as missing.
        missing += s.get_int("k" + std::to_string(i), -1) != i;
        if (i % 3 == 0)
          missing += s.get_string("s" + std::to_string(i), "?") != std::string(i % 500, 'z');
      }
      EXPECT_EQ(missing, 0) << "acknowledged up to " << last;
      // The child may have stored further numbers without getting to report them, so the total can
      // be above the last one acknowledged but never below.
      EXPECT_GE(s.get_int("intCristals"), last);
    }
}

// ---- where the file lives ----

namespace {
// Saves the named environment variables and restores them at the end of the scope, also when an
// ASSERT leaves the test early. With an empty list it only takes back the data folder override.
struct EnvGuard {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  explicit EnvGuard(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      // Copies the text, because later setenv calls may invalidate the pointer from getenv. A
      // variable that was not set is kept apart from an empty one, so it is unset again rather
      // than set to nothing.
      saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (auto& [n, v] : saved) v ? setenv(n.c_str(), v->c_str(), 1) : unsetenv(n.c_str());
    eng::set_data_dir_override("");
  }
};
}  // namespace

TEST(StoreDataDir, OverrideThenEnvThenXdgThenHome) {
  EnvGuard guard({"UPDRAFT_DATA_DIR", "XDG_DATA_HOME", "HOME"});
  struct Case {
    const char* override_dir;
    const char* updraft;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Down the first four rows the winner moves from the override to UPDRAFT_DATA_DIR, XDG_DATA_HOME
  // and HOME. The first two are taken as the folder itself, while "/x" from XDG becomes
  // "/x/updraft". The last row shows a trailing slash being dropped.
  const Case cases[] = {
      {"/o", "/e", "/x", "/h", "/o"},
      {"", "/e", "/x", "/h", "/e"},
      {"", "", "/x", "/h", "/x/updraft"},
      {"", nullptr, nullptr, "/h", "/h/.local/share/updraft"},
      {"", nullptr, "relative/xdg", "/h", "/h/.local/share/updraft"},  // ignored, as XDG says
      {"/o/", nullptr, nullptr, "/h", "/o"},
  };
  auto put = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
  for (const Case& c : cases) {
    eng::set_data_dir_override(c.override_dir);
    put("UPDRAFT_DATA_DIR", c.updraft);
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(eng::data_dir(), c.expected)
        << c.override_dir << "|" << (c.updraft ? c.updraft : "-");
  }
}

TEST(StoreDataDir, StorePathCreatesTheFolder) {
  EnvGuard guard({});
  TempDir dir;
  // Two levels are missing, so creating just the last one would fail.
  const fs::path nested = dir.path / "a" / "b";
  eng::set_data_dir_override(nested.string());
  EXPECT_EQ(eng::store_path(), (nested / "prefs.db").string());
  EXPECT_TRUE(fs::is_directory(nested));
  Store s;
  EXPECT_TRUE(s.open(eng::store_path()));
}

// ---- checkpoints -----------------------------------------------------------------------

namespace {

// The value of a key as the file alone holds it, ignoring the log.
int in_file_alone(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  // Stays -1 when the file cannot be opened, the table is not in it yet or the key has no row.
  int v = -1;
  // immutable=1 makes SQLite read the file without looking at the log or taking locks, even while
  // a store has it open. The path goes into the URI as it stands, so it must contain no ? or %.
  const std::string uri = "file:" + path + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
      // SQLITE_STATIC makes no copy, so the key has to stay alive until the statement is
      // finalized.
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return v;
}

uintmax_t log_size(const std::string& path) {
  std::error_code ec;
  uintmax_t n = fs::file_size(path + "-wal", ec);
  // A log that does not exist counts as size 0.
  return ec ? 0 : n;
}

}  // namespace

TEST(StoreCheckpoints, TheLogReachesTheFileInTheBackgroundAndStaysSmall) {
  TempDir dir;
  const std::string path = dir.file();
  Store s;
  ASSERT_TRUE(s.open(path));
  ASSERT_EQ(s.journal(), eng::Journal::Wal);
  // Past the size at which the background thread is asked to copy the log...
  auto wait_for = [&](int n) {
    // Polls for at most 1000 times 10 ms, about ten seconds, so a checkpoint that never comes
    // fails the test instead of hanging it.
    for (int i = 0; i < 1000 && s.background_checkpoints() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return s.background_checkpoints() >= n;
  };
  for (int i = 1; i <= 300; ++i) s.set_int("intCristals", i);
  ASSERT_TRUE(wait_for(1));
  // That one ran while writes went on; one more while none do copies all of them, as at the
  // pauses between a game's writes.
  s.checkpoint(false);
  ASSERT_TRUE(wait_for(2));
  EXPECT_EQ(in_file_alone(path, "intCristals"), 300) << "copied into the file itself";
  // ...after which the log starts again from its beginning instead of growing.
  const uintmax_t after_first = log_size(path);
  for (int i = 301; i <= 600; ++i) s.set_int("intCristals", i);
  // The slack is 8 pages, 32,768 bytes, while 300 appended pages would add at least 1,228,800.
  EXPECT_LE(log_size(path), after_first + 8 * 4096) << "every write appends a page otherwise";
  // A pause copies everything and empties the log.
  s.checkpoint(true);
  EXPECT_EQ(in_file_alone(path, "intCristals"), 600);
  // The next writes start the log again in the room it has, so the file never grows.
  const uintmax_t room = log_size(path);
  // That is 2,097,152 bytes, far more than the hundred small writes below need, so the size has to
  // stay exactly the same.
  EXPECT_GE(room, 2u * 256 * 4096) << "room made when the store opened";
  for (int i = 601; i <= 700; ++i) s.set_int("intCristals", i);
  EXPECT_EQ(log_size(path), room);
  s.close();
  ASSERT_TRUE(s.open(path));
  EXPECT_EQ(s.get_int("intCristals"), 700);
}

TEST(StoreCheckpoints, ScenesLoadsAndPausesCheckpointThroughTheEngine) {
  TempDir dir;
  // This is the store shared by the whole process, so it has to be closed at the end, before its
  // folder is removed.
  eng::Store& s = eng::store();
  ASSERT_TRUE(s.open(dir.file()));
  eng::start_engine();  // the store's checkpoints join the frame with the other services
  s.set_int("intCristals", 5);
  EXPECT_EQ(in_file_alone(dir.file(), "intCristals"), -1) << "still only in the log";
  eng::engine().send_application_pause(true);
  // Read without waiting: the pause has to finish copying before the call returns, since a paused
  // application may not get to run again.
  EXPECT_EQ(in_file_alone(dir.file(), "intCristals"), 5);
  eng::engine().send_application_pause(false);

  s.set_int("intCristals", 6);
  // Taken before the scene load, so a checkpoint that finishes at once is still counted. This copy
  // is made in the background, which is why the loop below waits, for up to about five seconds.
  const int before = s.background_checkpoints();
  eng::store_keeper().on_scene_loaded();
  for (int i = 0; i < 500 && s.background_checkpoints() == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(s.background_checkpoints(), before + 1);
  EXPECT_EQ(in_file_alone(dir.file(), "intCristals"), 6);
  s.close();
}

TEST(StoreCheckpoints, TheRollbackJournalKeepsValuesWithoutALog) {
  TempDir dir;
  const std::string path = dir.file();
  {
    Store s;
    ASSERT_TRUE(s.open(path, eng::Journal::Rollback));
    s.set_int("intCristals", 9);
    s.set_string("LastSession", "2026-12-01 08:15:42");
    EXPECT_FALSE(fs::exists(path + "-wal"));
    s.checkpoint(true);  // nothing to do, and harmless
    // The store is still open here, so the value got into the file with the write itself and not
    // on closing.
    EXPECT_EQ(in_file_alone(path, "intCristals"), 9) << "written straight into the file";
  }
  Store s;
  ASSERT_TRUE(s.open(path, eng::Journal::Rollback));
  EXPECT_EQ(s.get_int("intCristals"), 9);
  EXPECT_EQ(s.get_string("LastSession"), "2026-12-01 08:15:42");
}

// ---- the file's rights and name ----------------------------------------------------------

TEST(StoreFiles, TheFileAndTheFoldersMadeForItAreThePlayersAloneWhateverTheUmask) {
  EnvGuard guard({});
  // 0000 takes nothing away from newly created files and 0777 takes everything, so the expected
  // rights cannot come from the umask.
  for (mode_t mask : {0000, 0022, 0077, 0777}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    TempDir dir;
    // mkdtemp makes the folder 0700; widening it shows whether the store narrows folders that it
    // did not create.
    fs::permissions(dir.path, fs::perms(0755));
    const fs::path nested = dir.path / "share" / "updraft";
    const mode_t old = umask(mask);
    eng::set_data_dir_override(nested.string());
    const std::string path = eng::store_path();
    Store s;
    const bool opened = s.open(path);
    // The umask belongs to the whole process, so it is put back before the ASSERT, which could
    // leave the test.
    umask(old);
    ASSERT_TRUE(opened);
    s.set_int("intCristals", 3);
    auto mode = [](const fs::path& p) { return static_cast<int>(fs::status(p).permissions()); };
    EXPECT_EQ(mode(dir.path / "share"), 0700);
    EXPECT_EQ(mode(nested), 0700);
    EXPECT_EQ(mode(dir.path), 0755) << "a folder that was there keeps its rights";
    // The log and its index are checked as well, since the log holds the same values as the file.
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
      EXPECT_EQ(mode(nested / f), 0600) << f;
  }
}

TEST(StoreFiles, AnOlderFileReadableByOthersIsMadePrivateButNeverWritable) {
  TempDir dir;
  const std::string path = dir.file();
  {
    Store s;
    ASSERT_TRUE(s.open(path));
    s.set_int("intCristals", 4);
  }
  fs::permissions(path, fs::perms(0644));
  {
    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.get_int("intCristals"), 4);
  }
  // 0644 loses the read rights of group and others and becomes 0600.
  EXPECT_EQ(static_cast<int>(fs::status(path).permissions()), 0600);
  fs::permissions(path, fs::perms(0444));
  {
    Store s;
    testing::internal::CaptureStderr();
    // The result is left unchecked because it depends on the user: root can write a 0444 file and
    // others cannot. The value must be readable either way.
    s.open(path);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.get_int("intCristals"), 4);
  }
  // 0444 becomes 0400: the others lose their right, but the owner is not given the write right
  // that was taken away.
  EXPECT_EQ(static_cast<int>(fs::status(path).permissions()), 0400);
}

TEST(StoreFiles, AFolderNamedLikeAUriIsJustAFolder) {
  EnvGuard guard({});
  TempDir dir;
  const fs::path cwd = fs::current_path();
  // The names must stay relative to be tried at all, because an absolute path starts with a slash
  // and never looks like a URI.
  fs::current_path(dir.path);
  // Read as URIs, these would mean a path under "abc", a database in memory only, and, with %41
  // decoded to A, a path under "Abc".
  for (const char* name : {"file:abc", "file:abc?mode=memory", "file:%41bc"}) {
    SCOPED_TRACE(name);
    eng::set_data_dir_override(name);
    {
      Store s;
      ASSERT_TRUE(s.open(eng::store_path()));
      s.set_int("intCristals", 8);
      EXPECT_EQ(s.path(), std::string(name) + "/prefs.db");
    }
    EXPECT_TRUE(fs::is_regular_file(dir.path / name / "prefs.db"));
    // A second store finds the 8 only if it was written to disk, which a database in memory would
    // not have done.
    Store again;
    ASSERT_TRUE(again.open(eng::store_path()));
    EXPECT_EQ(again.get_int("intCristals"), 8);
  }
  EXPECT_FALSE(fs::exists(dir.path / "abc"));
  EXPECT_FALSE(fs::exists(dir.path / "Abc"));
  // Leaves the folder before the TempDir destructor removes it.
  fs::current_path(cwd);
}
