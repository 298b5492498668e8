#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/platform/settings_store.h"

namespace mr {
namespace {
namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    path = fs::temp_directory_path() / ("mirage-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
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
  uint64_t before = Database::CommitCount();
  EXPECT_TRUE(store.Save());  // nothing changed: nothing written
  EXPECT_EQ(Database::CommitCount(), before);
  store.SetInt("difficulty", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_GT(Database::CommitCount(), before);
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
  std::ofstream(file) << garbage;
  LogCapture log;
  SettingsStore store;
  EXPECT_FALSE(store.Open(file));
  EXPECT_TRUE(log.Contains(file));
  ASSERT_FALSE(store.MovedAsidePath().empty());
  std::ifstream kept(store.MovedAsidePath());
  std::string content((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, garbage);
  EXPECT_EQ(store.GetInt("difficulty", 1), 1);
  store.SetInt("difficulty", 2);
  EXPECT_TRUE(store.Save());
  SettingsStore reopened;
  EXPECT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("difficulty"), 2);
}

TEST(DataFolderTest, NamesThatLeaveTheFolderAreRefused) {
  TempDir dir;
  fs::create_directories(dir.path / "data");
  std::ofstream(dir.path / "data" / "LevelEasy.csv") << "a\r\nb\n\nc";
  std::ofstream(dir.path / "secret.txt") << "x";
  DataFolder::SetRoot((dir.path / "data").string());
  EXPECT_TRUE(DataFolder::Exists("LevelEasy.csv"));
  EXPECT_FALSE(DataFolder::Exists("Missing.csv"));
  for (const char* bad : {"../secret.txt", "/etc/passwd", "sub/../../secret.txt", ""}) {
    EXPECT_THROW(DataFolder::PathOf(bad), Error) << bad;
  }
  fs::create_symlink(dir.path / "secret.txt", dir.path / "data" / "link.txt");
  EXPECT_THROW(DataFolder::ReadAllText("link.txt"), Error);
  EXPECT_EQ(DataFolder::ReadAllLines("LevelEasy.csv"), (std::vector<std::string>{"a", "b", "", "c"}));
  DataFolder::SetRoot(MIRAGE_DATA_DIR);
}

TEST(DataFolderTest, LineSplittingRules) {
  EXPECT_EQ(SplitAtLineFeeds("a\r\nb\n"), (std::vector<std::string>{"a\r", "b", ""}));
  EXPECT_EQ(SplitLines("a\r\nb\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitLines("a\rb\n\n"), (std::vector<std::string>{"a", "b", ""}));
}

TEST(DeviceTest, ANewSafeAreaIsAScreenChangeForTheLayouts) {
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
  Device::SetSafeArea({-5, 0, 141, 102});
  EXPECT_EQ(changes, 1) << "a negative inset is none";
  Device::SetSafeArea({});
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Device::SafeArea(), SafeAreaInsets{});
  Device::ScreenSizeChanged().Unsubscribe(token);
}

TEST(DeviceTest, OnlyHttpLinksAreOpened) {
  std::vector<std::string> opened;
  Device::SetLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture log;
  EXPECT_TRUE(Device::OpenLink("https://example.org/privacy"));
  EXPECT_TRUE(Device::OpenLink("HTTP://example.org"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a\nb", "; rm -rf /"}) {
    EXPECT_FALSE(Device::OpenLink(bad)) << bad;
  }
  EXPECT_EQ(opened.size(), 2u);
  Device::SetLinkOpener(nullptr);
}

TEST(DeviceTest, LanguageFromLocale) {
  EXPECT_EQ(Device::LanguageFromLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(Device::LanguageFromLocale("ja"), "Japanese");
  EXPECT_EQ(Device::LanguageFromLocale("xx_YY"), "English");
}

}  // namespace
}  // namespace mr
