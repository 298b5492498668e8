/*
 * Keeps settings in a map in memory and writes only the changed keys to an SQLite table. Open
 * loads the map through Prepare, which also checks the table's shape; reads then never touch the
 * disk. Setters and deletions update the map and note the key in dirty, and Save turns those notes
 * into rows written or deleted. Changes made before Open are dropped by it.
 */
#include "engine/platform/settings_store.h"

#include <filesystem>
#include <limits>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/text_parse.h"

namespace mr {

namespace {

constexpr const char* UPSERT =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* REMOVE = "DELETE FROM settings WHERE key = ?1";

}  // namespace

bool SettingsStore::Open(const std::string& file) {
  // Set before opening, because the warnings in Prepare name this path.
  path = file;
  values.clear();
  dirty.clear();
  saveFailureReported = false;
  db.Close();
  StoreOpening opening =
      OpenStoreDatabase(db, file, "settings store", [this](Database& d, bool writable) { Prepare(d, writable); });
  access = opening.access;
  movedAside = opening.movedAside;
  // An attempt that failed halfway may have left some values in the map.
  if (access == StoreAccess::MemoryOnly) values.clear();
  // A store opened read-only counts as success, since its values were read.
  return movedAside.empty() && access != StoreAccess::MemoryOnly;
}

// Runs several times during one opening: first with writable false, before anything is written to
// the file, then with true, and again on retries or a read-only fallback. It therefore starts from
// an empty map each time.
void SettingsStore::Prepare(Database& d, bool writable) {
  values.clear();
  // An existing table of another shape is left alone by IF NOT EXISTS, so the checks below are
  // still needed.
  if (writable) d.Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
  std::string type = d.ObjectType("settings");
  if (type.empty() && !writable) return;  // nothing was ever saved
  if (type != "table") throw StoreShapeError("\"settings\" is a " + type + ", not a table");
  std::vector<std::string> columns = d.Columns("settings");
  bool hasKey = false, hasValue = false;
  for (const std::string& c : columns) {
    hasKey = hasKey || c == "key";
    hasValue = hasValue || c == "value";
  }
  if (!hasKey || !hasValue) throw StoreShapeError("the settings table has no key and value columns");
  // Saves need a unique key: preparing them finds a table without one.
  try {
    d.Prepare(UPSERT);
    d.Prepare(REMOVE);
  } catch (const DatabaseError& e) {
    // A busy or unwritable file is passed on unchanged; turned into a StoreShapeError, it would
    // count as damage and be moved aside.
    if (!e.IsDamage()) throw;
    throw StoreShapeError(std::string("the settings table cannot be saved to: ") + e.what());
  }
  Statement rows = d.Prepare("SELECT key, value FROM settings");
  while (rows.Step()) {
    std::string key = rows.ColumnText(0);
    // SQLite may store text or a fraction in an INTEGER column, so each value's own type is
    // checked.
    if (rows.ColumnType(1) != 1) {
      Log::Warning("settings store " + path + ": value of \"" + TextParse::Shown(key) +
                   "\" is not an integer and is ignored");
      continue;
    }
    int64_t v = rows.ColumnInt(1);
    // Checked in 64 bits before narrowing: 2147483648 is skipped instead of turning negative.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      Log::Warning("settings store " + path + ": value of \"" + TextParse::Shown(key) +
                   "\" is out of range and is ignored");
      continue;
    }
    values[key] = static_cast<int32_t>(v);
  }
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  values[key] = value;
  dirty[key] = true;
}

void SettingsStore::DeleteKey(const std::string& key) {
  values.erase(key);
  // Noted even when the key is not in the map, so a row that loading ignored can still be deleted
  // from the file.
  dirty[key] = false;
}

void SettingsStore::DeleteAll() {
  // The keys are noted before the map that supplies them is cleared.
  for (const auto& [key, value] : values) {
    dirty[key] = false;
  }
  values.clear();
}

bool SettingsStore::Save() {
  // With nothing pending this succeeds even for a store that cannot be written.
  if (dirty.empty()) return true;
  // A store that is not writable said so when it opened; its changes stay in memory.
  if (access != StoreAccess::Writable || !db.IsOpen()) return false;
  try {
    db.InTransaction([&] {
      Statement upsert = db.Prepare(UPSERT);
      Statement remove = db.Prepare(REMOVE);
      // Each key has one entry, its latest state: setting 5 and then deleting gives a single
      // DELETE. An entry marked present has its value in the map, since SetInt fills both.
      for (const auto& [key, present] : dirty) {
        if (present) {
          upsert.Bind(1, key).Bind(2, static_cast<int64_t>(values[key]));
          upsert.Run();
        } else {
          remove.Bind(1, key);
          remove.Run();
        }
      }
    });
  } catch (const Error& e) {
    if (!saveFailureReported) {
      Log::Warning("settings store " + path + " could not be saved (" + e.what() +
                   "); the changes are kept and saved once it can be written again");
      saveFailureReported = true;
    }
    return false;
  }
  if (saveFailureReported) Log::Info("settings store " + path + " is saved again");
  saveFailureReported = false;
  // Cleared only after the commit, so a failed save leaves every change for the next one.
  dirty.clear();
  return true;
}

// Until Open is called the store works from memory, and Save returns false once there are changes.
SettingsStore& SettingsStore::Main() {
  static SettingsStore store;
  return store;
}

}  // namespace mr
