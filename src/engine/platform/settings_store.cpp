#include "engine/platform/settings_store.h"

#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace mr {
namespace fs = std::filesystem;

std::string MoveAside(const std::string& path) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string base = path + ".damaged-" + stamp;
  std::string target = base;
  for (int n = 2; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return "";
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
  }
  return target;
}

bool SettingsStore::Open(const std::string& file) {
  path = file;
  movedAside.clear();
  values.clear();
  dirty.clear();
  std::error_code ec;
  fs::path parent = fs::path(file).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string error;
  if (Load(&error)) return true;
  db.Close();
  Log::Error("settings store " + file + " cannot be read (" + error + ")");
  if (fs::exists(file)) {
    movedAside = MoveAside(file);
    if (movedAside.empty()) {
      Log::Error("settings store " + file + " could not be moved aside; settings will not be saved this run");
      values.clear();
      return false;
    }
    Log::Error("the damaged settings store was kept as " + movedAside + "; starting with default settings");
  }
  values.clear();
  std::string second;
  if (!Load(&second)) {
    db.Close();
    values.clear();
    Log::Error("settings store " + file + " cannot be created (" + second + "); settings will not be saved");
  }
  return false;
}

bool SettingsStore::Load(std::string* error) {
  if (!db.Open(path, error)) return false;
  try {
    db.Exec("PRAGMA journal_mode=WAL");
    db.Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    Statement rows = db.Prepare("SELECT key, value FROM settings");
    while (rows.Step()) {
      std::string key = rows.ColumnText(0);
      if (rows.ColumnType(1) != 1) {
        Log::Warning("settings store " + path + ": value of \"" + key + "\" is not an integer and is ignored");
        continue;
      }
      int64_t v = rows.ColumnInt(1);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Log::Warning("settings store " + path + ": value of \"" + key + "\" is out of range and is ignored");
        continue;
      }
      values[key] = static_cast<int32_t>(v);
    }
  } catch (const Error& e) {
    *error = e.what();
    return false;
  }
  return true;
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
  dirty[key] = false;
}

void SettingsStore::DeleteAll() {
  for (const auto& [key, value] : values) dirty[key] = false;
  values.clear();
}

bool SettingsStore::Save() {
  if (dirty.empty()) return true;
  if (!db.IsOpen()) {
    Log::Error("settings store " + path + " is not open; settings not saved");
    return false;
  }
  try {
    db.Exec("BEGIN IMMEDIATE");
    Statement upsert = db.Prepare(
        "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement remove = db.Prepare("DELETE FROM settings WHERE key = ?1");
    for (const auto& [key, present] : dirty) {
      if (present) {
        upsert.Bind(1, key).Bind(2, static_cast<int64_t>(values[key]));
        upsert.Run();
      } else {
        remove.Bind(1, key);
        remove.Run();
      }
    }
    db.Exec("COMMIT");
  } catch (const Error& e) {
    try {
      db.Exec("ROLLBACK");
    } catch (const Error&) {
    }
    Log::Error("settings store " + path + " could not be saved: " + e.what());
    return false;
  }
  dirty.clear();
  return true;
}

SettingsStore& SettingsStore::Main() {
  static SettingsStore store;
  return store;
}

}  // namespace mr
