// The preference store: values and types, what reaches the disk when, and recovery from
// files that are damaged, locked or stop accepting writes.
#include "platform/prefs/pref_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/prefs_frame_commit.hpp"
#include "platform/prefs/temp_dir.hpp"
#include "support/harness.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using furrow_test::ReadFile;
using furrow_test::TempDir;
using furrow_test::WriteFile;

// Runs `body` in a forked child and returns its exit code; the child never returns here.
int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  // _exit ends the child without running exit handlers or the destructors of objects copied from
  // the parent. Locals of the body are still destroyed if it returns normally, so a body that
  // imitates a crash has to call _exit itself.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus the signal number, for example 139 for signal 11, so
  // it cannot pass for a clean exit of 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> DamagedNames(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos) names.push_back(name);
  }
  // Directory order is unspecified. Sorting puts a moved database ahead of its companions, because
  // its name is a prefix of the names ending in -shm and -wal.
  std::sort(names.begin(), names.end());
  return names;
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  // A failed ASSERT returns from this helper only; the calling test records the failure and
  // carries on.
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

TEST(PrefStore, ValuesOfEveryTypeSurviveReopen) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  // The explicit length keeps the zero byte and the letter after it; without it the string would
  // end at "a".
  const std::string withNul("a\0b", 3);
  {
    auto store = PrefStore::OpenFile(path);
    ASSERT_TRUE(store->WritingToFile());
    store->SetInt("min", std::numeric_limits<int32_t>::min());
    store->SetInt("max", std::numeric_limits<int32_t>::max());
    store->SetFloat("Senstivity", 0.1f);
    store->SetFloat("negzero", -0.0f);
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("model", R"({"SelectedPlayer":0,"Cash":300})");
    store->SetString("empty", "");
    store->SetString("nul", withNul);
    store->SetString("", "empty key");
    store->SetString("PlayerName", "Zoë 🚜");
    // No Save and no EndFrame: closing the store commits.
  }
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store->GetFloat("Senstivity"), 0.1f);
  // Negative zero compares equal to zero, so the sign bit has to be checked instead.
  EXPECT_TRUE(std::signbit(store->GetFloat("negzero", 1.0f)));
  EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so an equality check could not pass.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
  EXPECT_EQ(store->GetString("model"), R"({"SelectedPlayer":0,"Cash":300})");
  EXPECT_TRUE(store->HasKey("empty"));
  // A stored empty string is a value, so the default must not replace it.
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_EQ(store->GetString("PlayerName"), "Zoë 🚜");
}

// The same contract for both kinds of store; the file store is also checked after reopening.
class PrefStoreKinds : public testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<PrefStore> Open() {
    return GetParam() ? PrefStore::OpenFile(dir_.File("prefs.sqlite3")) : PrefStore::OpenMemory();
  }
  // Reopens a file store; a memory store stays as it is.
  void Reopen(std::unique_ptr<PrefStore>& store) {
    // Closing a memory store would lose its contents, so the checks after this call run on the
    // same store.
    if (!GetParam()) return;
    // Closes the old store first. Assigning directly would open the second store while the first
    // still held the file with its changes uncommitted.
    store.reset();
    store = Open();
  }
  // As a fixture member the folder outlives the stores, which are locals of the test body.
  TempDir dir_;
};

