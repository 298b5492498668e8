#include "engine/platform/store_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/core/log.h"

namespace mr {
namespace fs = std::filesystem;
namespace {

void ProbeWrite(Database& db) {
  Statement version = db.Prepare("PRAGMA user_version");
  int64_t value = version.Step() ? version.ColumnInt(0) : 0;
  version = Statement();
  db.Exec("BEGIN IMMEDIATE");
  try {
    db.Exec("PRAGMA user_version = " + std::to_string(value));
  } catch (...) {
    db.Exec("ROLLBACK");
    throw;
  }
  db.Exec("ROLLBACK");  // nothing is kept: the write was only a test
}

void OpenWritable(Database& db, const std::string& path, const StorePreparation& prepare) {
  RetryWhileBusy([&] {
    db.OpenOrThrow(path, Database::Mode::ReadWriteCreate);
    try {
      // The file is checked before anything is written to it, so that a damaged one is kept
      // aside exactly as it was.
      std::string check = db.IntegrityCheck();
      if (check != "ok") throw DatabaseError(SQLITE_CORRUPT, "database error: " + check);
      prepare(db, false);
      db.Exec("PRAGMA journal_mode=WAL");
      prepare(db, true);
      // A file can refuse writes by itself (a header of another format version): a write, taken
      // back, proves that saves will work before the store says it is writable.
      ProbeWrite(db);
    } catch (...) {
      db.Close();
      throw;
    }
  });
}

// Reads a file that cannot be written (or is locked): plain read-only first, then as a file
// nobody changes, for a write-ahead log whose shared memory cannot be made in a read-only folder.
bool OpenReadOnly(Database& db, const std::string& path, const StorePreparation& prepare) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  for (Database::Mode mode : {Database::Mode::ReadOnly, Database::Mode::ReadOnlyImmutable}) {
    try {
      db.OpenOrThrow(path, mode);
      prepare(db, false);
      return true;
    } catch (const DatabaseError&) {
      db.Close();
    }
  }
  return false;
}

// Whether the file (or, when there is none, its folder) may be written as far as the system goes.
bool SystemAllowsWriting(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) return ::access(path.c_str(), W_OK) == 0;
  fs::path parent = fs::path(path).parent_path();
  return ::access(parent.empty() ? "." : parent.c_str(), W_OK) == 0;
}

}  // namespace

StoreShapeError::StoreShapeError(const std::string& message)
    : DatabaseError(SQLITE_ERROR, "database error: " + message) {}

void RetryWhileBusy(const std::function<void()>& fn) {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    try {
      fn();
      return;
    } catch (const DatabaseError& e) {
      std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
      if (!e.IsBusy() || waited.count() >= BUSY_RETRY_SECONDS) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string MoveAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string base = path + ".damaged-" + stamp;
  std::string target = base;
  for (int n = 2; fs::exists(target); ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return "";
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

StoreOpening OpenStoreDatabase(Database& db, const std::string& path, const std::string& what,
                               const StorePreparation& prepare) {
  StoreOpening opening;
  const std::string name = what + " " + path;
  if (path == ":memory:") {
    db.OpenOrThrow(path);
    prepare(db, true);
    opening.access = StoreAccess::Writable;
    return opening;
  }
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  try {
    OpenWritable(db, path, prepare);
    opening.access = StoreAccess::Writable;
    return opening;
  } catch (const DatabaseError& e) {
    // A file that refuses writes the system allows is no read-only folder: it cannot be saved to.
    bool unwritableFile = e.IsReadOnly() && e.code == SQLITE_READONLY && SystemAllowsWriting(path);
    if (!e.IsDamage() && !unwritableFile) {
      // The file is fine (or there is none): read what it holds and keep changes in memory.
      std::string why = e.IsBusy()   ? " is in use by another program"
                        : e.IsFull() ? " is on a full disk"
                                     : " cannot be written";
      bool read = OpenReadOnly(db, path, prepare);
      Log::Warning(name + why + " (" + e.what() + "); " +
                   (read ? "playing with its stored values" : "playing with the defaults") +
                   ", and changes last for this run only");
      opening.access = read ? StoreAccess::ReadOnly : StoreAccess::MemoryOnly;
      return opening;
    }
    Log::Error(name + " is damaged (" + e.what() + ")");
  }
  opening.movedAside = MoveAside(path);
  if (opening.movedAside.empty()) {
    Log::Error(name + " could not be moved aside; it is left as it is and nothing is saved this run");
    return opening;
  }
  Log::Error("the damaged " + what + " was kept as " + opening.movedAside + "; starting afresh");
  try {
    OpenWritable(db, path, prepare);
    opening.access = StoreAccess::Writable;
  } catch (const DatabaseError& e) {
    Log::Error(name + " cannot be created (" + e.what() + "); nothing is saved this run");
  }
  return opening;
}

}  // namespace mr
