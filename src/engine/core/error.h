// The error the game raises for invalid input. The runtime catches it around every callback,
// logs its message and carries on; loaders let it reach their caller.
#pragma once

#include <stdexcept>
#include <string>

namespace mr {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
  explicit Error(const char* message) : std::runtime_error(message) {}
};

}  // namespace mr
