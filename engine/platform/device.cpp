#include "engine/platform/device.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/run_config.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

void set_device_language(std::string code) { run_config().device_language = std::move(code); }

#ifdef __EMSCRIPTEN__

namespace {
EM_JS(void, page_language, (char* out, int size), {
  var code = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  stringToUTF8(String(code), out, size);
});
}  // namespace

// The page's language: what the browser tells pages the player reads.
std::string platform_language() {
  char code[64] = {0};
  page_language(code, sizeof code);
  return code;
}

#else

namespace {

// A locale name from the environment, or empty for none and for the plain C locale.
std::string from_env(const char* var) {
  const char* v = std::getenv(var);
  if (!v || !*v) return {};
  std::string s = v;
  if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return {};
  return s;
}

}  // namespace

std::string platform_language() {
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    std::string code;
    if (list[0].language) {
      code = list[0].language;
      if (list[0].country) code += std::string("_") + list[0].country;
    }
    SDL_free(list);
    if (!code.empty()) return code;
  }
  // The POSIX order for the language of messages.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string s = from_env(var);
    if (!s.empty()) return s;
  }
  return {};
}

#endif

namespace {
DeviceServices& services() {
  static DeviceServices s;
  return s;
}
bool screen_on = false;
}  // namespace

void set_device_services(DeviceServices s) { services() = std::move(s); }

void keep_screen_on(bool on) {
  if (on == screen_on) return;
  screen_on = on;
  if (services().keep_screen_on) services().keep_screen_on(on);
}

bool screen_kept_on() { return screen_on; }

void vibrate(int ms) {
  if (ms > 0 && services().vibrate) services().vibrate(ms);
}

std::string device_language() {
  if (!run_config().device_language.empty()) return run_config().device_language;
  if (const char* v = std::getenv("UPDRAFT_DEVICE_LANG"); v && *v) return v;
  return platform_language();
}

}  // namespace eng
