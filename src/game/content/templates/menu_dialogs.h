// The main menu's dialogs, each on a screen of its own over the menu:
//   "Config"      the settings: the music and sound switches ("ConfigMusic", "ConfigSound") and
//                 the language (English or Korean, buttons "en" and "ko");
//   "Information" what the game is, who made it and the privacy link, and on a second page the
//                 libraries and fonts it is built with and their licences;
//   "Confirm"     asks whether to quit (buttons "ConfirmOKButton", "ConfirmCANCELButton").
#pragma once

#include <vector>

namespace mr {

class ScreenUi;
struct UiWiring;
namespace ui {
class DialogBox;
class RadioButton;
class RadioButtonGroup;
class ToggleButton;
}  // namespace ui

struct MenuDialogs {
  ui::DialogBox* config = nullptr;
  ui::DialogBox* information = nullptr;
  ui::DialogBox* confirm = nullptr;
  /// The settings' switches and language choice; their callbacks are the scene's to set.
  ui::ToggleButton* music = nullptr;
  ui::ToggleButton* sound = nullptr;
  ui::RadioButtonGroup* language = nullptr;
  std::vector<ui::RadioButton*> languageButtons;
};

/// A library or font the game ships with, as the information dialog lists it.
struct ShippedWork {
  const char* name;
  const char* licence;
  const char* holder;
};
/// Every library and font of the desktop and browser builds.
const std::vector<ShippedWork>& ShippedWorks();

/// Builds the three dialogs over ui (hidden), wired with the input blocker and the UI's sound.
MenuDialogs CreateMenuDialogs(const ScreenUi& ui, const UiWiring& wiring);

}  // namespace mr
