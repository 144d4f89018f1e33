// Device services the game asks of the platform: the system language, keeping the screen on,
// a short vibration.
#pragma once

#include <functional>
#include <string>

namespace eng {

/// The device's preferred language as the platform names it ("ru", "uk_UA", "en-GB"), or
/// empty when it tells none. In order: the override (set_device_language; the runner's
/// --device-lang), the environment variable UPDRAFT_DEVICE_LANG, then the platform's own
/// answer (platform_language()).
std::string device_language();

/// Overrides what device_language() answers (kept in run_config(), so a reset of the
/// engine with a fresh configuration drops it); an empty code removes the override.
void set_device_language(std::string code);

/// The platform's own answer, without the override or the variable. Desktop: SDL's
/// preferred locales, then LC_ALL, LC_MESSAGES and LANG ("C" and "POSIX" tell no language). The
/// browser: the page's language (navigator.languages[0], else navigator.language).
std::string platform_language();

/// What a face of the game (the browser page) does for keep_screen_on and vibrate; a missing
/// one does nothing, as on the desktop.
struct DeviceServices {
  std::function<void(bool on)> keep_screen_on;
  std::function<void(int ms)> vibrate;
};
void set_device_services(DeviceServices services);

/// Keeps the screen from dimming and locking (true) or lets it (false). Only a change reaches
/// the platform.
void keep_screen_on(bool on);
/// True while keep_screen_on(true) holds.
bool screen_kept_on();
/// A short vibration of `ms` milliseconds, where the device has a vibrator.
void vibrate(int ms);

}  // namespace eng
