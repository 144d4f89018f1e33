// The shipped level files as the tests read them: straight from the source tree, in the play
// order that levels.json gives.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace shipped {

inline const std::string kLevels = std::string(UPDRAFT_SOURCE_DIR) + "/game/levels/data";

inline std::string slurp(const std::string& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The file names levels.json lists, in play order (none if the list cannot be read).
inline std::vector<std::string> shipped_levels() {
  std::vector<std::string> out;
  const nlohmann::json list =
      nlohmann::json::parse(slurp(kLevels + "/levels.json"), nullptr, false);
  if (list.is_object())
    for (const auto& f : list["levels"]) out.push_back(f);
  return out;
}

// "level03.json" -> "level03": the name of its recorded solution and its test case.
inline std::string stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

}  // namespace shipped
