// mirage-check: checks the game's data files the way the game loads them, for level designers
// and for the tests. One subcommand per kind of file, each in its own file; a new kind of file
// is one more line in the table below.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "check_map.h"
#include "checks.h"

namespace {

struct Subcommand {
  const char* name;
  const char* help;
  int (*check)(const std::string& path);
};

int CheckMapFile(const std::string& path) { return mr::CheckMaps({path}); }

const Subcommand SUBCOMMANDS[] = {
    {"level", "a level-design table (LevelEasy.csv, LevelNormal.csv, LevelHard.csv)", mr::CheckLevelTable},
    {"bonus", "a bonus-rate table (BonusRate.csv)", mr::CheckBonusRateTable},
    {"map", "a map file (DesertMap_01.csv, ...): loads it and checks its layout", CheckMapFile},
};

int Usage(std::ostream& out, int status) {
  out << "usage: mirage-check COMMAND FILE...\n"
         "Loads each FILE as the game does, prints every warning, then a summary or the error.\n"
         "Exit status: 0 when every file loads, 1 when one does not, 2 for a wrong command line.\n"
         "Commands:\n";
  for (const Subcommand& s : SUBCOMMANDS) out << "  " << s.name << " FILE...   " << s.help << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return Usage(std::cout, 0);
  if (argc < 3) return Usage(std::cerr, 2);
  std::string command = argv[1];
  for (const Subcommand& s : SUBCOMMANDS) {
    if (command != s.name) continue;
    int status = 0;
    for (int i = 2; i < argc; ++i) status = std::max(status, s.check(argv[i]));
    return status;
  }
  std::cerr << "mirage-check: unknown command \"" << command << "\"\n";
  return Usage(std::cerr, 2);
}
