// The UI gallery in a real window on a display of its own, clicked with real mouse events from
// xdotool as a player with a mouse would: a difficulty chip, the music switch, the dialog and its
// "Yes" once it has shown. The game's summary says what the clicks chose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/app/engine_systems.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/platform/device.h"
#include "engine/platform/settings_store.h"
#include "engine/render/camera.h"
#include "game/content/scenes/ui_gallery_scene.h"
#include "game/test_support.h"
#include "private_display.h"

namespace mr {
namespace {

struct Point {
  int x = 0, y = 0;  // window pixels, y from the top
};

/// Where the gallery's controls are in a 1280 x 720 window, read from the same scene headless;
/// the dialog's "Yes" is read once the dialog has shown.
std::map<std::string, Point> MeasureGallery(const std::string& saveDir) {
  std::map<std::string, Point> at;
  test::DataRoot data(MIRAGE_DATA_DIR);
  SettingsStore::Main().Open(saveDir + "/measure.db");
  Device::SetScreenSize(1280, 720);
  Engine engine;
  InstallEngineSystems(engine);
  RegisterUiGalleryScene(engine);
  engine.LoadScene("UiGallery");
  for (int i = 0; i < 5; ++i)
    engine.RunFrame(1 / 60.0f);
  Camera* ui = GameObject::FindWithTag("UICamera")->GetComponent<Camera>();
  auto read = [&](const std::string& name) {
    GameObject* o = GameObject::Find(name);
    if (!o) return;
    Vec3 p = ui->WorldToScreenPoint(o->GetComponent<BoxCollider>()->WorldCenter());
    at[name] = {static_cast<int>(p.x), 720 - static_cast<int>(p.y)};
  };
  for (const char* name : {"Hard", "MusicToggle", "DialogButton"})
    read(name);
  InputSystem::Current()->InjectTapOn("DialogButton");
  for (int i = 0; i < 40; ++i)
    engine.RunFrame(1 / 60.0f);
  read("QuestionYesButton");
  return at;
}

TEST(GalleryClickTest, RealMouseClicksChooseSwitchAndAnswerTheDialog) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1"), 0)
      << "xdotool or Xvfb is missing (scripts/deps.sh test)";
  test::TempDir save;
  std::map<std::string, Point> at = MeasureGallery(save.path);
  for (const char* name : {"Hard", "MusicToggle", "DialogButton", "QuestionYesButton"}) {
    ASSERT_TRUE(at.count(name)) << name << " not found in the gallery";
  }
  test::PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  test::GameOnDisplay game(display.name,
                           "ASAN_OPTIONS=detect_leaks=0 " + std::string(MIRAGE_BINARY_DIR) +
                               "/src/mirage-run --scene UiGallery --seconds 9 --size 1280x720 --save-dir " + save.path);
  ASSERT_NE(game.windowId, 0u) << "the game never announced its window\n" << game.out;
  std::string window = std::to_string(game.windowId);
  auto click = [&](const std::string& name) {
    const Point& p = at[name];
    return "mousemove --window " + window + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
           " click 1 sleep 0.5 ";
  };
  // Each click waits out the one before (its click clip blocks input for a moment); the dialog's
  // buttons come once its show clip has played.
  std::string clicks = "DISPLAY=" + display.name + " xdotool " + click("Hard") + click("MusicToggle") +
                       click("DialogButton") + "sleep 0.6 " + click("QuestionYesButton") + ">/dev/null 2>&1";
  int status = std::system(clicks.c_str());
  const std::string& out = game.Finish();
  ASSERT_EQ(status, 0) << out;
  auto summary = [&](const std::string& key) {
    size_t s = out.rfind("summary: ");
    size_t k = s == std::string::npos ? s : out.find(" " + key + "=", s);
    if (k == std::string::npos) return std::string("(missing)");
    size_t v = k + key.size() + 2;
    return out.substr(v, out.find_first_of(" \n", v) - v);
  };
  EXPECT_EQ(summary("radio"), "Hard") << out;
  EXPECT_EQ(summary("music"), "0") << out;
  EXPECT_EQ(summary("dialog_result"), "Yes") << out;
  EXPECT_EQ(summary("errors"), "0") << out;
}

}  // namespace
}  // namespace mr