TEST_P(PrefStoreKinds, TypesKeysAndDeletion) {
  auto store = Open();
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins", 7), 7);
  EXPECT_EQ(store->GetString("Coins", "none"), "none");

  store->SetInt("Coins", 250);
  store->SetFloat("Senstivity", 0.75f);
  store->SetString("PlayerName", "Ann");
  store->SetInt("Cars0", 1);
  store->SetInt("Cars1", 1);
  // Visible before any commit.
  EXPECT_EQ(store->GetInt("Coins"), 250);

  // A value read as another type gives the default, whatever the pair of types.
  EXPECT_EQ(store->GetFloat("Coins", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("Coins", "d"), "d");
  EXPECT_EQ(store->GetInt("Senstivity", -1), -1);
  EXPECT_EQ(store->GetString("Senstivity", "d"), "d");
  EXPECT_EQ(store->GetInt("PlayerName", -1), -1);
  EXPECT_EQ(store->GetFloat("PlayerName", -1.0f), -1.0f);

  // Setting another type replaces the type.
  store->SetString("Cars1", "yes");
  EXPECT_EQ(store->GetInt("Cars1", -1), -1);
  EXPECT_EQ(store->GetString("Cars1"), "yes");

  store->DeleteKey("Cars0");
  // Deleting a key that was never set must do no harm to the other changes of the frame.
  store->DeleteKey("never-set");
  store->EndFrame();
  Reopen(store);
  EXPECT_EQ(store->GetInt("Coins"), 250);
  EXPECT_EQ(store->GetFloat("Senstivity"), 0.75f);
  EXPECT_EQ(store->GetString("Cars1"), "yes");
  EXPECT_FALSE(store->HasKey("Cars0"));
  EXPECT_EQ(store->GetInt("Cars0", 5), 5);

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("Coins"));
  // Set after DeleteAll and before the commit: the deletion must remove the older keys without
  // taking this one.
  store->SetInt("Level", 1);
  store->Save();
  Reopen(store);
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_FALSE(store->HasKey("PlayerName"));
  EXPECT_EQ(store->GetInt("Level"), 1);
}

// The parameter is true for a file store and false for a memory store, and the test names follow
// it.
INSTANTIATE_TEST_SUITE_P(Both, PrefStoreKinds, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// A crash loses at most the frame it happened in: the child dies without closing the store.
TEST(PrefStore, CrashLosesOnlyTheUncommittedFrame) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  const int code = RunInChild([&] {
    auto store = PrefStore::OpenFile(path);
    store->SetInt("A", 1);
    store->EndFrame();
    // These two changes belong to a frame that never ends. They must be readable in the child but
    // absent from the file, where A stays at 1.
    store->SetInt("B", 2);
    store->SetInt("A", 3);
    if (store->GetInt("B") != 2 || store->GetInt("A") != 3) return 1;
    // Leaves from inside the lambda so the store's destructor, which would commit, does not run.
    _exit(0);
  });
  ASSERT_EQ(code, 0);
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("A"), 1);
  EXPECT_FALSE(store->HasKey("B"));
}

struct DamageCase {
  const char* name;
  // Leaves something bad at `path`.
  std::function<void(const std::string& path)> damage;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefStoreDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(PrefStoreDamage, FileIsMovedAsideAndAFreshStoreStarted) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  GetParam().damage(path);
  // Read after the damage is done, to show later that the file set aside is byte for byte the bad
  // one.
  const std::string before = ReadFile(path);

  Log::ClearRecent();
  auto store = PrefStore::OpenFile(path);
  // One line for the whole recovery; it has to name both the original path and the new file.
  ASSERT_EQ(Log::Recent().size(), 1u);
  const std::string line = Log::Recent().back();

  const auto aside = DamagedNames(dir);
  ASSERT_FALSE(aside.empty());
  // The names are sorted, so the first is the database itself and not one of its companions.
  const std::string& main = aside.front();
  EXPECT_EQ(main.rfind("prefs.sqlite3.damaged-", 0), 0u) << main;
  // prefs.sqlite3.damaged-YYYYMMDD-HHMMSS
  EXPECT_EQ(main.size(), std::strlen("prefs.sqlite3.damaged-") + 15) << main;
  EXPECT_NE(line.find(path), std::string::npos) << line;
  EXPECT_NE(line.find(main), std::string::npos) << line;
  // Compared as a flag: a failure must not print kilobytes of pages.
  EXPECT_TRUE(ReadFile(dir.File(main)) == before);

  EXPECT_TRUE(store->WritingToFile());
  EXPECT_FALSE(store->HasKey("Coins"));
  store->SetInt("Coins", 42);
  // Closing and opening again shows that the replacement is a working database on disk and not
  // just values in memory.
  store.reset();
  store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("Coins"), 42);
}

