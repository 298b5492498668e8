// Values of the game's own command-line flags (difficulty, map, ...), as given at launch.
#pragma once

#include <map>
#include <string>

namespace mr {

class LaunchOptions {
 public:
  static void Set(const std::string& name, const std::string& value);
  static bool Has(const std::string& name);
  /// The value given, or fallback when the flag was not given.
  static std::string Get(const std::string& name, const std::string& fallback = "");
  static int GetInt(const std::string& name, int fallback);
  static void Clear();

 private:
  static std::map<std::string, std::string>& Values();
};

}  // namespace mr
