// The store's two journals: WAL on the desktop, and a rollback journal for file systems
// without shared memory whose files are copied elsewhere between commits (the browser copies
// its folder to IndexedDB). And the listener that tells the page a write reached the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/store.h"

namespace fs = std::filesystem;
using eng::Journal;
using eng::Store;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "updraft-journal-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name = "prefs.db") const { return (path / name).string(); }
};

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

const char* name_of(Journal j) { return j == Journal::Wal ? "wal" : "rollback"; }

// Writes in a child process until killed; returns the last write the child acknowledged.
int write_until_killed(const std::string& path, Journal journal, int target, std::mt19937& rng) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    Store s;
    if (!s.open(path, journal)) _exit(2);
    for (int i = 0;; ++i) {
      s.set_int("k" + std::to_string(i), i);
      if (i % 4 == 0) s.set_string("s" + std::to_string(i), std::string(i % 300, 'q'));
      s.set_int("intCristals", i);
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  close(fds[1]);
  int last = -1, v = 0;
  while (last < target && read(fds[0], &v, sizeof v) == sizeof v) last = v;
  std::this_thread::sleep_for(
      std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300)(rng)));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
  close(fds[0]);
  return WIFSIGNALED(status) ? last : -1;
}

// Writes round after round of one change across many keys, each a transaction with big
// strings (so that it spans pages), in a child process until killed; returns the last round
// the child acknowledged.
int transact_until_killed(const std::string& path, Journal journal, int target, std::mt19937& rng) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(fds[0]);
    Store s;
    if (!s.open(path, journal)) _exit(2);
    for (int round = 1;; ++round) {
      {
        eng::StoreTransaction change(s);
        s.set_int("intCristals", round);
        for (int k = 0; k < 12; ++k)
          s.set_string("part" + std::to_string(k), std::to_string(round) + std::string(900, 'p'));
        s.set_int("bought[14]", round);
      }
      if (write(fds[1], &round, sizeof round) != sizeof round) _exit(3);
    }
  }
  close(fds[1]);
  int last = 0, v = 0;
  while (last < target && read(fds[0], &v, sizeof v) == sizeof v) last = v;
  std::this_thread::sleep_for(
      std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
  close(fds[0]);
  return WIFSIGNALED(status) ? last : -1;
}

}  // namespace

TEST(StoreJournal, TheDesktopKeepsWal) { EXPECT_EQ(eng::platform_journal(), Journal::Wal); }

TEST(StoreJournal, EitherJournalKeepsEveryKindAcrossAReopen) {
  for (Journal j : {Journal::Wal, Journal::Rollback}) {
    SCOPED_TRACE(name_of(j));
    TempDir dir;
    {
      Store s;
      ASSERT_TRUE(s.open(dir.file(), j));
      s.set_int("intCristals", 41);
      s.set_float("soundsVolume", 0.25f);
      s.set_string("LastSession", "2026-12-24 10:00:00");
      s.set_int("gone", 1);
      s.delete_key("gone");
      if (j == Journal::Rollback) {
        // Between commits the file is alone: no journal, no shared-memory index.
        EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"prefs.db"});
      }
    }
    Store again;
    ASSERT_TRUE(again.open(dir.file(), j));
    EXPECT_EQ(again.get_int("intCristals"), 41);
    EXPECT_EQ(again.get_float("soundsVolume"), 0.25f);
    EXPECT_EQ(again.get_string("LastSession"), "2026-12-24 10:00:00");
    EXPECT_FALSE(again.has_key("gone"));
  }
}

// What the page does: after any commit it copies the file alone, as it lies, and a later
// session starts from that copy. With a rollback journal every copy holds every write so far.
TEST(StoreJournal, WithARollbackJournalACopyOfTheFileAloneHoldsEveryWriteSoFar) {
  TempDir dir;
  Store s;
  ASSERT_TRUE(s.open(dir.file(), Journal::Rollback));
  int copies = 0;
  for (int i = 1; i <= 40; ++i) {
    s.set_int("intCristals", i);
    s.set_string("note" + std::to_string(i % 7), std::string(static_cast<size_t>(i) * 37, 'n'));
    if (i % 5 != 0) continue;
    const std::string copy = dir.file("copy-" + std::to_string(i) + ".db");
    fs::copy_file(dir.file(), copy);
    Store c;
    ASSERT_TRUE(c.open(copy, Journal::Rollback));
    EXPECT_EQ(c.get_int("intCristals"), i);
    EXPECT_EQ(c.get_string("note" + std::to_string(i % 7)),
              std::string(static_cast<size_t>(i) * 37, 'n'));
    ++copies;
  }
  EXPECT_EQ(copies, 8);
}

// A file the desktop game left in WAL mode, its newest writes still in the log because the
// game was killed, opens with a rollback journal with nothing lost, and is a lone file after.
TEST(StoreJournal, AFileKilledInWalModeOpensWithARollbackJournalLosingNothing) {
  std::mt19937 rng(16);
  TempDir dir;
  const int last = write_until_killed(dir.file(), Journal::Wal, 120, rng);
  ASSERT_GE(last, 120);
  Store s;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(s.open(dir.file(), Journal::Rollback));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  int missing = 0;
  for (int i = 0; i <= last; ++i) missing += s.get_int("k" + std::to_string(i), -1) != i;
  EXPECT_EQ(missing, 0);
  EXPECT_GE(s.get_int("intCristals"), last);
  s.set_int("intCristals", 7);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"prefs.db"});
}

