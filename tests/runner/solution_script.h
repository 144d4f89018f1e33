// A level's recorded solution as the runner's input lines, its frames moved on by `start`
// (the frame its level scene opens at in a longer visit); comments and blank lines dropped.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string solution_script(const std::string& file, long start) {
  std::ifstream f(std::filesystem::path(UPDRAFT_SOURCE_DIR) / "tests/game/level_solutions" / file);
  std::string out, l;
  while (std::getline(f, l)) {
    l = l.substr(0, l.find('#'));
    std::istringstream words(l);
    long frame;
    std::string rest;
    if (!(words >> frame)) continue;
    std::getline(words, rest);
    out += std::to_string(frame + start) + rest + "\n";
  }
  return out;
}
