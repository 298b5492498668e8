/*
 * Follows a language table from a JSON file in a temporary data folder to the labels of a scene,
 * then checks how links inside a label are opened. The fixture fixes the locale and points the
 * data root at that folder; a test writes its tables first and builds the manager after, because
 * the table is read while the manager wakes. Labels and the startup wait then move on by frames
 * run by hand. The last test reads the shipped tables and checks them against the default font.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/layers.h"
#include "engine/render/text_label.h"
#include "game/test_support.h"
#include "game/ui/localization_manager.h"
#include "game/ui/localized_text.h"
#include "game/ui/open_hyper_links.h"
#include "game/ui/startup_manager.h"

namespace mr {
namespace {

using test::DataRoot;
using test::TempDir;

constexpr float FRAME = 1.0f / 60.0f;
// The text of "a" tells which table was loaded, and "b" is in the English one alone, so finding
// "B" after asking for Korean proves the fallback.
const char* AB_TABLE = R"({"items": [{"key": "a", "value": "A"}, {"key": "b", "value": "B"}]})";
const char* KO_TABLE = R"({"items": [{"key": "a", "value": "가"}]})";

/// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // A null value removes the variable. The name is kept as a pointer, so it must outlive the
  // object; the literals used here do.
  ScopedEnv(const char* name, const char* value) : name(name) {
    // The old value is copied before the change, because setenv and unsetenv may make the pointer
    // from getenv invalid.
    if (const char* old = std::getenv(name)) saved = old;
    had = std::getenv(name) != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had) {
      setenv(name, saved.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  const char* name;
  std::string saved;
  // Kept apart from saved so that a variable that was set but empty is put back as empty, not
  // removed.
  bool had = false;
};

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() : data(dir.path) {}
  /// A manager created as the first scene creates it (its Awake loads the table).
  LocalizationManager* Manager(const std::string& language = "") {
    // The language is set while the build is held, so Awake already sees it when it picks a table.
    // An empty language leaves the choice to the device.
    engine.BeginHeldBuild();
    auto* m = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    m->language = language;
    engine.EndHeldBuild();
    return m;
  }
  // The order of the members matters: the folder must exist before data takes its path, and the
  // engine, declared last, is destroyed first, while the folder and the variables are still in
  // place.
  TempDir dir;
  DataRoot data;
  // LC_ALL and LC_MESSAGES outrank LANG by the usual locale rules, so both are removed and LANG
  // decides, whatever the machine running the tests has set.
  ScopedEnv lcAll{"LC_ALL", nullptr}, lcMessages{"LC_MESSAGES", nullptr}, lang{"LANG", "en_GB.UTF-8"};
  Engine engine;
};

TEST_F(LocalizationTest, KeysGiveTheirTextAndAMissingKeyTheMissingTextString) {
  dir.Write("LocalizedText_en.json", AB_TABLE);
  LocalizationManager* m = Manager();
  EXPECT_TRUE(m->GetIsReady());
  EXPECT_EQ(m->GetLocalizedValue("b"), "B");
  EXPECT_EQ(m->GetLocalizedValue("c"), "Localized text not found");
  EXPECT_EQ(LocalizationManager::Format("b", {"x"}), "B");
}

TEST_F(LocalizationTest, AByteOrderMarkIsSkipped) {
  LocalizationData plain = LocalizationData::Parse(AB_TABLE);
  LocalizationData marked = LocalizationData::Parse(std::string("\xEF\xBB\xBF") + AB_TABLE);
  ASSERT_EQ(marked.items.size(), 2u);
  EXPECT_EQ(marked.items[0].key, plain.items[0].key);
  EXPECT_EQ(marked.items[1].value, "B");
}

TEST_F(LocalizationTest, AKoreanDeviceGetsTheKoreanTableAndTheLanguageFlagOverridesTheDevice) {
  dir.Write("LocalizedText_en.json", AB_TABLE);
  dir.Write("LocalizedText_ko.json", KO_TABLE);
  {
    ScopedEnv korean("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(LocalizationManager::DeviceLanguage(), "ko");
    LocalizationManager* m = Manager();
    EXPECT_EQ(m->Language(), "ko");
    EXPECT_EQ(m->GetLocalizedValue("a"), "가");
    // The first manager has to be gone before the next is built, since a second one beside it
    // would remove itself. The destroyed object goes when the frame runs.
    Destroy(m->GetGameObject());
    engine.RunFrame(FRAME);
    EXPECT_EQ(Manager("en")->GetLocalizedValue("a"), "A");
  }
  EXPECT_EQ(LocalizationManager::DeviceLanguage(), "en");
}

TEST_F(LocalizationTest, ABrokenTableFallsBackToEnglishWithAnErrorNamingTheFile) {
  struct Case {
    const char* korean;  // nullptr: no file
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "Cannot find file! : "},
      {R"({"items": [{"key": "a", "value": "가"},)", "line 1, column"},
      {R"({"items": {"key": "a"}})", "\"items\" is object, not an array"},
      {R"({"items": [{"key": "a", "value": 3}]})", "item 0 of \"items\": \"value\" is number"},
      {R"({"items": [{"key": "a", "value": "x"}, {"key": "a", "value": "y"}]})", "the key \"a\" is there twice"},
  };
  dir.Write("LocalizedText_en.json", AB_TABLE);
  for (const Case& c : cases) {
    std::filesystem::remove(dir.File("LocalizedText_ko.json"));
    if (c.korean) dir.Write("LocalizedText_ko.json", c.korean);
    LogCapture log(LogLevel::Error);
    LocalizationManager* m = Manager("ko");
    EXPECT_TRUE(m->GetIsReady());
    EXPECT_EQ(m->Language(), "en");
    EXPECT_EQ(m->GetLocalizedValue("b"), "B") << c.message;  // never an empty label
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
    EXPECT_TRUE(log.Contains("LocalizedText_ko.json")) << c.message;
    Destroy(m->GetGameObject());
    engine.RunFrame(FRAME);
  }
}

TEST(LocalizationDataTest, JsonTheLibraryCannotHoldIsTheGamesOwnError) {
  // Found by the fuzzer: a number past a double escaped the parser as the library's own error.
  try {
    LocalizationData::Parse(R"({"items": [{"key": "a", "value": "x", "size": 1e999}]})");
    // FAIL returns from the test and by default throws nothing. An exception of another type would
    // pass the handler below and fail the test too.
    FAIL() << "parsed";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "the JSON cannot be read: number overflow parsing '1e999'");
  }
}

TEST_F(LocalizationTest, WithNoUsableTableTheManagerIsStillReadyAndShowsTheMissingTextString) {
  LogCapture log(LogLevel::Error);
  // Neither the Korean table nor the English fallback exists. The manager still has to report
  // ready, or a startup wait on it would never end.
  LocalizationManager* m = Manager("ko");
  EXPECT_TRUE(m->GetIsReady());
  EXPECT_EQ(m->GetLocalizedValue("a"), "Localized text not found");
  EXPECT_TRUE(log.Contains("LocalizedText_en.json"));
}

TEST_F(LocalizationTest, ASecondManagerRemovesItselfAndTheFirstTableStays) {
  dir.Write("LocalizedText_en.json", AB_TABLE);
  LocalizationManager* first = Manager();
  dir.Write("LocalizedText_en.json", R"({"items": [{"key": "a", "value": "changed"}]})");
  // A Ref turns false when its object is destroyed, where a plain pointer would dangle.
  Ref<LocalizationManager> second = Manager();
  engine.RunFrame(FRAME);
  EXPECT_FALSE(second);
  EXPECT_EQ(LocalizationManager::instance, first);
  EXPECT_EQ(LocalizationManager::Text("a"), "A");
}

TEST_F(LocalizationTest, ALocalizedLabelTakesItsTextWhenFirstActivatedAndOnlyOnceTheTableIsReady) {
  dir.Write("LocalizedText_en.json", AB_TABLE);
  GameObject* early = GameObject::Create("Early");
  early->AddComponent<TextLabel>()->SetText("before");
  early->AddComponent<LocalizedText>()->key = "a";
  {
    LogCapture log(LogLevel::Error);
    engine.RunFrame(FRAME);  // no manager yet
    EXPECT_TRUE(log.Contains("LocalizationManager is not ready"));
  }
  EXPECT_EQ(early->GetComponent<TextLabel>()->Text(), "before");

  Manager();
  GameObject* label = GameObject::Create("Label");
  label->AddComponent<TextLabel>();
  auto* text = label->AddComponent<LocalizedText>();
  // Setting the key after AddComponent is early enough, because the text is taken when the frame
  // runs.
  text->key = "b";
  engine.RunFrame(FRAME);
  EXPECT_EQ(label->GetComponent<TextLabel>()->Text(), "B");
  EXPECT_EQ(text->ToString(), "b:B");
}

TEST_F(LocalizationTest, TheStartupWaitEndsOnceTheTableIsReady) {
  dir.Write("LocalizedText_en.json", AB_TABLE);
  auto* startup = GameObject::Create("Startup")->AddComponent<StartupManager>();
  int ready = 0;
  startup->Ready.Subscribe([&] { ++ready; });
  {
    LogCapture log(LogLevel::Error);
    engine.RunFrame(FRAME);  // a first scene without the manager would wait for ever: it says so
    EXPECT_TRUE(log.Contains("no LocalizationManager"));
  }
  EXPECT_EQ(ready, 1);

  LocalizationManager* m = Manager();
  m->isReady = false;  // a table still on its way
  auto* waiting = GameObject::Create("Startup2")->AddComponent<StartupManager>();
  // After two frames the component has had its start and a later turn, so it is really waiting and
  // not just unstarted.
  engine.RunFrame(FRAME);
  engine.RunFrame(FRAME);
  EXPECT_FALSE(waiting->IsDone());
  m->isReady = true;
  engine.RunFrame(FRAME);
  EXPECT_TRUE(waiting->IsDone());
}

// A label seen by an orthographic UI camera, with a link opener that records addresses instead of
// opening them. Size 5 is half the view's height, so 600 pixels show 10 units, 60 pixels to a
// unit.
class HyperLinkTest : public ::testing::Test {
 protected:
  HyperLinkTest() {
    Device::SetScreenSize(800, 600);
    GameObject* cameraObject = GameObject::Create("UICamera");
    cameraObject->SetTag("UICamera");
    camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camera->SetCullingMask(Layers::Mask(Layers::UI));
    GameObject* labelObject = GameObject::Create("Info");
    labelObject->SetLayer(Layers::UI);
    labelObject->transform.SetPosition({0, 0, 5});
    label = labelObject->AddComponent<TextLabel>();
    label->SetFontSize(0.5f);
    links = labelObject->AddComponent<OpenHyperLinks>();
    Device::SetLinkOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    engine.RunFrame(FRAME);
  }
  // The opener belongs to Device, not to the fixture, and holds this, so it must be taken away
  // before the fixture is gone.
  ~HyperLinkTest() override { Device::SetLinkOpener(nullptr); }
  /// Taps the middle of the label's first link.
  bool TapLink() {
    // at throws when the label has no link, so a mistake in the markup fails the test instead of
    // reading past the end.
    const TextLink::Box& box = label->Links().at(0).boxes.at(0);
    Vec3 local(box.x + box.width / 2, box.y + box.height / 2, 0);
    Vec3 screen = camera->WorldToScreenPoint(label->GetTransform().TransformPoint(local));
    return links->OpenLinkAt(screen.x, screen.y);
  }
  Engine engine;
  Camera* camera;
  TextLabel* label;
  OpenHyperLinks* links;
  std::vector<std::string> opened;
};

TEST_F(HyperLinkTest, ATapOnAWebLinkOpensItsAddress) {
  label->SetText("Read the <link=\"https://www.example.com/privacy\">privacy policy</link>.");
  EXPECT_TRUE(TapLink());
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/privacy"});
  // 4.5 units left and 2 up from the label is 270 pixels left and 120 up, clear of the link.
  Vec3 beside = camera->WorldToScreenPoint(label->GetTransform().Position() + Vec3(-4.5f, 2, 0));
  EXPECT_FALSE(links->OpenLinkAt(beside.x, beside.y));  // no link there: nothing happens
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(HyperLinkTest, FileAndJavascriptLinksAreRefusedWithALogLine) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "JAVASCRIPT:alert(1)", "ftp://host/x"}) {
    label->SetText(std::string("<link=\"") + address + "\">here</link>");
    LogCapture log(LogLevel::Warning);
    // False is also the answer for a tap beside a link, so the log line is what proves the
    // refusal.
    EXPECT_FALSE(TapLink()) << address;
    EXPECT_TRUE(log.Contains("refused to open a link")) << address;
  }
  EXPECT_TRUE(opened.empty());
}

TEST(ShippedLocalizationTest, BothTablesHaveTheSameKeysNoEmptyTextAndOnlyCharactersTheFontDraws) {
  DataRoot data(MIRAGE_DATA_DIR);
  LocalizationData en = LocalizationData::Parse(DataFolder::ReadAllText("LocalizedText_en.json"));
  LocalizationData ko = LocalizationData::Parse(DataFolder::ReadAllText("LocalizedText_ko.json"));
  std::set<std::string> enKeys, koKeys;
  for (const auto& item : en.items)
    EXPECT_TRUE(enKeys.insert(item.key).second) << item.key;
  for (const auto& item : ko.items)
    EXPECT_TRUE(koKeys.insert(item.key).second) << item.key;
  EXPECT_EQ(enKeys, koKeys);
  const Font& font = Font::Default();
  for (const LocalizationData* table : {&en, &ko}) {
    for (const auto& item : table->items) {
      EXPECT_FALSE(item.value.empty()) << item.key;
      Engine engine;
      auto* label = GameObject::Create("Probe")->AddComponent<TextLabel>();
      label->SetText(item.value);
      // Glyphs hold code points, not UTF-8 bytes: "가" is one code point but three bytes.
      for (const TextGlyph& g : label->Glyphs()) {
        EXPECT_TRUE(g.codepoint == '\n' || font.HasGlyph(g.codepoint)) << item.key << " U+" << std::hex << g.codepoint;
      }
    }
  }
  // The texts the fixed sentences of the game need are there.
  for (const char* key : {"loading.title", "menu.confirmQuit", "level.confirmQuit", "tutorial.confirmQuit",
                          "toast.rewardAdNotReady", "toast.rewardAdFailed", "tutorial.chase", "dialog.newBestRecord"}) {
    // Looking in the English keys is enough, since the two sets of keys were compared above.
    EXPECT_TRUE(enKeys.count(key)) << key;
  }
}

}  // namespace
}  // namespace mr
