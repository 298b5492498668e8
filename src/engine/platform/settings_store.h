// The persistent key-value store of 32-bit integers that the game keeps its settings in.
// Values set are readable at once and reach the disk on Save, as one transaction. A store
// that cannot be opened or read is reported, moved aside (never overwritten) and replaced by
// an empty one, so the game goes on with its defaults.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/database.h"

namespace mr {

class SettingsStore {
 public:
  SettingsStore() = default;
  /// Opens the store at path (created when missing). Returns false when the file was
  /// damaged and had to be moved aside; the store is then empty but usable.
  bool Open(const std::string& path);
  bool IsOpen() const { return db.IsOpen(); }
  const std::string& Path() const { return path; }
  /// Where a damaged file was moved to by the last Open, or empty.
  const std::string& MovedAsidePath() const { return movedAside; }

  bool HasKey(const std::string& key) const { return values.count(key) > 0; }
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes every change since the last save in one transaction; false (and logged) on failure,
  /// in which case the changes stay pending for the next save.
  bool Save();

  /// The engine's store, opened by the runtime in the save folder.
  static SettingsStore& Main();

 private:
  bool Load(std::string* error);
  std::string path;
  std::string movedAside;
  Database db;
  std::map<std::string, int32_t> values;
  std::map<std::string, bool> dirty;  // key -> present (false: deleted)
};

/// Moves a damaged file (and its journal files) aside under a new name; returns the new path.
std::string MoveAside(const std::string& path);

}  // namespace mr
