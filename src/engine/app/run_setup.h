// What every runtime does around its frames, in a desktop window, headless and in the browser
// alike: it applies the run's options, finds the first scene and ends with the summary line.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/runtime.h"

namespace mr {

class Engine;

/// The debug switch, the game's own flags, the safe area and the seed of the random source;
/// returns the seed used.
uint64_t ApplyRunOptions(const RunOptions& options);

/// Registers the game's scenes and names the first: the asked one or the game's default. When
/// there is no scene of that name it prints the names there are and returns false.
bool FindFirstScene(Engine& engine, const RunOptions& options, const GameDefinition& game, std::string* scene);

}  // namespace mr
