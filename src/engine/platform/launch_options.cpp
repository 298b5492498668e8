/*
 * Keeps launch flags as text in one map for the whole process, and converts them to numbers only
 * when asked; setting a name again replaces its value.
 */
#include "engine/platform/launch_options.h"

#include <cstdlib>

namespace mr {

std::map<std::string, std::string>& LaunchOptions::Values() {
  static std::map<std::string, std::string> values;
  return values;
}

void LaunchOptions::Set(const std::string& name, const std::string& value) { Values()[name] = value; }
bool LaunchOptions::Has(const std::string& name) { return Values().count(name) > 0; }

std::string LaunchOptions::Get(const std::string& name, const std::string& fallback) {
  auto it = Values().find(name);
  return it == Values().end() ? fallback : it->second;
}

int LaunchOptions::GetInt(const std::string& name, int fallback) {
  auto it = Values().find(name);
  if (it == Values().end()) return fallback;
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  // The number must reach the end of the text: "3" gives 3, while "3x" stops at 'x' and gives the
  // fallback.
  return end && *end == '\0' ? static_cast<int>(v) : fallback;
}

void LaunchOptions::Clear() { Values().clear(); }

}  // namespace mr
