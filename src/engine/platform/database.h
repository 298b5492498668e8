// A small wrapper over an embedded SQLite database, for the settings store and the local
// games service. Values always travel through bound parameters, never through SQL text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/error.h"

namespace mr {

/// A database error with SQLite's result code, so that a caller can tell a file that is busy or
/// cannot be written from one that is damaged.
class DatabaseError : public Error {
 public:
  DatabaseError(int code, const std::string& message) : Error(message), code(code) {}
  /// SQLite's primary result code (SQLITE_BUSY, SQLITE_CORRUPT, ...).
  int code;
  /// Another connection holds a lock: waiting may help, the file is fine.
  bool IsBusy() const;
  /// The file or its folder cannot be written or opened (permissions, a read-only disk).
  bool IsReadOnly() const;
  /// The disk is full.
  bool IsFull() const;
  /// Reading or writing the disk failed, or memory ran out: nothing says the file is damaged.
  bool IsIoFailure() const;
  /// Everything else: the file is not a database of the shape it should be.
  bool IsDamage() const { return !IsBusy() && !IsReadOnly() && !IsFull() && !IsIoFailure(); }
};

class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Valid() const { return stmt != nullptr; }
  /// Parameters are numbered from 1.
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, const std::string& value);
  /// Advances to the next row: true when a row is available, false when done.
  /// Throws mr::DatabaseError on a database error.
  bool Step();
  /// Runs a statement that returns no rows.
  void Run();
  void Reset();
  int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;
  /// SQLite type code of the column in the current row (1 integer, 2 float, 3 text, 5 null).
  int ColumnType(int column) const;

 private:
  friend class Database;
  void* stmt = nullptr;
  void* db = nullptr;
};

class Database {
 public:
  /// How long a statement waits for another connection's lock before it reports busy.
  static constexpr int BUSY_TIMEOUT_MS = 2000;

  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  enum class Mode {
    ReadWriteCreate,
    ReadOnly,
    /// Read-only for a file nobody can change while it is open (a read-only folder, where the
    /// shared-memory file of a write-ahead log cannot be made).
    ReadOnlyImmutable,
  };
  /// Opens (or creates) the file; false with a message in error when that fails.
  bool Open(const std::string& path, std::string* error, Mode mode = Mode::ReadWriteCreate);
  /// The same, throwing mr::DatabaseError.
  void OpenOrThrow(const std::string& path, Mode mode = Mode::ReadWriteCreate);
  void Close();
  bool IsOpen() const { return db != nullptr; }
  const std::string& Path() const { return path; }
  /// Runs SQL without parameters (schema, pragmas, transactions). Throws mr::DatabaseError.
  void Exec(const std::string& sql);
  Statement Prepare(const std::string& sql);
  std::string LastError() const;
  /// Runs fn inside BEGIN IMMEDIATE ... COMMIT; an error rolls the transaction back and goes on.
  void InTransaction(const std::function<void()>& fn);
  /// "ok", or the first problem SQLite's integrity check finds in the file.
  std::string IntegrityCheck();
  /// The kind of schema object called name ("table", "view", "index", "trigger"), or "".
  std::string ObjectType(const std::string& name);
  /// The column names of a table, in order.
  std::vector<std::string> Columns(const std::string& table);
  /// Changes committed by every database of the process since start-up: the browser build
  /// copies the save folder to the browser's lasting storage when this grows.
  static uint64_t CommitCount();

 private:
  void* db = nullptr;
  std::string path;
};

}  // namespace mr
