// Command-line options of the game and the headless runner.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/local_time.h"

namespace app {

struct PrefSetting {
  std::string kind;  // int, float or string
  std::string key;
  std::string value;
  int i = 0;    // the value parsed, for int
  float f = 0;  // and for float
};

struct Screenshot {
  long frame = 0;
  std::string path;
};

/// One picture of the game's icon for the browser build's home-screen app.
struct AppIcon {
  bool maskable = false;
  int size = 0;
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
  bool frames_set = false;  // --frames given (a replay runs its own length otherwise)
  double dt = 1.0 / 45.0;
  bool seed_set = false;
  unsigned long long seed = 1;
  int screen_w = 1080, screen_h = 1920;
  bool screen_set = false;  // --screen given (a replay's pictures may be another size)
  int window_w = 540, window_h = 960;
  std::string data_dir;
  std::vector<PrefSetting> prefs;
  std::string input_file;
  std::string dump_file;
  std::vector<Screenshot> screenshots;
  std::string ads = "ready";        // ready | none | instant
  std::string present = "surface";  // window: surface | texture | gpu
  bool stats = false;               // window: frame figures on exit
  std::string device_lang;          // the device language to pretend ("ru", "en_US"); empty: ask
  long level = -1;                  // --level N: LevelSystem.LevelNum before the scene starts
  bool check_levels = false;        // --check-levels: check every level file and exit
  std::string levels_dir;           // --levels-dir DIR: read the levels from DIR
  bool whole_level = false;         // --whole-level: screenshots frame the whole level
  std::vector<AppIcon> app_icons;   // --app-icon: write these and exit
  std::string replay_file;          // --replay FILE: play a recorded run
  std::string gif_file;             // --gif FILE: an animated picture of the run
  /// --now: the local date and time the run starts at (the device's clock when unset).
  std::optional<eng::LocalDateTime> now;
};

/// Parses argv. On a bad flag or value returns false with a message naming it.
bool parse_options(int argc, char** argv, Options& out, std::string& error);

/// Limits of an input script: a script of one event every frame of an hour of play is about
/// 3 MB.
inline constexpr size_t kMaxScriptBytes = 16u << 20;
inline constexpr size_t kMaxScriptLine = 4096;

/// Parses an input script. On a malformed or overlong line returns false with a message
/// naming it (with a short excerpt of the line).
bool parse_input_script(std::string_view text, const std::string& file_name,
                        std::vector<InputEvent>& out, std::string& error);

/// Reads and parses the script file at `path`: a regular file of at most kMaxScriptBytes.
/// Returns false with a message when it cannot be read or is malformed.
bool read_input_script(const std::string& path, std::vector<InputEvent>& out, std::string& error);

/// The --help text: every flag with its value and one line, from the table parse_options
/// reads (the README's runner table lists the same flags).
const char* usage();

}  // namespace app