// SQLite refuses this text because it does not begin with the header that marks a database file.
const std::string kGarbage = "this is a shopping list, not a database\n" + std::string(5000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreDamage,
    testing::Values(DamageCase{"Garbage",
                               [](const std::string& path) { WriteFile(path, kGarbage); }},
                    DamageCase{"TruncatedDatabase",
                               [](const std::string& path) {
                                 {
                                   auto store = PrefStore::OpenFile(path);
                                   for (int i = 0; i < 400; ++i) {
                                     store->SetString("key" + std::to_string(i),
                                                      std::string(300, 'v'));
                                   }
                                 }
                                 EXPECT_FALSE(fs::exists(path + "-wal"));
                                 fs::resize_file(path, fs::file_size(path) / 2);
                               }},
                    DamageCase{"EmptyFile", [](const std::string& path) { WriteFile(path, ""); }},
                    DamageCase{"ForeignTable",
                               [](const std::string& path) {
                                 sqlite3* db = nullptr;
                                 sqlite3_open(path.c_str(), &db);
                                 Exec(db, "CREATE TABLE prefs (name TEXT, amount REAL)");
                                 sqlite3_close(db);
                               }}),
    [](const auto& info) { return info.param.name; });

TEST(PrefStore, StaleWalIsMovedWithTheDamagedFile) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  WriteFile(path, kGarbage);
  WriteFile(path + "-wal", std::string(4096, 'w'));
  auto store = PrefStore::OpenFile(path);
  const auto aside = DamagedNames(dir);
  ASSERT_GE(aside.size(), 2u);
  // In sorted order the database comes first, then -shm, then -wal. The test writes no -shm file
  // itself, yet one must be among the names.
  EXPECT_EQ(aside[1], aside[0] + "-shm");
  ASSERT_EQ(aside.back(), aside[0] + "-wal");
  EXPECT_TRUE(ReadFile(dir.File(aside.back())) == std::string(4096, 'w'));
  // The fresh store may have a -wal file of its own, so what counts is that the old contents are
  // gone and not that the file is absent.
  EXPECT_FALSE(fs::exists(path + "-wal") && ReadFile(path + "-wal") == std::string(4096, 'w'));
}

// Saves that exist but cannot be read at start-up for a reason that is not damage: the file is
// never moved aside and never written over, the session runs from memory with one log line,
// and once the condition passes the saves read exactly as they were.
struct UnreadableCase {
  const char* name;
  // Makes `path` unreadable inside the forked child that opens it; nothing to undo there.
  std::function<void(const std::string& path)> block;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class PrefStoreUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(PrefStoreUnreadable, SavesAreLeftUntouched) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  PrefStore::OpenFile(path)->SetInt("Coins", 9000);
  const int code = RunInChild([&] {
    Log::SetMinimumLevel(LogLevel::Exception);
    GetParam().block(path);
    Log::ClearRecent();
    auto store = PrefStore::OpenFile(path);
    if (store->WritingToFile()) return 2;
    if (Log::Recent().size() != 1) return 3;
    if (Log::Recent().back().find("left untouched") == std::string::npos) return 4;
    // A fresh session writes its own starting values...
    if (store->HasKey("Coins")) return 5;
    store->SetInt("Coins", 500);
    store->EndFrame();
    store->Save();
    if (store->GetInt("Coins") != 500) return 6;
    store.reset();
    _exit(0);
  });
  ASSERT_EQ(code, 0);
  // ...which never reach the file.
  EXPECT_TRUE(DamagedNames(dir).empty());
  auto store = PrefStore::OpenFile(path);
  EXPECT_TRUE(store->WritingToFile());
  EXPECT_EQ(store->GetInt("Coins"), 9000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreUnreadable,
    testing::Values(
        // Another program holds the file exclusively for longer than the start-up waits.
        UnreadableCase{"Locked",
                       [](const std::string& path) {
                         static sqlite3* locker = nullptr;
                         sqlite3_open(path.c_str(), &locker);
                         Exec(locker,
                              "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                              "SELECT count(*) FROM prefs");
                       }},
        // A full disk: not even the shared-memory file beside the store can be made.
        UnreadableCase{"DiskFull",
                       [](const std::string&) {
                         signal(SIGXFSZ, SIG_IGN);
                         rlimit none{};
                         getrlimit(RLIMIT_FSIZE, &none);
                         none.rlim_cur = 0;
                         setrlimit(RLIMIT_FSIZE, &none);
                       }}),
    [](const auto& info) { return info.param.name; });

// SQLite quietly rolls a torn log back to its last whole commit; the store notices when that
// dropped changes it had saved durably, and says so.
TEST(PrefStore, TornLogThatLosesSavedChangesIsLogged) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  ASSERT_EQ(RunInChild([&]() -> int {
              auto store = PrefStore::OpenFile(path);
              store->SetInt("Level", 1);
              store->Save();
              store->SetInt("Level", 2);
              store->Save();
              _exit(0);  // no close, no checkpoint: both commits live only in the log
            }),
            0);
  ASSERT_TRUE(fs::exists(path + "-wal"));
  // Tear the last frame of the log.
  const auto size = fs::file_size(path + "-wal");
  std::string wal = ReadFile(path + "-wal");
  wal[size - 10] = static_cast<char>(wal[size - 10] ^ 0x5a);
  WriteFile(path + "-wal", wal);

  Log::ClearRecent();
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("Level"), 1);
  ASSERT_EQ(Log::Recent().size(), 1u);
  EXPECT_NE(Log::Recent().back().find("last changes are lost"), std::string::npos)
      << Log::Recent().back();
  EXPECT_TRUE(DamagedNames(dir).empty());
  // Once written again the store is consistent and quiet.
  store->SetInt("Level", 3);
  store->Save();
  store.reset();
  Log::ClearRecent();
  store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("Level"), 3);
  EXPECT_TRUE(Log::Recent().empty());
}