TEST(StoreJournal, SigkillMidWritesWithARollbackJournalLosesNoAcknowledgedWrite) {
  std::mt19937 rng(2027);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const int target = std::uniform_int_distribution<int>(20, 400)(rng);
    const int last = write_until_killed(dir.file(), Journal::Rollback, target, rng);
    ASSERT_GE(last, target);
    Store s;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(dir.file(),
                       Journal::Rollback));  // a hot journal left by the kill rolls back quietly
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    int missing = 0;
    for (int i = 0; i <= last; ++i) {
      missing += s.get_int("k" + std::to_string(i), -1) != i;
      if (i % 4 == 0)
        missing += s.get_string("s" + std::to_string(i), "?") != std::string(i % 300, 'q');
    }
    EXPECT_EQ(missing, 0) << "acknowledged up to " << last;
    EXPECT_GE(s.get_int("intCristals"), last);
  }
}

// A change of many keys killed anywhere is there whole or not at all, and an acknowledged
// one is never lost, with either journal.
TEST(StoreJournal, AKilledTransactionLeavesAllOfItsKeysOrNone) {
  std::mt19937 rng(25);
  for (Journal j : {Journal::Wal, Journal::Rollback}) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(std::string(name_of(j)) + " round " + std::to_string(round));
      TempDir dir;
      const int target = std::uniform_int_distribution<int>(3, 60)(rng);
      const int last = transact_until_killed(dir.file(), j, target, rng);
      ASSERT_GE(last, target);
      Store s;
      ASSERT_TRUE(s.open(dir.file(), j));
      const int seen = s.get_int("intCristals");
      EXPECT_GE(seen, last) << "an acknowledged change was lost";
      EXPECT_LE(seen, last + 1);
      EXPECT_EQ(s.get_int("bought[14]"), seen);
      for (int k = 0; k < 12; ++k)
        EXPECT_EQ(s.get_string("part" + std::to_string(k)).substr(0, std::to_string(seen).size()),
                  std::to_string(seen))
            << "part" << k;
    }
  }
}

TEST(StoreJournal, ATransactionIsReadAtOnceNestsAndFailsWhole) {
  for (Journal j : {Journal::Wal, Journal::Rollback}) {
    SCOPED_TRACE(name_of(j));
    TempDir dir;
    {
      Store s;
      ASSERT_TRUE(s.open(dir.file(), j));
      {
        eng::StoreTransaction outer(s);
        s.set_int("intCristals", 5);
        EXPECT_EQ(s.get_int("intCristals"), 5) << "reads see the change at once";
        {
          eng::StoreTransaction inner(s);
          s.set_int("ballNum", 14);
        }
        EXPECT_TRUE(s.in_transaction()) << "the inner end commits nothing";
        s.delete_key("gone");
      }
      EXPECT_FALSE(s.in_transaction());
    }
    Store again;
    ASSERT_TRUE(again.open(dir.file(), j));
    EXPECT_EQ(again.get_int("intCristals"), 5);
    EXPECT_EQ(again.get_int("ballNum"), 14);

    // One part that cannot be written (here a trigger of the test's refuses it) and none
    // reaches the file; the game goes on with the values for this run.
    again.set_int("intCristals", 100);
    again.close();
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(dir.file().c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(db,
                             "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN "
                             "NEW.key = 'bought[14]' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(db);
    }
    ASSERT_TRUE(again.open(dir.file(), j));
    testing::internal::CaptureStderr();
    {
      eng::StoreTransaction change(again);
      again.set_int("intCristals", 7);
      again.set_int("bought[14]", 1);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not save a setting"), std::string::npos) << said;
    EXPECT_EQ(again.get_int("intCristals"), 7);
    again.close();
    Store after;
    ASSERT_TRUE(after.open(dir.file(), j));
    EXPECT_EQ(after.get_int("intCristals"), 100);
    EXPECT_FALSE(after.has_key("bought[14]"));
  }
}

TEST(StoreJournal, TheWriteListenerHearsEachWriteThatReachedTheFile) {
  TempDir dir;
  int heard = 0;
  Store s;
  s.set_write_listener([&] { ++heard; });
  s.set_int("before-open", 1);  // in memory: nothing reached a file
  EXPECT_EQ(heard, 0);

  ASSERT_TRUE(s.open(dir.file()));
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"set_int", [&] { s.set_int("intCristals", 3); }},
      {"set_float", [&] { s.set_float("musicVolume", 0.5f); }},
      {"set_string", [&] { s.set_string("LastSession", "x"); }},
      {"delete_key", [&] { s.delete_key("LastSession"); }},
      // The page copies the file once per change, not once per key.
      {"transaction",
       [&] {
         eng::StoreTransaction change(s);
         s.set_int("intCristals", 1);
         s.set_int("bought[14]", 1);
         s.set_string("LastSession", "y");
         s.delete_key("LastSession");
       }},
      {"empty transaction", [&] { eng::StoreTransaction nothing(s); }},
      {"delete_all", [&] { s.delete_all(); }},
  };
  for (const Case& c : cases) {
    const int was = heard;
    c.write();
    EXPECT_EQ(heard, was + (std::string(c.what) == "empty transaction" ? 0 : 1)) << c.what;
  }
  EXPECT_EQ(s.get_int("intCristals"), 0) << "delete_all ran";

  s.close();
  s.set_int("after-close", 1);
  EXPECT_EQ(heard, static_cast<int>(std::size(cases)) - 1);
}
