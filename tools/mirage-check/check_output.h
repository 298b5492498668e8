// What every check of mirage-check shares: capturing the loader's warnings while it runs and
// printing them, the summary or the error in the tool's format.
#pragma once

#include <functional>
#include <string>

namespace mr {

/// Runs load with the log captured, prints the warnings it logged, then summary() on success
/// or the error's message on failure. Returns 0 on success, 1 on an error.
int RunCheck(const std::function<void()>& load, const std::function<std::string()>& summary);

}  // namespace mr