// Values another program (or a damaged write) left in the file: whole numbers beyond 32 bits
// are clamped and logged with the stored value; values that are no number of their type are
// moved to prefs_aside, logged, and read as the default.
TEST(PrefStore, StoredValuesOutsideTheirTypeAreClampedOrKeptAside) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  {
    auto store = PrefStore::OpenFile(path);
    store->SetInt("keep", 7);
    store->Save();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  Exec(db,
       "INSERT INTO prefs VALUES ('Coins', 0, 4294967396), ('Crystals', 0, 2147483648), "
       "('debt', 0, -9999999999), ('digits', 0, '123'), ('huge', 0, '99999999999999999999999'), "
       "('whole', 0, 12.0), ('text', 0, 'abc'), ('half', 0, 12.5), ('wordy', 1, 'soft'), "
       "('odd', 9, 1)");
  sqlite3_close(db);

  Log::ClearRecent();
  auto store = PrefStore::OpenFile(path);
  const int32_t max = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(store->GetInt("Coins", 500), max);
  EXPECT_EQ(store->GetInt("Crystals", 5), max);
  EXPECT_EQ(store->GetInt("debt"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("digits"), 123);
  EXPECT_EQ(store->GetInt("huge"), max);
  EXPECT_EQ(store->GetInt("whole"), 12);
  EXPECT_EQ(store->GetInt("keep"), 7);
  for (const char* key : {"text", "half", "wordy", "odd"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }
  std::string log;
  for (const std::string& line : Log::Recent()) log += line + "\n";
  for (const char* shown : {"Coins = 4294967396", "Crystals = 2147483648", "debt = -9999999999",
                            "text = 'abc'", "half = 12.5", "wordy = 'soft'"}) {
    EXPECT_NE(log.find(shown), std::string::npos) << shown << " in\n" << log;
  }
  EXPECT_NE(log.find("prefs_aside"), std::string::npos) << log;
  // Writing the key again does not destroy what was kept aside.
  store->SetInt("text", 3);
  store.reset();
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs_aside ORDER BY key", -1, &stmt,
                               nullptr),
            SQLITE_OK);
  std::string aside;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    aside += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    aside += "=";
    aside += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    aside += " ";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(aside, "half=12.5 odd=1 text=abc wordy=soft ");
  // Read once: a second start is quiet and the clamped values stay clamped.
  Log::ClearRecent();
  store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("text"), 3);
  EXPECT_EQ(store->GetInt("Coins"), max);
}

