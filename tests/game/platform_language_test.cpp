// The platform's language as the first launch reads it: the desktop takes the locale the
// environment gives (through SDL, then the variables themselves).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/device.h"
#include "game/state/saved_keys.h"

namespace {

struct LocaleEnv {
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  LocaleEnv() {
    for (const char* n : kNames) {
      const char* v = std::getenv(n);
      saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(n);
    }
  }
  ~LocaleEnv() {
    for (auto& [n, v] : saved) v ? setenv(n.c_str(), v->c_str(), 1) : unsetenv(n.c_str());
  }
};

}  // namespace

TEST(PlatformLanguage, ComesFromTheLocaleTheEnvironmentGives) {
  struct Case {
    const char* var;
    const char* value;
    const char* starts;  // what the code starts with
    int langNum;         // what the first launch picks from it
  };
  const Case cases[] = {
      {"LANG", "ru_RU.UTF-8", "ru", 0},        {"LC_ALL", "uk_UA.UTF-8", "uk", 0},
      {"LC_MESSAGES", "be_BY.UTF-8", "be", 0}, {"LANG", "en_GB.UTF-8", "en", 1},
      {"LANG", "de_DE.UTF-8", "de", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.var) + "=" + c.value);
    LocaleEnv env;
    setenv(c.var, c.value, 1);
    const std::string code = eng::platform_language();
    EXPECT_EQ(code.rfind(c.starts, 0), 0u) << code;
    EXPECT_EQ(keys::langNum_for_device(code), c.langNum) << code;
  }
}

TEST(PlatformLanguage, NoLocaleIsNoLanguageAndEnglish) {
  for (const char* none : {"", "C", "POSIX"}) {
    SCOPED_TRACE(std::string("LANG=") + none);
    LocaleEnv env;
    if (*none) setenv("LANG", none, 1);
    const std::string code = eng::platform_language();
    EXPECT_EQ(keys::langNum_for_device(code), 1) << code;
  }
}
