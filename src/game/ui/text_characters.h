// Splits UTF-8 text into the characters a player sees typed one by one: each code point is one
// character, also outside the basic multilingual plane (an emoji is one step, not two). A byte
// that starts no valid sequence counts as a character of its own.
#pragma once

#include <string>
#include <vector>

namespace mr::ui {

std::vector<std::string> SplitCharacters(const std::string& text);

}  // namespace mr::ui
