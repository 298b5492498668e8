// Opening the game's own databases in the save folder (the settings store, the local
// leaderboards) so that they outlast what a device does to them: another copy of the game that
// holds a lock, a folder that is read-only or full, a file damaged by a crash elsewhere or of
// another shape. A busy, read-only or full store is no damage: its values are read and the game
// plays on from memory. Only a damaged file is moved aside (never overwritten) and started afresh.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/database.h"

namespace mr {

enum class StoreAccess {
  /// Saves reach the disk.
  Writable,
  /// The stored values were read; changes last for this run only.
  ReadOnly,
  /// Nothing could be read; the store starts from its defaults for this run only.
  MemoryOnly,
};

struct StoreOpening {
  StoreAccess access = StoreAccess::MemoryOnly;
  /// Where a damaged file was kept, or "".
  std::string movedAside;
};

/// A database whose tables are not of the shape the store needs: damage.
class StoreShapeError : public DatabaseError {
 public:
  explicit StoreShapeError(const std::string& message);
};

/// What a store does with its freshly opened database: check the shape of the tables it has
/// (StoreShapeError) and read its values; when writable, first create the tables it lacks. It
/// runs read-only before anything is written to the file, and may run more than once (each
/// time from an empty store). Throws DatabaseError.
using StorePreparation = std::function<void(Database& db, bool writable)>;

/// Opens the store at path (":memory:" for a store of this run only), named `what` in the log
/// ("settings store"), as described above: a busy file is waited for up to BUSY_RETRY_SECONDS.
/// Each outcome other than Writable is logged once: damage as an error, the rest as warnings.
StoreOpening OpenStoreDatabase(Database& db, const std::string& path, const std::string& what,
                               const StorePreparation& prepare);

/// How long opening a store waits for other connections' locks, in all.
constexpr double BUSY_RETRY_SECONDS = 5.0;

/// Runs fn, and again while it fails because another connection holds a lock, for up to
/// BUSY_RETRY_SECONDS in all; then the busy error goes through.
void RetryWhileBusy(const std::function<void()>& fn);

/// Moves a damaged file (and its journal files) aside under a new name; returns the new path,
/// or "" when it could not be moved.
std::string MoveAside(const std::string& path);

}  // namespace mr
