/*
 * Creates labels whose words are found by key in a language table, whether or not the
 * LocalizationManager is ready. CreateLocalizedText always starts with a text, because
 * LocalizedTextNow can read the table file itself; CreateLocalizedLabel sets one only when the
 * manager is ready. Both leave the key on the object in a LocalizedText. A label with a panel also
 * gets a LabelPanelFitter, which sizes the quad behind it to the rendered text plus margins.
 */
#include "game/content/scenes/localized_label.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/launch_options.h"
#include "engine/render/layers.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_label.h"
#include "game/content/scenes/screen_ui.h"
#include "game/content/templates/turn_button_template.h"
#include "game/content/templates/ui_widgets.h"
#include "game/core/game_utility.h"
#include "game/ui/localization_manager.h"
#include "game/ui/localized_text.h"

namespace mr {

void LabelPanelFitter::Fit() {
  TextLabel* text = label.Get();
  GameObject* quad = panel.Get();
  if (!text || !quad) return;
  Vec3 size{text->RenderedWidth() + marginX, text->RenderedHeight() + marginY, 1};
  // The scale is written only when the squared difference exceeds 1e-8, which is a change of about
  // 0.0001 units, so an unchanged text leaves the transform alone.
  if ((quad->transform.LocalScale() - size).SqrMagnitude() > 1e-8f) quad->transform.SetLocalScale(size);
}

// The --language flag wins over the saved language. The result may be empty, and LocalizedTextNow
// then takes the device's language.
std::string LaunchLanguage() {
  std::string flag = LaunchOptions::Get("language");
  return flag.empty() ? GameUtility::LoadLanguage() : flag;
}

std::string LocalizedTextNow(const std::string& key) {
  if (LocalizationManager* texts = LocalizationManager::instance; texts && texts->GetIsReady()) {
    return texts->GetLocalizedValue(key);
  }
  // Tables stay here for the rest of the run, one for each file name, so a file is read at most
  // once. A file that fails to load is stored as an empty table: it is not tried again, and its
  // keys give MISSING_TEXT.
  static std::map<std::string, std::map<std::string, std::string>> tables;
  std::string language = LaunchLanguage();
  if (language.empty()) language = LocalizationManager::DeviceLanguage();
  // Every language other than KOREAN gets the English file.
  std::string file = language == LocalizationManager::KOREAN ? "LocalizedText_ko.json" : "LocalizedText_en.json";
  auto loaded = tables.find(file);
  if (loaded == tables.end()) {
    std::map<std::string, std::string> table;
    try {
      for (LocalizationItem& item : LocalizationData::Parse(DataFolder::ReadAllText(file)).items) {
        // If a key occurs twice in the file, emplace keeps the first value.
        table.emplace(item.key, std::move(item.value));
      }
    } catch (const std::exception& e) {
      // The manager reports a broken table when it loads; here the label only waits for it.
      Log::Debug("texts of " + file + " not read ahead: " + e.what());
    }
    loaded = tables.emplace(file, std::move(table)).first;
  }
  auto found = loaded->second.find(key);
  return found != loaded->second.end() ? found->second : LocalizationManager::MISSING_TEXT;
}

TextLabel* CreateLocalizedText(Transform* parent, const std::string& name, const std::string& key, float size,
                               const Color& color, TextAnchor anchor, const Vec3& position) {
  TextLabel* label = CreateText(parent, name, LocalizedTextNow(key), size, color, anchor, position);
  label->GetGameObject()->AddComponent<LocalizedText>()->key = key;
  return label;
}

TextLabel* CreateLocalizedLabel(const ScreenUi& ui, const std::string& name, const std::string& key, float fontSize,
                                const Color& color, bool panel) {
  GameObject* object = ui.Object(name);
  auto* label = object->AddComponent<TextLabel>();
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(TextAlignment::Center);
  label->SetSortingOrder(1);
  // Measured right by the layout when the table is already there (every scene after the first).
  if (LocalizationManager* texts = LocalizationManager::instance; texts && texts->GetIsReady()) {
    label->SetText(texts->GetLocalizedValue(key));
  }
  object->AddComponent<LocalizedText>()->key = key;
  if (panel) {
    // Made at the first label with a panel and shared by all later ones, so changing this material
    // would change every panel.
    static const MaterialPtr shade = UiMaterial("LabelPanel", Color::FromHex(0x2B2118, 0.55f));
    GameObject* quad = GameObject::Create(name + "Panel", &object->transform);
    quad->SetLayer(Layers::UI);
    quad->transform.SetLocalPosition({0, 0, 0.02f});
    quad->AddComponent<MeshRenderer>()->Set(MeshPrimitives::Quad(), shade);
    auto* fitter = object->AddComponent<LabelPanelFitter>();
    fitter->label = label;
    fitter->panel = quad;
    // The first fit has to follow the two assignments, since Fit returns without doing anything
    // while either reference is empty.
    fitter->Fit();
  }
  return label;
}

}  // namespace mr
