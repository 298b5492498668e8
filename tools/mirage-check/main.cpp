// mirage-check: data checks for the people who build levels. `mirage-check map FILE...` checks map
// files; the exit status is 0 when everything passes, 1 when something fails, 2 for a wrong call.
#include <iostream>
#include <string>
#include <vector>

#include "check_map.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: mirage-check map FILE...\n"
         "  map FILE...   load each map file as the game does and check its layout\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    PrintUsage(std::cout);
    return 0;
  }
  if (args[0] == "map") {
    if (args.size() < 2) {
      std::cerr << "mirage-check map: no map file given\n";
      PrintUsage(std::cerr);
      return 2;
    }
    return mr::CheckMaps({args.begin() + 1, args.end()});
  }
  std::cerr << "mirage-check: unknown check '" << args[0] << "'\n";
  PrintUsage(std::cerr);
  return 2;
}
