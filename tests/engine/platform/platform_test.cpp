/*
 * Checks saved settings, bundled data files and device services by their effects: bytes on disk,
 * captured log lines, return values and callbacks. Storage tests work in a temporary folder of
 * their own and often reopen the file with a fresh store, so that only what reached the disk can
 * pass. Damage is made by writing raw bytes or SQL before the store opens. Cases that need other
 * processes, lowered permissions or resource limits run in children, which answer with an exit
 * code. The data folder root and the device callbacks are shared by the whole process, so tests
 * that change them put them back at the end.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/settings_store.h"
#include "support/child_process.h"

namespace mr {
namespace {
namespace fs = std::filesystem;

// A folder that lives as long as the object. The process id keeps test programs running side by
// side apart, and the counter keeps objects within one program apart: process 4242 gets
// mirage-test-4242-0, then mirage-test-4242-1. Declare it before the stores and streams that use
// it, so that they are destroyed first.
class TempDir {
 public:
  TempDir() {
    path = fs::temp_directory_path() / ("mirage-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A run that ended before its destructor may have left a folder under a process id that is now
    // in use again.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
  static inline int counter = 0;
};

TEST(SettingsStoreTest, SavedValuesSurviveAFreshStore) {
  TempDir dir;
  std::string file = (dir.path / "settings.db").string();
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    // The key is absent, so the passed default comes back. Asking does not store it.
    EXPECT_EQ(store.GetInt("coins", 7), 7);
    store.SetInt("coins", 120);
    store.SetInt("music", 0);
    EXPECT_EQ(store.GetInt("coins"), 120);
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 1);  // never saved: must not appear below
  }
  SettingsStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.GetInt("coins"), 120);
  // The default 1 differs from the stored 0, so a stored zero is told apart from a missing key.
  EXPECT_EQ(again.GetInt("music", 1), 0);
  EXPECT_FALSE(again.HasKey("unsaved"));
  again.DeleteKey("coins");
  ASSERT_TRUE(again.Save());
  SettingsStore third;
  third.Open(file);
  EXPECT_FALSE(third.HasKey("coins"));
}

TEST(SettingsStoreTest, EverySaveThatWritesIsCountedAsACommitAndOnlyThose) {
  // The browser build copies the save folder to lasting storage when the count moves.
  TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open((dir.path / "settings.db").string()));
  // The count belongs to the process, not to one store, and earlier tests have moved it, so only
  // differences from this value mean anything.
  uint64_t before = Database::CommitCount();
  EXPECT_TRUE(store.Save());  // nothing changed: nothing written
  EXPECT_EQ(Database::CommitCount(), before);
  store.SetInt("difficulty", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_GT(Database::CommitCount(), before);
  // Taken before the second store opens, so that its opening is covered by the last check as well
  // as its reading.
  uint64_t saved = Database::CommitCount();
  EXPECT_EQ(store.GetInt("difficulty"), 3);
  SettingsStore reader;
  ASSERT_TRUE(reader.Open((dir.path / "settings.db").string()));
  EXPECT_EQ(reader.GetInt("difficulty"), 3);
  EXPECT_EQ(Database::CommitCount(), saved) << "reading the store writes nothing";
}

TEST(SettingsStoreTest, DamagedFileIsMovedAsideAndDefaultsAreUsed) {
  TempDir dir;
  std::string file = (dir.path / "settings.db").string();
  const std::string garbage = "this is not a database, but somebody's data all the same";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the store opens it.
  std::ofstream(file) << garbage;
  LogCapture log;
  SettingsStore store;
  // False reports the damage, yet the store stays usable: it answers with defaults, and its next
  // save makes a good file at the old path.
  EXPECT_FALSE(store.Open(file));
  EXPECT_TRUE(log.Contains(file));
  ASSERT_FALSE(store.MovedAsidePath().empty());
  std::ifstream kept(store.MovedAsidePath());
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, garbage);
  EXPECT_EQ(store.GetInt("difficulty", 1), 1);
  store.SetInt("difficulty", 2);
  EXPECT_TRUE(store.Save());
  SettingsStore reopened;
  EXPECT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("difficulty"), 2);
}

// The path of a settings store saved in dir with coins = `coins`.
std::string SavedStore(const TempDir& dir, int coins) {
  // EXPECT is used here because a failed ASSERT returns without a value, which a function
  // returning a string cannot do. The store is closed on return, before the caller touches the
  // file.
  std::string file = (dir.path / "settings.db").string();
  SettingsStore store;
  EXPECT_TRUE(store.Open(file));
  store.SetInt("coins", coins);
  EXPECT_TRUE(store.Save());
  return file;
}

// Looks at the folder's direct entries only; each comparison adds 0 or 1.
size_t DamagedCopies(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().find(".damaged-") != std::string::npos;
  return n;
}

TEST(SettingsStoreTest, StoresOpenedByFourGamesAtOnceAreNeverTakenForDamaged) {
  for (int trial = 0; trial < 20; ++trial) {
    // A new folder for each trial, since the race is about creating the file and a folder offers
    // that only once.
    TempDir dir;
    std::string file = (dir.path / "settings.db").string();
    std::vector<pid_t> games;
    for (int g = 0; g < 4; ++g) {
      pid_t pid = fork();
      if (pid == 0) {
        Log::SetConsoleLevel(LogLevel::Error);
        SettingsStore store;
        bool opened = store.Open(file);
        store.SetInt("coins", g);
        // _exit skips destructors, so a child does not delete the folder its siblings are still
        // using, and does not go on to run the remaining tests. Code 0 needs all three: opened,
        // writable and saved.
        _exit(opened && store.Access() == StoreAccess::Writable && store.Save() ? 0 : 1);
      }
      games.push_back(pid);
    }
    // All children must have ended before the copies are counted and the folder is removed.
    for (pid_t pid : games) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
    }
    EXPECT_EQ(DamagedCopies(dir.path), 0u) << "trial " << trial;
  }
}

TEST(SettingsStoreTest, AReadOnlySaveFolderIsReadReportedOnceAndNothingStoredIsLost) {
  TempDir dir;
  std::string file = SavedStore(dir, 120);
  // Held by pointer so that it can be ended by hand, before the file is opened again and the
  // folder deleted.
  auto readOnly = std::make_unique<test::ReadOnlyFolder>(dir.path.string(), file);
  // As an ordinary user: the permissions are nothing to root.
  int result = test::RunInChild(
      [&] {
        LogCapture log(LogLevel::Warning);
        SettingsStore store;
        store.Open(file);
        if (store.Access() != StoreAccess::ReadOnly) return 1;
        if (store.GetInt("coins") != 120) return 2;
        store.SetInt("coins", 5);
        // The second call runs only if the first one failed. It is there for the log check below:
        // two failed saves, one line.
        if (store.Save() || store.Save()) return 3;
        if (store.GetInt("coins") != 5) return 4;  // the game plays on from memory
        if (log.Lines().size() != 1 || !log.Contains("cannot be written")) return 5;
        return 0;
      },
      true);
  readOnly.reset();
  EXPECT_EQ(result, 0) << "1 not read-only, 2 stored value not read, 3 saved, 4 change lost, 5 not reported once";
  SettingsStore again;
  ASSERT_TRUE(again.Open(file));
  // The 5 lived only in the child's memory, so the file still holds 120.
  EXPECT_EQ(again.GetInt("coins"), 120);
  EXPECT_EQ(DamagedCopies(dir.path), 0u);
}

TEST(SettingsStoreTest, AFullDiskFailsSavesReportedOnceAndTheChangesWaitInMemory) {
  TempDir dir;
  std::string file = (dir.path / "settings.db").string();
  // The size limit and the ignored signal belong to the process, so setting them in a child leaves
  // the other tests alone.
  int result = test::RunInChild([&] {
    LogCapture log(LogLevel::Info);
    SettingsStore store;
    if (!store.Open(file)) return 1;
    // No file may grow past a few bytes now, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit full = limit;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again later.
    // With the signal ignored, a write past 512 bytes fails with an error instead of ending the
    // process.
    full.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &full);
    store.SetInt("coins", 7);
    if (store.Save() || store.Save()) return 2;
    if (log.Count(LogLevel::Warning) != 1 || log.Count(LogLevel::Error) != 0) return 3;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The value is not set again: this save has to write the 7 left waiting by the two failed
    // ones.
    if (!store.Save()) return 4;
    if (!log.Contains("is saved again")) return 5;
    return 0;
  });
  EXPECT_EQ(result, 0) << "1 no store, 2 saved on a full disk, 3 not reported once, 4 not saved later, 5 silent";
  SettingsStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.GetInt("coins"), 7);
}

TEST(SettingsStoreTest, ASettingsTableOfAnotherShapeIsDamage) {
  // In order, the first four are a table whose keys can repeat, a view, a table without the value
  // column, and an index that takes the name.
  const char* shapes[] = {
      "CREATE TABLE settings (key TEXT, value INTEGER); INSERT INTO settings VALUES ('coins', 3), ('coins', 4)",
      "CREATE VIEW settings AS SELECT 'coins' AS key, 3 AS value",
      "CREATE TABLE settings (key TEXT PRIMARY KEY, amount INTEGER)",
      "CREATE TABLE other (x); CREATE INDEX settings ON other (x)",
      // Found by the fuzzer: SQL names ignore case, and the shape check has to as well.
      "CREATE TABLE seTtings (key TEXT, value INTEGER)",
      // ... and a schema that keeps the table's name as bytes instead of text.
      "CREATE TABLE settings (key TEXT, value INTEGER); PRAGMA writable_schema = ON; "
      "UPDATE sqlite_master SET name = CAST(name AS BLOB) WHERE name = 'settings'",
  };
  for (const char* shape : shapes) {
    TempDir dir;
    std::string file = (dir.path / "settings.db").string();
    {
      // The inner scope closes the database, so the bytes read next are the finished file.
      Database db;
      ASSERT_TRUE(db.Open(file, nullptr));
      db.Exec(shape);
    }
    std::ifstream before(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    LogCapture log;
    SettingsStore store;
    EXPECT_FALSE(store.Open(file)) << shape;
    ASSERT_FALSE(store.MovedAsidePath().empty()) << shape;
    // Kept exactly as it was: the store wrote nothing to it before it found the damage.
    std::ifstream kept(store.MovedAsidePath(), std::ios::binary);
    bool same = std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()) == bytes;
    EXPECT_TRUE(same) << "the file kept aside is not the file that was there: " << shape;
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << shape;  // damaged, and where it was kept
    EXPECT_FALSE(store.HasKey("coins")) << shape;
    store.SetInt("coins", 9);
    EXPECT_TRUE(store.Save()) << shape;
  }
}

TEST(SettingsStoreTest, ADamagedPageIsFoundWhenTheStoreOpens) {
  TempDir dir;
  std::string file = (dir.path / "settings.db").string();
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < 400; ++i)
      store.SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(store.Save());
  }
  // The third page spans bytes 8192 to 12287, so a file longer than 12288 bytes contains it whole.
  ASSERT_GT(fs::file_size(file), 3 * 4096u);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page 3 starts at 2 * 4096 = 8192.
    f.seekp(2 * 4096);  // the header of the third page
    f << std::string(12, '\x5a');
  }
  LogCapture log;
  SettingsStore store;
  EXPECT_FALSE(store.Open(file));
  EXPECT_FALSE(store.MovedAsidePath().empty());
  EXPECT_TRUE(log.Contains("is damaged"));
}

TEST(SettingsStoreTest, AKeyIndexThatDisagreesWithItsTableIsFoundWhenTheStoreOpens) {
  // A fuzzed file like this passed SQLite's quick check, loaded, and then failed every save.
  TempDir dir;
  std::string file = (dir.path / "settings.db").string();
  int64_t indexPage = 0;
  {
    Database db;
    ASSERT_TRUE(db.Open(file, nullptr));
    db.Exec("CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    db.Exec("INSERT INTO settings VALUES ('coins', 5)");
    // SQLite backs a text primary key with an index of its own, which holds a second copy of each
    // key. Its root page tells where that copy lies in the file.
    Statement root = db.Prepare("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_settings_1'");
    ASSERT_TRUE(root.Step());
    indexPage = root.ColumnInt(0);
  }
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  std::string page(4096, '\0');
  // Pages count from 1: an index rooted at page 3 starts at byte 8192.
  f.seekg((indexPage - 1) * 4096);
  f.read(page.data(), 4096);
  size_t at = page.rfind("coins");
  ASSERT_NE(at, std::string::npos);
  // Offset 4 is the last letter, so the index now says "coinz" while the table still says "coins".
  // The seek is also required between reading from and writing to one file stream.
  f.seekp((indexPage - 1) * 4096 + static_cast<int64_t>(at) + 4);
  f << 'z';
  // The stream shares its scope with the store, so it has to be closed by hand for the changed
  // byte to be in the file when the store opens.
  f.close();
  LogCapture log;
  SettingsStore store;
  EXPECT_FALSE(store.Open(file));
  EXPECT_FALSE(store.MovedAsidePath().empty());
  EXPECT_TRUE(log.Contains("missing from index")) << "the integrity check's own words";
  store.SetInt("coins", 6);
  EXPECT_TRUE(store.Save());
}

TEST(SettingsStoreTest, AFileThatRefusesWritesInAWritableFolderIsDamage) {
  // A fuzzed header asked for a file format version SQLite only reads: the store opened, and
  // every save failed with "attempt to write a readonly database".
  TempDir dir;
  std::string file = SavedStore(dir, 3);
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);  // the write version of the file format
    f << '\x05';
  }
  LogCapture log;
  SettingsStore store;
  EXPECT_FALSE(store.Open(file));
  EXPECT_FALSE(store.MovedAsidePath().empty());
  // Access describes the store after the old file was moved aside: the folder takes writes, so it
  // is not the read-only case tested above.
  EXPECT_EQ(store.Access(), StoreAccess::Writable);
  store.SetInt("coins", 4);
  EXPECT_TRUE(store.Save());
}

TEST(DataFolderTest, NamesThatLeaveTheFolderAreRefused) {
  TempDir dir;
  fs::create_directories(dir.path / "data");
  std::ofstream(dir.path / "data" / "LevelEasy.csv") << "a\r\nb\n\nc";
  // Placed beside the data folder, so that the names leading out of it point at a real file and a
  // refusal cannot be put down to a missing one.
  std::ofstream(dir.path / "secret.txt") << "x";
  DataFolder::SetRoot((dir.path / "data").string());
  EXPECT_TRUE(DataFolder::Exists("LevelEasy.csv"));
  EXPECT_FALSE(DataFolder::Exists("Missing.csv"));
  for (const char* bad : {"../secret.txt", "/etc/passwd", "sub/../../secret.txt", ""}) {
    EXPECT_THROW(DataFolder::PathOf(bad), Error) << bad;
  }
  // The link's name stays inside the folder; only its target lies outside, so looking at the name
  // alone would not catch it.
  fs::create_symlink(dir.path / "secret.txt", dir.path / "data" / "link.txt");
  EXPECT_THROW(DataFolder::ReadAllText("link.txt"), Error);
  EXPECT_EQ(DataFolder::ReadAllLines("LevelEasy.csv"), (std::vector<std::string>{"a", "b", "", "c"}));
  DataFolder::SetRoot(MIRAGE_DATA_DIR);
}

TEST(DataFolderTest, FilesTooLargeOrWithTooManyLinesAreRefusedBeforeTheyAreSplit) {
  TempDir dir;
  std::string big = (dir.path / "big.csv").string();
  {
    std::ofstream out(big, std::ios::binary);
    // One byte over the limit, and commas only, so the size is what gets refused and not the
    // number of lines.
    out << std::string(DataFolder::MAX_FILE_SIZE + 1, ',');
  }
  try {
    ReadTextFileLines(big);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), big + " is 4194305 bytes, over the limit of 4194304 bytes for a data file.");
  }
  std::string lines = (dir.path / "lines.csv").string();
  // 9999 line feeds and a last line without one make 10000 lines, exactly the limit.
  std::ofstream(lines, std::ios::binary) << std::string(DataFolder::MAX_LINES - 1, '\n') << "last";
  EXPECT_EQ(ReadTextFileLines(lines).size(), DataFolder::MAX_LINES);
  // 10000 carriage returns and a last line make 10001. Without line feeds, this also shows that a
  // lone carriage return counts as a line end.
  std::ofstream(lines, std::ios::binary) << std::string(DataFolder::MAX_LINES, '\r') << "one more";
  try {
    ReadTextFileLines(lines);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), lines + " has more than 10000 lines, over the limit for a data file.");
  }
  DataFolder::SetRoot(dir.path.string());
  EXPECT_THROW(DataFolder::ReadAllLines("lines.csv"), Error);
  EXPECT_THROW(DataFolder::ReadAllText("big.csv"), Error);
  DataFolder::SetRoot(MIRAGE_DATA_DIR);
}

TEST(DataFolderTest, LineSplittingRules) {
  // This split cuts at line feeds alone: the carriage return stays in the text, and the piece
  // after the final feed is kept though it is empty.
  EXPECT_EQ(SplitAtLineFeeds("a\r\nb\n"), (std::vector<std::string>{"a\r", "b", ""}));
  EXPECT_EQ(SplitLines("a\r\nb\n"), (std::vector<std::string>{"a", "b"}));
  // The second feed ends an empty line, which is kept; nothing follows it, so there is no fourth
  // entry.
  EXPECT_EQ(SplitLines("a\rb\n\n"), (std::vector<std::string>{"a", "b", ""}));
}

TEST(DeviceTest, ANewSafeAreaIsAScreenChangeForTheLayouts) {
  // Set before subscribing, so that this change is not counted.
  Device::SetScreenSize(1170, 2532);
  int changes = 0;
  uint64_t token = Device::ScreenSizeChanged().Subscribe([&](int w, int h) {
    ++changes;
    EXPECT_EQ(w, 1170);
    EXPECT_EQ(h, 2532);
  });
  Device::SetSafeArea({0, 0, 141, 102});
  EXPECT_EQ(changes, 1);
  Device::SetSafeArea({0, 0, 141, 102});
  EXPECT_EQ(changes, 1) << "the same insets again change nothing";
  // The -5 is taken as 0, which gives the insets already in force, so no change is announced.
  Device::SetSafeArea({-5, 0, 141, 102});
  EXPECT_EQ(changes, 1) << "a negative inset is none";
  Device::SetSafeArea({});
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Device::SafeArea(), SafeAreaInsets{});
  // The callback refers to a local variable of this test and must not outlive it.
  Device::ScreenSizeChanged().Unsubscribe(token);
}

TEST(DeviceTest, OnlyHttpLinksAreOpened) {
  std::vector<std::string> opened;
  // Stands in for the real opener and notes what reaches it, so the count below shows that refused
  // links were not passed on.
  Device::SetLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture log;
  EXPECT_TRUE(Device::OpenLink("https://example.org/privacy"));
  EXPECT_TRUE(Device::OpenLink("HTTP://example.org"));
  // Two other schemes, a link without a host, one with a line break inside, and text that is no
  // link.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a\nb", "; rm -rf /"}) {
    EXPECT_FALSE(Device::OpenLink(bad)) << bad;
  }
  EXPECT_EQ(opened.size(), 2u);
  // The opener holds a reference to the local list, so it is taken out before the list is
  // destroyed.
  Device::SetLinkOpener(nullptr);
}

TEST(DeviceTest, LanguageFromLocale) {
  // Region and encoding do not matter here, a bare language code is enough, and an unknown one
  // falls back to English.
  EXPECT_EQ(Device::LanguageFromLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(Device::LanguageFromLocale("ja"), "Japanese");
  EXPECT_EQ(Device::LanguageFromLocale("xx_YY"), "English");
}

}  // namespace
}  // namespace mr