// Level ends and exit fold the write-ahead log into the store file.
TEST(PrefStore, CheckpointLeavesTheSavesInTheStoreFile) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  ASSERT_EQ(RunInChild([&]() -> int {
              auto store = PrefStore::OpenFile(path);
              for (int i = 0; i < 200; ++i) {
                store->SetString("k" + std::to_string(i), std::string(500, 'x'));
                store->EndFrame();
              }
              store->SetInt("Level", 9);
              store->Checkpoint();
              _exit(0);  // killed after the level end: no close
            }),
            0);
  std::error_code ec;
  EXPECT_EQ(fs::file_size(path + "-wal", ec), 0u);
  // The file alone, without its log, holds the saves.
  fs::remove(path + "-wal", ec);
  fs::remove(path + "-shm", ec);
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("Level"), 9);
  EXPECT_EQ(store->GetString("k199").size(), 500u);
}

TEST(DataDir, OneRunningGamePerDataFolder) {
  TempDir dir;
  std::string error;
  auto first = DataDirLock::Acquire(dir.Path(), error);
  ASSERT_TRUE(first);
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(DataDirLock::Acquire(dir.Path(), error));
  EXPECT_NE(error.find("already running"), std::string::npos) << error;
  EXPECT_NE(error.find(dir.Path()), std::string::npos) << error;
  first.reset();
  error.clear();
  EXPECT_TRUE(DataDirLock::Acquire(dir.Path(), error)) << error;
}

TEST(PrefStore, UnopenableLocationRunsFromMemory) {
  TempDir dir;
  // A plain file where the folder should be: nothing can be created below it.
  WriteFile(dir.File("blocker"), "keep me");
  const std::string path = dir.File("blocker/prefs.sqlite3");
  Log::ClearRecent();
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(Log::Recent().size(), 1u);
  EXPECT_FALSE(store->WritingToFile());
  store->SetInt("Coins", 5);
  // With no file behind the store, ending a frame and saving must neither fail nor lose the value.
  store->EndFrame();
  store->Save();
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_EQ(ReadFile(dir.File("blocker")), "keep me");
  // Nothing is set aside here, since no database exists at that path.
  EXPECT_TRUE(DamagedNames(dir).empty());
}

// The file stops taking writes in the middle of a run (here a file-size limit, as a full disk
// would): the game keeps its values in memory, logs once, and writes everything back once the
// file can be written again.
TEST(PrefStore, WriteFailureMidRunKeepsValuesAndRecovers) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  const std::string big(1024, 'z');
  // Runs in a child because the size limit and the ignored signal apply to a whole process and
  // would otherwise affect the other tests.
  const int code = RunInChild([&] {
    // By default this signal kills a process that writes past its file-size limit. Ignored, the
    // write fails with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    // The failure is expected; Recent() still records it.
    Log::SetMinimumLevel(LogLevel::Exception);
    auto store = PrefStore::OpenFile(path);
    store->SetInt("before", 1);
    store->Save();

    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again later. The 200 values of
    // 1024 bytes come to 204,800 bytes, over three times the 65,536 allowed.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);

    Log::ClearRecent();
    for (int i = 0; i < 200; ++i) store->SetString("big" + std::to_string(i), big);
    store->EndFrame();
    // Each check returns its own code, as a failure recorded by the test framework in the child
    // would not reach the parent.
    if (store->WritingToFile()) return 2;
    if (Log::Recent().size() != 1) return 3;
    if (store->GetString("big199") != big || store->GetInt("before") != 1) return 4;
    // A set and a deletion made while writing fails; both must reach the file after the recovery.
    store->SetInt("during", 2);
    store->DeleteKey("big0");
    store->EndFrame();
    store->Save();
    // The limit still applies, so this save fails too, and the count below shows it added no
    // second log line.
    if (store->WritingToFile()) return 5;
    if (Log::Recent().size() != 1) return 6;

    setrlimit(RLIMIT_FSIZE, &old);
    // With the limit restored, one Save has to write back everything held in memory and return the
    // store to its file.
    store->Save();
    if (!store->WritingToFile()) return 7;
    store->SetInt("after", 3);
    store->EndFrame();
    // Skips the store's destructor, so the last value must have reached the disk through EndFrame.
    _exit(0);
  });
  ASSERT_EQ(code, 0);
  auto store = PrefStore::OpenFile(path);
  // A failed write is not damage, so the original file must stay in place.
  EXPECT_TRUE(DamagedNames(dir).empty());
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetInt("during"), 2);
  EXPECT_EQ(store->GetInt("after"), 3);
  EXPECT_FALSE(store->HasKey("big0"));
  EXPECT_EQ(store->GetString("big1"), big);
  EXPECT_EQ(store->GetString("big199"), big);
}

