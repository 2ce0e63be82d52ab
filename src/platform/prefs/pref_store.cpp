// SQLite behind the preference store: one table of (key, type, value), WAL journal, one open
// transaction per frame that wrote, and the recovery paths for files that go bad.
#include "platform/prefs/pref_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Value = std::variant<int32_t, float, std::string>;

// The type column; the numbers are on disk, so they never change meaning.
enum TypeTag : int { kInt = 0, kFloat = 1, kString = 2 };

// A failing disk is retried this often from EndFrame; Save retries at once.
constexpr auto kRetryInterval = std::chrono::seconds(2);
// Long enough to ride out another connection's short write, short enough not to stall a frame.
constexpr int kBusyTimeoutMs = 200;
// Start-up may wait a little longer for a lock, and tries a few times, before it gives up on
// reading the saves for this session.
constexpr int kOpenBusyTimeoutMs = 500;
constexpr int kOpenAttempts = 3;
constexpr auto kOpenRetryPause = std::chrono::milliseconds(100);
// Beside the store: the write counter as of the last durable Save, so that a log that lost
// synced commits on the way back in can be told from one that simply had nothing more.
constexpr const char* kMarkSuffix = ".mark";

enum class OpenStatus { Ok, Damaged, Unavailable };

struct Opened {
  OpenStatus status = OpenStatus::Ok;
  std::string reason;
};

// Only a file SQLite has read and found wanting is damage. A lock, a full disk or an I/O error
// says nothing about the saves inside, so they never send the file aside.
bool IsDamageCode(int rc, bool schemaStep) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    case SQLITE_ERROR:
      // A statement on our own table that does not compile: the table has another shape.
      return schemaStep;
    default:
      return false;
  }
}

int64_t ReadMark(const std::string& path) {
  std::FILE* f = std::fopen((path + kMarkSuffix).c_str(), "rb");
  if (!f) return 0;
  char buf[32] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(buf, buf + n, value);
  return ec == std::errc() && value > 0 ? value : 0;
}

void WriteMark(const std::string& path, int64_t value) {
  const std::string mark = path + kMarkSuffix;
  const std::string temp = mark + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  const std::string text = std::to_string(value);
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) {
    std::remove(temp.c_str());
    return;
  }
  std::error_code ec;
  fs::rename(temp, mark, ec);
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Renames the file and its WAL companions out of the way. Returns the new name, empty when
// the file itself could not be moved.
std::string MoveAside(const std::string& path) {
  std::error_code ec;
  std::string base = path + ".damaged-" + Timestamp();
  std::string aside = base;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string companion = path + suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, aside + suffix, ec);
    // A WAL left beside the fresh file would be replayed into it.
    if (ec) fs::remove(companion, ec);
  }
  // The fresh store counts its writes from zero again.
  fs::remove(path + kMarkSuffix, ec);
  return aside;
}

}  // namespace

struct PrefStore::Impl {
  std::string path;  // empty: memory store
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* clear = nullptr;
  sqlite3_stmt* bump = nullptr;
  bool inTransaction = false;
  // Commits made to the file, counted inside it; `markedWrites` is what the mark file says.
  int64_t writes = 0;
  int64_t markedWrites = 0;
  // The file held saves that could not be read at start-up: this session must never write
  // over them, so it keeps to memory until it ends.
  bool protectUnread = false;
  // Commits since the last sync of the WAL.
  bool unsynced = false;
  // A file store whose file failed; the cache is the whole truth until it is written back.
  bool detached = false;
  Clock::time_point nextRetry{};
  std::unordered_map<std::string, Value> cache;

  ~Impl() { CloseDb(); }

  void CloseDb() {
    for (sqlite3_stmt** s : {&begin, &commit, &upsert, &erase, &clear, &bump}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    inTransaction = false;
    unsynced = false;
  }

  std::string ErrorText(int rc) const {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
  }

  // Opens the file, checks it and prepares the statements. With `rows`, also reads the table.
  Opened OpenDb(std::unordered_map<std::string, Value>* rows) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, false);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, rows ? kOpenBusyTimeoutMs : kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not delete a WAL that may be all
    // that is left of the last frames: it goes aside with the damaged file.
    SetPersistWal(true);

