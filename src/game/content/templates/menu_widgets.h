// The main menu's own buttons in the game's style: the difficulty choices, dark chips with a
// lamp strip that lights yellow for the chosen one, and the engine-start button, a large round
// button with a lamp ring that flickers when it is pressed. Their callbacks are the caller's.
#pragma once

#include <string>
#include <vector>

namespace mr {

class DifficultyLevelButton;
class EngineStartButton;
class Transform;

/// A difficulty chip named `name` (also its button's name) showing text, width world units wide.
DifficultyLevelButton* CreateDifficultyButton(Transform* parent, const std::string& name, const std::string& text,
                                              float width);
/// The width a chip needs for the longest of these texts.
float DifficultyButtonWidth(const std::vector<std::string>& texts);

/// The engine-start button named `name`, showing text under a play mark.
EngineStartButton* CreateEngineStartButton(Transform* parent, const std::string& name, const std::string& text);

}  // namespace mr
