#include "engine/audio/sound_library.h"

namespace mr {

AudioClipPtr SoundLibrary::Get(const std::string&) { return nullptr; }
bool SoundLibrary::Has(const std::string&) { return false; }
std::vector<std::string> SoundLibrary::Names() { return {}; }
void SoundLibrary::Preload() {}

}  // namespace mr