    Opened check = QuickCheck();
    if (check.status != OpenStatus::Ok) return check;
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                      "type INTEGER NOT NULL, value) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, true);

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
        {&clear, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements) {
      rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      // A prefs table of some other shape is a file that is not ours.
      if (rc != SQLITE_OK) return Fail(rc, true);
    }
    // The write counter's table, made only once the file has proven to be ours.
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS furrow_meta (name TEXT PRIMARY KEY NOT NULL, "
                      "value INTEGER NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, true);
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO furrow_meta (name, value) VALUES ('writes', 1) "
                            "ON CONFLICT(name) DO UPDATE SET value = value + 1",
                            -1, SQLITE_PREPARE_PERSISTENT, &bump, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, true);
    // Only a file that passed its checks is switched to WAL, which rewrites its header.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, false);
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, false);
    if (rows) {
      Opened read = ReadRows(*rows);
      if (read.status != OpenStatus::Ok) return read;
    }
    Opened counted = ReadWrites();
    if (counted.status != OpenStatus::Ok) return counted;
    SetPersistWal(false);
    return {};
  }

  Opened ReadWrites() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT value FROM furrow_meta WHERE name = 'writes'", -1,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, true);
    writes = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) writes = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc, true);
    return {};
  }

  // A log that SQLite found torn is rolled back to its last whole commit without a word; the
  // mark written at the last durable Save tells when that dropped saves the game had made.
  void CheckMark() {
    markedWrites = ReadMark(path);
    if (markedWrites > writes) {
      Log::Warningf(
          "prefs: {} came back with fewer saved changes than were written (write {} of {}); "
          "its write-ahead log was damaged and the last changes are lost",
          path, writes, markedWrites);
    }
    markedWrites = writes;
  }

  void SetPersistWal(bool persist) {
    int flag = persist ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
  }

  Opened QuickCheck() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, true);
    std::string verdict;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      if (verdict.empty() && text) verdict = text;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc, true);
    if (verdict != "ok") {
      CloseDb();
      return {OpenStatus::Damaged, "integrity check: " + verdict};
    }
    return {};
  }

  // A row the game cannot take as its type: left out of the cache and moved to `prefs_aside`
  // once the file has been read, so that neither the default the game reads nor the next write
  // of that key destroys what was there.
  struct AsideRow {
    std::string key;
    int type = 0;
    std::string shown;  // the stored value as the log shows it
  };
  std::vector<AsideRow> aside;

  // SQLite hands back a whole number however it was stored (as an integer, as text of digits,
  // as an integral real); anything else is not a number the game wrote.
  static std::optional<int64_t> WholeNumber(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
      case SQLITE_INTEGER:
        return sqlite3_column_int64(stmt, column);
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt, column);
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
        if (d >= 9.2e18 || d <= -9.2e18) return d > 0 ? std::numeric_limits<int64_t>::max()
                                                       : std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        int64_t value = 0;
        if (!text || size == 0) return std::nullopt;
        const auto [end, ec] = std::from_chars(text, text + size, value);
        if (ec == std::errc::result_out_of_range) {
          return text[0] == '-' ? std::numeric_limits<int64_t>::min()
                                : std::numeric_limits<int64_t>::max();
        }
        if (ec != std::errc() || end != text + size) return std::nullopt;
        return value;
      }
      default:
        return std::nullopt;
    }
  }

  static std::string Shown(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
      case SQLITE_NULL:
        return "NULL";
      case SQLITE_BLOB:
        return "a blob of " + std::to_string(sqlite3_column_bytes(stmt, column)) + " bytes";
      case SQLITE_TEXT: {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        std::string s(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
        if (s.size() > 40) s = s.substr(0, 40) + "...";
        return "'" + s + "'";
      }
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? text : "";
      }
    }
  }

  Opened ReadRows(std::unordered_map<std::string, Value>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, true);
    aside.clear();
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* keyBytes = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
      std::string key(keyBytes ? keyBytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
      const int type = sqlite3_column_int(stmt, 1);
      switch (type) {
        case kInt: {
          using L = std::numeric_limits<int32_t>;
          const std::optional<int64_t> whole = WholeNumber(stmt, 2);
          if (!whole) {
            aside.push_back({std::move(key), type, Shown(stmt, 2)});
            break;
          }
          const auto value = static_cast<int32_t>(std::clamp<int64_t>(*whole, L::min(), L::max()));
          if (value != *whole) {
            Log::Warningf("prefs: stored {} = {} is outside the 32-bit range; reading it as {}",
                          key, Shown(stmt, 2), value);
          }
          rows.insert_or_assign(std::move(key), value);
          break;
        }
        case kFloat: {
          const int stored = sqlite3_column_type(stmt, 2);
          // SQLite stores a NaN as NULL.
          if (stored == SQLITE_NULL) {
            rows.insert_or_assign(std::move(key), std::numeric_limits<float>::quiet_NaN());
          } else if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT) {
            rows.insert_or_assign(std::move(key),
                                  static_cast<float>(sqlite3_column_double(stmt, 2)));
          } else {
            aside.push_back({std::move(key), type, Shown(stmt, 2)});
          }
          break;
        }
        case kString: {
          const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
          rows.insert_or_assign(
              std::move(key),
              std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2))));
          break;
        }
        default:
          aside.push_back({std::move(key), type, Shown(stmt, 2)});
          break;
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(rc, true);
    return {};
  }

  // Moves the rows ReadRows could not take into `prefs_aside`, with the time they were found.
  // A failure leaves them where they were; they are still out of the cache and logged.
  void SetAside() {
    if (aside.empty() || !db) return;
    for (const AsideRow& row : aside) {
      Log::Warningf(
          "prefs: stored {} = {} is not a {}; kept aside in table prefs_aside of {}, the game "
          "reads its default",
          row.key, row.shown, row.type == kInt ? "whole number" : row.type == kFloat ? "number" : "known type",
          path);
    }
    int rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS prefs_aside (key TEXT NOT NULL, type INTEGER "
                          "NOT NULL, value, found TEXT NOT NULL)",
                          nullptr, nullptr, nullptr);
    sqlite3_stmt* move = nullptr;
    if (rc == SQLITE_OK) rc = Step(begin);
    if (rc == SQLITE_DONE) {
      rc = sqlite3_prepare_v2(db,
                              "INSERT INTO prefs_aside (key, type, value, found) SELECT key, type, "
                              "value, ?2 FROM prefs WHERE key = ?1",
                              -1, &move, nullptr);
    }
    const std::string when = Timestamp();
    for (const AsideRow& row : aside) {
      if (rc != SQLITE_DONE && rc != SQLITE_OK) break;
      sqlite3_bind_text(move, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
      sqlite3_bind_text(move, 2, when.data(), static_cast<int>(when.size()), SQLITE_STATIC);
      rc = Step(move);
      if (rc != SQLITE_DONE) break;
      sqlite3_bind_text(erase, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
      rc = Step(erase);
      sqlite3_clear_bindings(erase);
    }
    sqlite3_finalize(move);
    if (rc == SQLITE_DONE) rc = Step(bump);
    if (rc == SQLITE_DONE) rc = Step(commit);
    if (rc == SQLITE_DONE) {
      ++writes;
    } else {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    aside.clear();
  }

  Opened Fail(int rc, bool schemaStep) {
    Opened result{IsDamageCode(rc, schemaStep) ? OpenStatus::Damaged : OpenStatus::Unavailable,
                  ErrorText(rc)};
    CloseDb();
    return result;
  }

  // An empty file is a save that lost everything (SQLite would take it for a new store); a
  // log that still holds pages means the file is only waiting for its checkpoint.
  bool IsEmptyFile() const {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != 0 || ec) return false;
    const auto wal = fs::file_size(path + "-wal", ec);
    return ec || wal == 0;
  }

  // Opens the file, moving a damaged one aside and starting again. Logs at most one line, and
  // none when the file is only unavailable: then `unavailable` gets the reason.
  // Returns whether the file is open.
  bool Attach(std::unordered_map<std::string, Value>* rows, std::string* unavailable) {
    Opened opened;
    if (rows && IsEmptyFile()) {
      opened = {OpenStatus::Damaged, "the file is empty (0 bytes)"};
    } else {
      opened = OpenDb(rows);
    }
    if (opened.status == OpenStatus::Damaged) {
      std::error_code ec;
      if (rows) rows->clear();
      const std::string aside = fs::is_regular_file(path, ec) ? MoveAside(path) : std::string();
      if (aside.empty()) {
        Log::Warningf(
            "prefs: {} is unreadable ({}) and could not be moved aside; "
            "keeping preferences in memory",
            path, opened.reason);
        return false;
      }
      Opened fresh = OpenDb(rows);
      if (fresh.status != OpenStatus::Ok) {
        Log::Warningf(
            "prefs: {} was unreadable ({}); moved it to {} but a fresh store could not "
            "be opened ({}); keeping preferences in memory",
            path, opened.reason, aside, fresh.reason);
        return false;
      }
      Log::Warningf("prefs: {} was unreadable ({}); moved it to {} and started a fresh store", path,
                    opened.reason, aside);
      markedWrites = writes;
      return true;
    }
    if (opened.status == OpenStatus::Unavailable) {
      if (unavailable) *unavailable = opened.reason;
      return false;
    }
    return true;
  }

  void Detach(const char* what, int rc) {
    Log::Errorf(
        "prefs: {} {} failed ({}); keeping preferences in memory until it can be "
        "written again",
        what, path, ErrorText(rc));
    CloseDb();
    detached = true;
    nextRetry = Clock::now() + kRetryInterval;
  }

  // Brings a detached store back onto its file by writing the whole cache into it.
  void Reattach() {
    if (protectUnread) return;
    nextRetry = Clock::now() + kRetryInterval;
    if (!Attach(nullptr, nullptr)) return;
    int rc = Step(begin);
    if (rc == SQLITE_DONE) rc = Step(clear);
    for (auto it = cache.begin(); rc == SQLITE_DONE && it != cache.end(); ++it) {
      rc = Upsert(it->first, it->second);
    }
    if (rc == SQLITE_DONE) rc = Step(bump);
    if (rc == SQLITE_DONE) rc = Step(commit);
    if (rc == SQLITE_DONE) rc = Checkpoint();
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
      CloseDb();
      return;
    }
    detached = false;
    ++writes;
    MarkDurable();
    Log::Infof("prefs: writing {} again ({} keys)", path, cache.size());
  }

  void MarkDurable() {
    if (writes == markedWrites) return;
    WriteMark(path, writes);
    markedWrites = writes;
  }

  static int Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
  }

  int Upsert(const std::string& key, const Value& value) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(upsert, 2, kInt);
      sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(upsert, 2, kFloat);
      sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_int(upsert, 2, kString);
      sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int rc = Step(upsert);
    sqlite3_clear_bindings(upsert);
    return rc;
  }

  // Makes sure a transaction is open before a write. False when the file just failed.
  bool Begin() {
    if (!db) return false;
    if (inTransaction) return true;
    int rc = Step(begin);
    if (rc != SQLITE_DONE) {
      Detach("starting a transaction on", rc);
      return false;
    }
    inTransaction = true;
    return true;
  }

  void WriteValue(const std::string& key, const Value& value) {
    if (!Begin()) return;
    int rc = Upsert(key, value);
    if (rc != SQLITE_DONE) Detach("writing", rc);
  }

  void WriteErase(const std::string& key) {
    if (!Begin()) return;
    sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = Step(erase);
    sqlite3_clear_bindings(erase);
    if (rc != SQLITE_DONE) Detach("deleting from", rc);
  }

  void WriteClear() {
    if (!Begin()) return;
    int rc = Step(clear);
    if (rc != SQLITE_DONE) Detach("clearing", rc);
  }

  // Returns SQLITE_OK, or the error of a checkpoint that could not write.
  int Checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Another reader holding old pages only postpones the copy; the WAL is synced regardless.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) rc = SQLITE_OK;
    if (rc == SQLITE_OK) unsynced = false;
    return rc;
  }

  // Frame commits run with synchronous=NORMAL: they survive a crash of the game but not of
  // the machine. Save syncs the WAL itself, which is what a FULL commit would have done (the
  // safety level cannot change inside the open transaction).
  int SyncWal() {
    sqlite3_file* wal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK && wal &&
        wal->pMethods) {
      int rc = wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
      if (rc == SQLITE_OK) unsynced = false;
      return rc;
    }
    return Checkpoint();
  }

  void Commit(bool durable) {
    if (detached) {
      if (durable || Clock::now() >= nextRetry) Reattach();
      return;
    }
    if (!db) return;
    if (inTransaction) {
      int rc = Step(bump);
      if (rc == SQLITE_DONE) rc = Step(commit);
      if (rc != SQLITE_DONE) {
        Detach("committing to", rc);
        return;
      }
      inTransaction = false;
      unsynced = true;
      ++writes;
    }
    if (durable && unsynced) {
      int rc = SyncWal();
      if (rc != SQLITE_OK) {
        Detach("syncing", rc);
        return;
      }
    }
    if (durable) MarkDurable();
  }

  template <class T>
  void Set(const std::string& key, T value) {
    auto it = cache.find(key);
    if (it == cache.end()) {
      it = cache.emplace(key, std::move(value)).first;
    } else {
      // Rewriting the same value is common (settings screens save on every change) and
      // should not cost a commit.
      if (const T* old = std::get_if<T>(&it->second); old && SameValue(*old, value)) return;
      it->second = std::move(value);
    }
    WriteValue(key, it->second);
  }

  template <class T>
  static bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
      // Bitwise, so that NaN and -0.0 are stored as given.
      return std::memcmp(&a, &b, sizeof a) == 0;
    } else {
      return a == b;
    }
  }

  template <class T>
  T Get(const std::string& key, const T& def) const {
    auto it = cache.find(key);
    if (it == cache.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
  }
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrefStore::~PrefStore() {
  if (impl_->detached) {
    impl_->Reattach();
  } else if (impl_->db) {
    impl_->Commit(true);
  }
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // Saves that exist but cannot be read right now (locked, I/O error, no space for the
  // shared-memory file) are worth a few tries at start-up; after that they are left alone.
  const bool hadSaves = fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
  bool attached = false;
  std::string unavailable;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kOpenRetryPause);
    unavailable.clear();
    impl->cache.clear();
    attached = impl->Attach(&impl->cache, &unavailable);
    if (attached || unavailable.empty() || !hadSaves) break;
  }
  if (attached) {
    impl->CheckMark();
    impl->SetAside();
  } else {
    impl->cache.clear();
    impl->detached = true;
    impl->nextRetry = Clock::now() + kRetryInterval;
    if (!unavailable.empty() && hadSaves && fs::is_regular_file(path, ec)) {
      impl->protectUnread = true;
      Log::Errorf(
          "prefs: cannot read {} ({}); it is left untouched and this session's progress is "
          "kept in memory only",
          path, unavailable);
    } else if (!unavailable.empty()) {
      Log::Warningf("prefs: cannot open {} ({}); keeping preferences in memory", path, unavailable);
    }
  }
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

