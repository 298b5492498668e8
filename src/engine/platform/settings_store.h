// The persistent key-value store of 32-bit integers that the game keeps its settings in.
// Values set are readable at once and reach the disk on Save, as one transaction, so a crash
// at any moment leaves the last saved values. A damaged file (or a table of another shape) is
// reported, moved aside (never overwritten) and replaced by an empty one, so the game goes on
// with its defaults; a file that is locked by another program, read-only or on a full disk is
// read and the game plays on from memory, reported once.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/database.h"
#include "engine/platform/store_database.h"

namespace mr {

class SettingsStore {
 public:
  SettingsStore() = default;
  /// Opens the store at path (created when missing). Returns false when the file was
  /// damaged and had to be moved aside (the store is then empty but usable), or when its values
  /// could not be read.
  bool Open(const std::string& path);
  bool IsOpen() const { return db.IsOpen(); }
  /// Whether saves reach the disk, or the values live in memory for this run.
  StoreAccess Access() const { return access; }
  const std::string& Path() const { return path; }
  /// Where a damaged file was moved to by the last Open, or empty.
  const std::string& MovedAsidePath() const { return movedAside; }

  bool HasKey(const std::string& key) const { return values.count(key) > 0; }
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes every change since the last save in one transaction; false on failure, in which
  /// case the changes stay pending for the next save. The first failure of a run of failures is
  /// logged (a store that is not writable was reported when it opened).
  bool Save();

  /// The engine's store, opened by the runtime in the save folder.
  static SettingsStore& Main();

 private:
  void Prepare(Database& database, bool writable);
  std::string path;
  std::string movedAside;
  StoreAccess access = StoreAccess::MemoryOnly;
  bool saveFailureReported = false;
  Database db;
  std::map<std::string, int32_t> values;
  std::map<std::string, bool> dirty;  // key -> present (false: deleted)
};

}  // namespace mr