TEST(Prefs, FacadeUsesTheCurrentStoreElseAMemoryStore) {
  Prefs::Use(nullptr);
  Prefs::SetInt("Coins", 10);
  EXPECT_EQ(Prefs::GetInt("Coins"), 10);

  auto store = PrefStore::OpenMemory();
  // The facade gets a plain pointer while the test keeps ownership, so the store must stay alive
  // for as long as it is in use.
  Prefs::Use(store.get());
  EXPECT_FALSE(Prefs::HasKey("Coins"));
  Prefs::SetFloat("Senstivity", 0.5f);
  Prefs::SetString("PlayerName", "Ann");
  EXPECT_EQ(store->GetFloat("Senstivity"), 0.5f);
  EXPECT_EQ(Prefs::GetString("PlayerName"), "Ann");
  Prefs::DeleteKey("PlayerName");
  EXPECT_FALSE(store->HasKey("PlayerName"));
  Prefs::DeleteAll();
  EXPECT_FALSE(store->HasKey("Senstivity"));

  Prefs::Use(nullptr);
  // The fallback store kept its value while another store was current.
  EXPECT_EQ(Prefs::GetInt("Coins"), 10);
  // The fallback lives on after this test, so it is emptied to keep the value from showing up in
  // others.
  Prefs::DeleteAll();
}

// What another connection sees is what is committed on disk.
std::string CommittedValue(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  // A separate read-only connection, so it cannot see changes that the store has not committed.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
  // Returned when the query finds no row, which tells a missing key from a stored value.
  std::string value = "absent";
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    // Copied before the statement is finalized, because SQLite frees the column text then. SQLite
    // converts a number to text here, so the integer 4 reads as "4".
    value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  // Must come before the close: sqlite3_close refuses while a statement is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

TEST(Prefs, FrameLoopCommitsTheCurrentStore) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite3");
  auto store = PrefStore::OpenFile(path);
  PrefsFrameCommit commit;
  testing_support::Harness harness;
  // The engine is given a plain pointer. The commit system is declared before the harness, so it
  // is destroyed after it.
  harness.engine().AddSystem(&commit);
  Prefs::Use(store.get());

  harness.Frame();
  Prefs::SetInt("Level", 4);
  EXPECT_EQ(Prefs::GetInt("Level"), 4);
  // The value is set between frames, so the program sees it at once while the disk does not. The
  // next frame commits it.
  EXPECT_EQ(CommittedValue(path, "Level"), "absent");
  harness.Frame();
  EXPECT_EQ(CommittedValue(path, "Level"), "4");

  // Detaches the store before it is destroyed, so the facade does not keep a dangling pointer.
  Prefs::Use(nullptr);
}

TEST(DataDir, FollowsXdgDataHomeElseHome) {
  TempDir dir;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because the later setenv calls may invalidate what getenv returned. The old pointers
  // are then only tested for null, to tell an unset variable from an empty one.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  const std::string savedHome = oldHome ? oldHome : "";

  setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
  EXPECT_EQ(DefaultDataDir(), dir.File("xdg/furrow"));
  EXPECT_TRUE(fs::is_directory(dir.File("xdg/furrow")));

  setenv("HOME", dir.File("home").c_str(), 1);
  // An empty or relative XDG_DATA_HOME counts as unset, so the path under HOME is expected for
  // both.
  for (const char* xdg : {"", "relative/dir"}) {
    setenv("XDG_DATA_HOME", xdg, 1);
    EXPECT_EQ(DefaultDataDir(), dir.File("home/.local/share/furrow")) << xdg;
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), dir.File("home/.local/share/furrow"));
  EXPECT_TRUE(fs::is_directory(dir.File("home/.local/share/furrow")));
  EXPECT_EQ(PrefsPathIn("/data"), "/data/prefs.sqlite3");

  // The variable was removed above, so it needs setting again only if it existed before. The
  // checks are all EXPECT, which lets the test reach this point even after a failure.
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  setenv("HOME", savedHome.c_str(), 1);
  if (!oldHome) unsetenv("HOME");
}

}  // namespace
}  // namespace engine