std::unique_ptr<PrefStore> PrefStore::OpenMemory() {
  return std::unique_ptr<PrefStore>(new PrefStore(std::make_unique<Impl>()));
}

int32_t PrefStore::GetInt(const std::string& key, int32_t def) const {
  return impl_->Get<int32_t>(key, def);
}

float PrefStore::GetFloat(const std::string& key, float def) const {
  return impl_->Get<float>(key, def);
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
  return impl_->Get<std::string>(key, def);
}

void PrefStore::SetInt(const std::string& key, int32_t value) { impl_->Set(key, value); }
void PrefStore::SetFloat(const std::string& key, float value) { impl_->Set(key, value); }
void PrefStore::SetString(const std::string& key, const std::string& value) {
  impl_->Set(key, value);
}

bool PrefStore::HasKey(const std::string& key) const { return impl_->cache.contains(key); }

void PrefStore::DeleteKey(const std::string& key) {
  if (impl_->cache.erase(key) == 0) return;
  impl_->WriteErase(key);
}

void PrefStore::DeleteAll() {
  impl_->cache.clear();
  impl_->WriteClear();
}

void PrefStore::Save() { impl_->Commit(true); }

void PrefStore::Checkpoint() {
  impl_->Commit(true);
  if (!impl_->db || impl_->detached) return;
  // TRUNCATE also empties the log file; another connection reading only postpones that.
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                           nullptr, nullptr);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
    impl_->Detach("checkpointing", rc);
  }
}
void PrefStore::EndFrame() {
  if (impl_->inTransaction || impl_->detached) impl_->Commit(false);
}

const std::string& PrefStore::Path() const { return impl_->path; }
bool PrefStore::WritingToFile() const { return impl_->db != nullptr; }

}  // namespace engine
