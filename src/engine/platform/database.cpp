/*
 * Puts SQLite's C interface behind two owning classes and turns its error codes into exceptions. A
 * Database holds one connection; Prepare hands out Statement objects that are bound, stepped and
 * read, and that finalize themselves. Step, Prepare, Exec and the opening code report failures
 * through Throw, so callers sort errors by DatabaseError's tests instead of by return codes. Each
 * opened connection also gets a commit hook that feeds one counter shared by the whole process.
 */
#include "engine/platform/database.h"

#include <sqlite3.h>

#include "engine/core/error.h"

namespace mr {
namespace {
sqlite3* Db(void* p) { return static_cast<sqlite3*>(p); }
sqlite3_stmt* St(void* p) { return static_cast<sqlite3_stmt*>(p); }

uint64_t commits = 0;

// SQLite calls this on the committing connection just before a commit completes; a nonzero result
// would turn that commit into a rollback.
int CountCommit(void*) {
  ++commits;
  return 0;  // let the commit go on
}

// Extended result codes keep the primary code in their low byte, so the mask lets the Is... tests
// compare with primary codes: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
[[noreturn]] void Throw(int rc, const std::string& what) { throw DatabaseError(rc & 0xff, "database error: " + what); }

// A path as an SQLite URI ("file:/a%20b.db"): everything but unreserved characters and '/' is
// percent-encoded.
std::string FileUri(const std::string& path) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // The bytes are taken as unsigned so that the shift below gives 0 to 15 for UTF-8 bytes too:
  // 0xC3 becomes "%C3". Encoding '?' and '#' keeps them part of the path instead of starting a
  // query or fragment.
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                 c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += HEX[c >> 4];
      uri += HEX[c & 0xf];
    }
  }
  return uri;
}

}  // namespace

bool DatabaseError::IsBusy() const { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }
bool DatabaseError::IsReadOnly() const {
  return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_AUTH;
}
bool DatabaseError::IsFull() const { return code == SQLITE_FULL; }
bool DatabaseError::IsIoFailure() const {
  return code == SQLITE_IOERR || code == SQLITE_NOMEM || code == SQLITE_INTERRUPT || code == SQLITE_NOLFS ||
         code == SQLITE_PROTOCOL;
}

Statement::~Statement() {
  if (stmt) sqlite3_finalize(St(stmt));
}

// The source is emptied so that only one object finalizes the statement.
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
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may be gone before
  // Step runs.
  sqlite3_bind_text(St(stmt), index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(St(stmt));
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Throw(rc, sqlite3_errmsg(Db(db)));
}

// Steps through to the end and then resets, so the same statement can be bound and run again in a
// loop. When Step throws, the reset is not reached.
void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  // sqlite3_reset keeps the bound values; clearing them as well makes a parameter that is not
  // bound again NULL rather than the value of the last run.
  sqlite3_reset(St(stmt));
  sqlite3_clear_bindings(St(stmt));
}

int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(St(stmt), column); }
double Statement::ColumnDouble(int column) const { return sqlite3_column_double(St(stmt), column); }
int Statement::ColumnType(int column) const { return sqlite3_column_type(St(stmt), column); }

std::string Statement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(St(stmt), column);
  // SQL NULL comes back as an empty string; ColumnType tells the two apart.
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

Database::~Database() { Close(); }

bool Database::Open(const std::string& file, std::string* error, Mode mode) {
  try {
    OpenOrThrow(file, mode);
  } catch (const DatabaseError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

void Database::OpenOrThrow(const std::string& file, Mode mode) {
  Close();
  sqlite3* handle = nullptr;
  int rc = SQLITE_OK;
  switch (mode) {
    case Mode::ReadWriteCreate:
      rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      break;
    case Mode::ReadOnly:
      rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
      break;
    case Mode::ReadOnlyImmutable:
      rc = sqlite3_open_v2((FileUri(file) + "?immutable=1").c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
      break;
  }
  if (rc != SQLITE_OK) {
    // SQLite usually returns a handle even when opening fails. The message belongs to that handle,
    // so it is copied before the close; closing a null handle does nothing.
    std::string message = handle ? sqlite3_errmsg(handle) : "cannot open";
    sqlite3_close(handle);
    Throw(rc, message);
  }
  sqlite3_busy_timeout(handle, BUSY_TIMEOUT_MS);
  sqlite3_commit_hook(handle, CountCommit, nullptr);
  // The members are set only after success, so a failed open leaves the object closed.
  db = handle;
  path = file;
}

void Database::Close() {
  // With statements still alive, sqlite3_close_v2 puts off freeing the connection until the last
  // one is finalized, so a Statement may be destroyed after its Database.
  if (db) sqlite3_close_v2(Db(db));
  db = nullptr;
}

void Database::Exec(const std::string& sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(Db(db), sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    // The message was allocated by SQLite: it is copied first, then released with sqlite3_free.
    std::string text = message ? message : sqlite3_errmsg(Db(db));
    sqlite3_free(message);
    Throw(rc, text);
  }
}

Statement Database::Prepare(const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(Db(db), sql.c_str(), -1, &stmt, nullptr);
  if (rc != SQLITE_OK) Throw(rc, sqlite3_errmsg(Db(db)));
  Statement s;
  s.stmt = stmt;
  s.db = db;
  return s;
}

uint64_t Database::CommitCount() { return commits; }

std::string Database::LastError() const { return db ? sqlite3_errmsg(Db(db)) : "not open"; }

void Database::InTransaction(const std::function<void()>& fn) {
  // IMMEDIATE takes the write lock now, so a busy database fails here, before fn has done
  // anything. SQLite does not nest BEGIN, so fn must not call InTransaction on the same database.
  Exec("BEGIN IMMEDIATE");
  try {
    fn();
    Exec("COMMIT");
  } catch (...) {
    // A failed COMMIT may have ended the transaction already.
    if (!sqlite3_get_autocommit(Db(db))) sqlite3_exec(Db(db), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::string Database::IntegrityCheck() {
  Statement check = Prepare("PRAGMA integrity_check");
  // A check without rows gives a text other than "ok", so callers count it as a failure.
  std::string first = check.Step() ? check.ColumnText(0) : "no answer";
  return first;
}

std::string Database::ObjectType(const std::string& name) {
  // SQLite's own view of the schema (the tables it parsed), matched as SQL matches names: a file
  // can write a name into sqlite_master that is not the one its SQL declares, or not as text.
  Statement table = Prepare("SELECT type FROM pragma_table_list WHERE schema = 'main' AND name = ?1 COLLATE NOCASE");
  table.Bind(1, name);
  if (table.Step()) return table.ColumnText(0);
  // The table list holds tables and views but no indexes or triggers; those are found here.
  Statement other = Prepare("SELECT type FROM sqlite_master WHERE CAST(name AS TEXT) = ?1 COLLATE NOCASE");
  other.Bind(1, name);
  return other.Step() ? other.ColumnText(0) : "";
}

std::vector<std::string> Database::Columns(const std::string& table) {
  Statement query = Prepare("SELECT name FROM pragma_table_info(?1)");
  query.Bind(1, table);
  std::vector<std::string> names;
  while (query.Step()) {
    names.push_back(query.ColumnText(0));
  }
  return names;
}

}  // namespace mr
