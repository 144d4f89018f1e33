// Command-line options of the game and the headless runner.
#pragma once

#include <string>
#include <vector>

namespace app {

struct PrefSetting {
  std::string kind;  // int, float or string
  std::string key;
  std::string value;
};

struct Screenshot {
  long frame = 0;
  std::string path;
};

/// One scripted input event (screen pixels from the top-left).
struct InputEvent {
  long frame = 0;
  enum Kind { Press, Drag, Release, Tap, Click, Back } kind = Press;
  float x = 0, y = 0;
  std::string name;  // for Click
  int line = 0;
};

struct Options {
  bool headless = false;
  bool help = false;
  std::string scene;  // index or name; empty = the first scene
  long frames = 1;
  double dt = 1.0 / 45.0;
  bool seed_set = false;
  unsigned long long seed = 1;
  int screen_w = 1080, screen_h = 1920;
  int window_w = 540, window_h = 960;
  std::string data_dir;
  std::vector<PrefSetting> prefs;
  std::string input_file;
  std::string dump_file;
  std::vector<Screenshot> screenshots;
  std::string ads = "ready";  // ready | none | instant
};

/// Parses argv. On a bad flag or value returns false with a message naming it.
bool parse_options(int argc, char** argv, Options& out, std::string& error);

/// Parses an input script. On a malformed line returns false with a message naming it.
bool parse_input_script(const std::string& text, const std::string& file_name,
                        std::vector<InputEvent>& out, std::string& error);

/// The usage text (also in the README).
const char* usage();

}  // namespace app
