// A small wrapper over an embedded SQLite database, for the settings store and the local
// games service. Values always travel through bound parameters, never through SQL text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mr {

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
  /// Throws mr::Error on a database error.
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
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// Opens (or creates) the file; false with a message in error when that fails.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool IsOpen() const { return db != nullptr; }
  const std::string& Path() const { return path; }
  /// Runs SQL without parameters (schema, pragmas, transactions). Throws mr::Error.
  void Exec(const std::string& sql);
  Statement Prepare(const std::string& sql);
  std::string LastError() const;
  /// Changes committed by every database of the process since start-up: the browser build
  /// copies the save folder to the browser's lasting storage when this grows.
  static uint64_t CommitCount();

 private:
  void* db = nullptr;
  std::string path;
};

}  // namespace mr
