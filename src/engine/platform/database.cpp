#include "engine/platform/database.h"

#include <sqlite3.h>

#include "engine/core/error.h"

namespace mr {
namespace {
sqlite3* Db(void* p) { return static_cast<sqlite3*>(p); }
sqlite3_stmt* St(void* p) { return static_cast<sqlite3_stmt*>(p); }

uint64_t commits = 0;

int CountCommit(void*) {
  ++commits;
  return 0;  // let the commit go on
}
}  // namespace

Statement::~Statement() {
  if (stmt) sqlite3_finalize(St(stmt));
}

Statement::Statement(Statement&& o) noexcept : stmt(o.stmt), db(o.db) {
  o.stmt = nullptr;
  o.db = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    if (stmt) sqlite3_finalize(St(stmt));
    stmt = o.stmt;
    db = o.db;
    o.stmt = nullptr;
    o.db = nullptr;
  }
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(St(stmt), index, value);
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  sqlite3_bind_double(St(stmt), index, value);
  return *this;
}

Statement& Statement::Bind(int index, const std::string& value) {
  sqlite3_bind_text(St(stmt), index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(St(stmt));
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw Error(std::string("database error: ") + sqlite3_errmsg(Db(db)));
}

void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  sqlite3_reset(St(stmt));
  sqlite3_clear_bindings(St(stmt));
}

int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(St(stmt), column); }
double Statement::ColumnDouble(int column) const { return sqlite3_column_double(St(stmt), column); }
int Statement::ColumnType(int column) const { return sqlite3_column_type(St(stmt), column); }

std::string Statement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(St(stmt), column);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

Database::~Database() { Close(); }

bool Database::Open(const std::string& file, std::string* error) {
  Close();
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = handle ? sqlite3_errmsg(handle) : "cannot open";
    sqlite3_close(handle);
    return false;
  }
  sqlite3_busy_timeout(handle, 2000);
  sqlite3_commit_hook(handle, CountCommit, nullptr);
  db = handle;
  path = file;
  return true;
}

void Database::Close() {
  if (db) sqlite3_close_v2(Db(db));
  db = nullptr;
}

void Database::Exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(Db(db), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw Error("database error: " + text);
  }
}

Statement Database::Prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(Db(db), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    throw Error(std::string("database error: ") + sqlite3_errmsg(Db(db)));
  }
  Statement s;
  s.stmt = stmt;
  s.db = db;
  return s;
}

uint64_t Database::CommitCount() { return commits; }

std::string Database::LastError() const { return db ? sqlite3_errmsg(Db(db)) : "not open"; }

}  // namespace mr
