/*
 * Turns the command line into an Options and the text of an input script into InputEvents.
 * parse_options looks each flag up in kFlags and take reads its words by kind, then a setter
 * stores the value or the flag's own reader parses and stores it. Rules that span several flags
 * are checked once all flags are in. The help text is built from the same table. Script text is
 * cut into lines, then words, and to_event turns each line that holds words into one event. The
 * parsing entry points fail with false and a message, and what was stored before the failure
 * stays.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/files.h"
#include "engine/core/utf8.h"

namespace app {

namespace {

// The whole string has to be a number: strtol stops at the first character it cannot use, so "12x"
// leaves end at 'x' and is refused. On failure v keeps its old value.
bool to_long(const std::string& s, long& v) {
  if (s.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so a leftover error would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  long r = std::strtol(s.c_str(), &end, 10);
  if (errno || *end) return false;
  v = r;
  return true;
}

// strtod also accepts "inf" and "nan", which pass here. Callers need their own range or
// std::isfinite check.
bool to_double(const std::string& s, double& v) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double r = std::strtod(s.c_str(), &end);
  if (errno || *end) return false;
  v = r;
  return true;
}

// A saved int is 32 bits and a saved float a float: a value that does not fit is refused,
// never stored changed (99999999999 as 1215752191, 1e39 as infinity).
bool to_int32(const std::string& s, int& v) {
  long l;
  // Where long has 64 bits, strtol accepts values far beyond an int, so the range is tested before
  // the cast.
  if (!to_long(s, l) || l < std::numeric_limits<int>::min() || l > std::numeric_limits<int>::max())
    return false;
  v = static_cast<int>(l);
  return true;
}

bool to_float(const std::string& s, float& v) {
  double d;
  if (!to_double(s, d) || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return false;
  v = static_cast<float>(d);
  // For example, 1e-50 is a good double but becomes 0 as a float, so it is refused, while a plain
  // "0" passes.
  return d == 0 || v != 0;  // a tiny value would be stored as 0
}

// A value from the command line quoted in a message: short and printable.
std::string quoted(const std::string& s) { return "'" + eng::excerpt(s) + "'"; }

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height, which to_long refuses. The outputs are written only when both sides pass.
bool to_size(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  long a, b;
  if (!to_long(s.substr(0, x), a) || !to_long(s.substr(x + 1), b)) return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// ---------------------------------------------------------------------------------------
// The flags: one table parses them and writes the help.

enum class Kind {
  Switch,  // no value
  Text,    // any text
  Whole,   // a whole number within [min, max]
  Number,  // a number within [min, max]
  Choice,  // one of the words of `value`, split at '|'
  Size,    // WxH, each from 16 to 16384
  Custom,  // `values` words, read by the setter itself
};

// A flag's value as its kind read it, for the setter.
struct Arg {
  // Points straight into argv and is null for a switch. A reader may index only as many words as
  // its flag's `values` says.
  const char* const* words = nullptr;  // the value's words as given
  std::string text;                    // the first of them
  long whole = 0;
  double number = 0;
  int w = 0, h = 0;
};

using Setter = void (*)(Options&, const Arg&);
using Reader = bool (*)(Options&, const Arg&, std::string& err);  // false, with a message

// Each row needs either `set` or `read`: take calls `read` when it is there and otherwise calls
// `set` without testing it.
struct Flag {
  const char* name;
  const char* value;  // the value as the help shows it; null for a switch
  Kind kind;
  double min, max;     // a Whole's or a Number's range
  const char* expect;  // said after a bad value, e.g. "(expected a level, from 0)"; may be null
  const char* help;
  Setter set;             // stores a value its kind has read
  Reader read = nullptr;  // a Custom value's own reading instead
  int values = 1;         // words a Custom value takes
};

// Range tests include their ends, so the smallest positive double as the minimum refuses 0 but
// admits larger values. A frame time of 0 is refused this way.
constexpr double kAnyPositive = std::numeric_limits<double>::denorm_min();
// In effect no upper limit: a number too big for a long has already failed in to_long.
constexpr double kLongMax = static_cast<double>(std::numeric_limits<long>::max());
// A level index past the list is refused later, with the list known; this only stops typos.
constexpr double kLevelMax = 1000;

// The setting is appended only after its kind and value have passed, so a refused one leaves the
// list as it was. Settings stay in command-line order, which is the order start_game writes them
// to the store.
bool read_pref(Options& o, const Arg& a, std::string& err) {
  // Three words are there to read because the table row asks for 3 and parse_options has counted
  // them.
  PrefSetting p{a.words[0], a.words[1], a.words[2]};
  if (p.kind != "int" && p.kind != "float" && p.kind != "string") {
    err = "bad --set-pref kind " + quoted(p.kind) + " (expected int, float or string)";
    return false;
  }
  if (p.kind == "int" && !to_int32(p.value, p.i)) {
    err = "bad --set-pref int " + quoted(p.key) + " " + quoted(p.value) +
          " (expected a whole number from -2147483648 to 2147483647)";
    return false;
  }
  if (p.kind == "float" && !to_float(p.value, p.f)) {
    err = "bad --set-pref float " + quoted(p.key) + " " + quoted(p.value) +
          " (expected a finite number a float can hold)";
    return false;
  }
  o.prefs.push_back(p);
  return true;
}

// Splits at the first colon, so the path may hold more of them: "120:a:b.png" is frame 120 and
// file "a:b.png". Whether the run reaches that frame is left to check_together, since --frames may
// come later.
bool read_screenshot(Options& o, const Arg& a, std::string& err) {
  const std::string v = a.words[0];
  const size_t c = v.find(':');
  Screenshot s;
  if (c == std::string::npos || !to_long(v.substr(0, c), s.frame) || s.frame < 0 ||
      c + 1 >= v.size()) {
    err = "bad value for --screenshot: " + quoted(v) + " (expected FRAME:FILE)";
    return false;
  }
  s.path = v.substr(c + 1);
  o.screenshots.push_back(s);
  return true;
}

// "maskable:192:icon.png" has its colons at 8 and 12, so the size is the 3 characters from 9 and
// the path starts at 13.
bool read_app_icon(Options& o, const Arg& a, std::string& err) {
  const std::string v = a.words[0];
  // Without a first colon c2 is npos as well, so the one test of c2 below covers either colon
  // missing.
  const size_t c1 = v.find(':'), c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
  long size = 0;
  const std::string purpose = v.substr(0, c1);
  // Launchers ask for 48 to 512 pixels; more than 1024 is a typo.
  if (c2 == std::string::npos || (purpose != "any" && purpose != "maskable") ||
      !to_long(v.substr(c1 + 1, c2 - c1 - 1), size) || size < 16 || size > 1024 ||
      c2 + 1 >= v.size()) {
    err = "bad value for --app-icon: " + quoted(v) +
          " (expected any|maskable:SIZE:FILE, SIZE from 16 to 1024)";
    return false;
  }
  o.app_icons.push_back({purpose == "maskable", static_cast<int>(size), v.substr(c2 + 1)});
  return true;
}

bool read_data_dir(Options& o, const Arg& a, std::string& err) {
  o.data_dir = a.text;
  if (!o.data_dir.empty()) return true;
  // An empty name would quietly fall back to the player's own store.
  err = "--data-dir needs a folder name";
  return false;
}

// Only the form is checked, not whether the language exists: "en US" is refused for its blank,
// while an unknown code such as "xx" passes.
bool read_device_lang(Options& o, const Arg& a, std::string& err) {
  o.device_lang = a.text;
  if (!o.device_lang.empty() && o.device_lang.find_first_of(" \t") == std::string::npos)
    return true;
  err = "bad value for --device-lang: " + quoted(o.device_lang) +
        " (expected a code like ru or en_US)";
  return false;
}

bool read_now(Options& o, const Arg& a, std::string& err) {
  // An empty optional after the parse means the text was refused, so the same field serves as
  // result and error test.
  o.now = eng::parse_date_time(a.text);
  if (o.now) return true;
  err = "bad value for --now: " + quoted(a.text) +
        " (expected local time as \"YYYY-MM-DD HH:MM:SS\")";
  return false;
}

// The order of the rows is the order of the help, and --help has to stay first because flag_named
// returns row 0 for -h. Rows with a null setter name a reader instead.
const Flag kFlags[] = {
    {"--help", nullptr, Kind::Switch, 0, 0, nullptr, "print this list and exit (also -h)",
     [](Options& o, const Arg&) { o.help = true; }},
    {"--headless", nullptr, Kind::Switch, 0, 0, nullptr, "run without a window (the runner)",
     [](Options& o, const Arg&) { o.headless = true; }},
    {"--window", "WxH", Kind::Size, 0, 0, nullptr, "the window's size (default 540x960)",
     [](Options& o, const Arg& a) {
       o.window_w = a.w;
       o.window_h = a.h;
     }},
    {"--present", "surface|texture|gpu", Kind::Choice, 0, 0, nullptr,
     "how the window shows its frames (default surface)",
     [](Options& o, const Arg& a) { o.present = a.text; }},
    {"--stats", nullptr, Kind::Switch, 0, 0, nullptr, "the window prints its frame figures on exit",
     [](Options& o, const Arg&) { o.stats = true; }},
    {"--scene", "INDEX|NAME", Kind::Text, 0, 0, nullptr, "scene to start (default 0)",
     [](Options& o, const Arg& a) { o.scene = a.text; }},
    {"--frames", "N", Kind::Whole, 0, kLongMax, nullptr, "frames to run (default 1)",
     [](Options& o, const Arg& a) {
       o.frames = a.whole;
       // Tells an explicit --frames 1 from the default of 1; without it a replay could not know
       // whether to run its own length.
       o.frames_set = true;
     }},
    {"--dt", "SECONDS", Kind::Number, kAnyPositive, 1, nullptr, "fixed frame time (default 1/45)",
     [](Options& o, const Arg& a) { o.dt = a.number; }},
    {"--seed", "N", Kind::Whole, 0, kLongMax, nullptr, "seed of the random source",
     [](Options& o, const Arg& a) {
       // The row's minimum of 0 has already refused negative numbers, so the cast keeps the value.
       o.seed = static_cast<unsigned long long>(a.whole);
       o.seed_set = true;
     }},
    {"--screen", "WxH", Kind::Size, 0, 0, nullptr, "screen size in pixels (default 1080x1920)",
     [](Options& o, const Arg& a) {
       o.screen_w = a.w;
       o.screen_h = a.h;
       o.screen_set = true;
     }},
    {"--data-dir", "DIR", Kind::Custom, 0, 0, nullptr,
     "folder of the saved-settings file (also UPDRAFT_DATA_DIR)", nullptr, read_data_dir},
    {"--set-pref", "KIND KEY VALUE", Kind::Custom, 0, 0, nullptr,
     "write a saved key first (KIND: int, float or string); repeatable", nullptr, read_pref, 3},
    {"--input", "FILE", Kind::Text, 0, 0, nullptr, "scripted input, one event per line",
     [](Options& o, const Arg& a) { o.input_file = a.text; }},
    {"--dump", "FILE", Kind::Text, 0, 0, nullptr,
     "write saved keys, shared values and objects as JSON at the end",
     [](Options& o, const Arg& a) { o.dump_file = a.text; }},
    {"--screenshot", "F:FILE", Kind::Custom, 0, 0, nullptr, "write frame F as PNG; repeatable",
     nullptr, read_screenshot},
    {"--ads", "ready|none|instant", Kind::Choice, 0, 0, nullptr,
     "rewarded videos: ready after a short load, never, or always and at once",
     [](Options& o, const Arg& a) { o.ads = a.text; }},
    {"--device-lang", "CODE", Kind::Custom, 0, 0, nullptr,
     "the device language to pretend (also UPDRAFT_DEVICE_LANG)", nullptr, read_device_lang},
    {"--level", "N", Kind::Whole, 0, kLevelMax, "(expected a level, from 0)",
     "the level (from 0) the levels scene opens",
     [](Options& o, const Arg& a) { o.level = a.whole; }},
    {"--levels-dir", "DIR", Kind::Text, 0, 0, nullptr,
     "read the level files from DIR (also UPDRAFT_LEVELS_DIR)",
     [](Options& o, const Arg& a) { o.levels_dir = a.text; }},
    {"--whole-level", nullptr, Kind::Switch, 0, 0, nullptr,
     "screenshots of the levels scene show the whole level",
     [](Options& o, const Arg&) { o.whole_level = true; }},
    {"--replay", "FILE", Kind::Text, 0, 0, nullptr, "play a recorded run",
     [](Options& o, const Arg& a) { o.replay_file = a.text; }},
    {"--gif", "FILE", Kind::Text, 0, 0, nullptr,
     "with --replay: also write a few seconds of it as an animated picture",
     [](Options& o, const Arg& a) { o.gif_file = a.text; }},
    {"--now", "\"YYYY-MM-DD HH:MM:SS\"", Kind::Custom, 0, 0, nullptr,
     "the local date and time at the start (default: the clock)", nullptr, read_now},
    {"--check-levels", nullptr, Kind::Switch, 0, 0, nullptr,
     "check every level file and exit (1 at the first refused)",
     [](Options& o, const Arg&) { o.check_levels = true; }},
    {"--app-icon", "any|maskable:SIZE:FILE", Kind::Custom, 0, 0, nullptr,
     "write the home-screen icon, SIZE from 16 to 1024, and exit; repeatable", nullptr,
     read_app_icon},
};

// Names have to match exactly, so "--dt=0.1" is unknown; the value must be a separate word.
// Returns null for an unknown name.
const Flag* flag_named(const std::string& name) {
  if (name == "-h") return &kFlags[0];
  for (const Flag& f : kFlags)
    if (name == f.name) return &f;
  return nullptr;
}

// "ready|none|instant" as "ready, none or instant".
std::string choices_text(const std::string& choices) {
  std::string out = choices;
  // The last bar is replaced first, so the loop below turns only the others into commas:
  // "surface|texture|gpu" becomes "surface|texture or gpu", then "surface, texture or gpu".
  const size_t last = out.rfind('|');
  if (last != std::string::npos) out.replace(last, 1, " or ");
  for (size_t p; (p = out.find('|')) != std::string::npos;) out.replace(p, 1, ", ");
  return out;
}

bool is_choice(const std::string& v, const std::string& choices) {
  return ("|" + choices + "|").find("|" + v + "|") != std::string::npos;
}

// Reads the value of `f` from `words` by its kind and hands it to its setter.
bool take(const Flag& f, const char* const* words, Options& o, std::string& err) {
  Arg a;
  a.words = words;
  a.text = words ? words[0] : "";
  const std::string& v = a.text;
  bool ok = true;
  switch (f.kind) {
    // Nothing is checked here for these three: a switch has no value, a text may be anything, even
    // empty, and a Custom value is checked by its reader below.
    case Kind::Switch:
    case Kind::Text:
    case Kind::Custom:
      break;
    case Kind::Whole:
      // The limits are doubles shared with Number, so the whole number is converted to compare.
      // With --level, 0 and 1000 pass, -1 and 1001 are refused.
      ok = to_long(v, a.whole) && static_cast<double>(a.whole) >= f.min &&
           static_cast<double>(a.whole) <= f.max;
      break;
    case Kind::Number:
      // "nan" is refused too, because both comparisons are false for it.
      ok = to_double(v, a.number) && a.number >= f.min && a.number <= f.max;
      break;
    case Kind::Choice:
      if (!is_choice(v, f.value)) {
        err = std::string("bad value for ") + f.name + ": " + quoted(v) + " (expected " +
              choices_text(f.value) + ")";
        return false;
      }
      break;
    case Kind::Size:
      if (!to_size(v, a.w, a.h)) {
        err = std::string("bad value for ") + f.name + ": " + quoted(v) + " (expected WxH)";
        return false;
      }
      break;
  }
  if (!ok) {
    err = std::string("bad value for ") + f.name + ": " + quoted(v) +
          (f.expect ? std::string(" ") + f.expect : std::string());
    return false;
  }
  // A reader can still refuse the value with its own message; a setter cannot fail, so its value
  // has to be fully checked by now.
  if (f.read) return f.read(o, a, err);
  f.set(o, a);
  return true;
}

// parse_options uses this count both to check that enough words follow and to step over them, so
// it has to agree with what take and the readers consume.
int value_words(const Flag& f) {
  return f.kind == Kind::Switch ? 0 : f.kind == Kind::Custom ? f.values : 1;
}

// Flags that only make sense together, and screenshots the run can reach: known before
// anything runs, so that nothing is missing silently.
bool check_together(const Options& o, std::string& err) {
  if (!o.gif_file.empty() && o.replay_file.empty()) {
    err = "--gif needs --replay FILE";
    return false;
  }
  // A replay's own length is known once it is read.
  if (!o.replay_file.empty() && !o.frames_set) return true;
  // Frames count from 0: with --frames 10 the last is 9, so a screenshot of frame 10 is refused.
  // Without --frames only frame 0 passes. For a replay that runs its own length, load_replay makes
  // this test later.
  for (const Screenshot& s : o.screenshots)
    if (s.frame >= o.frames) {
      err = "--screenshot frame " + std::to_string(s.frame) + " is past the run's last frame " +
            (o.frames > 0 ? std::to_string(o.frames - 1) : std::string("(it has none)")) +
            " (--frames " + std::to_string(o.frames) + ")";
      return false;
    }
  return true;
}

std::string help_text() {
  std::string s =
      "usage: updraft [FLAG]...            the game in a window\n"
      "       updraft --headless [FLAG]... the runner: scripted input, screenshots, a dump\n"
      "       updraft --check-levels | --app-icon ... | --help\n\n";
  constexpr size_t kColumn = 36;  // where the help lines start
  for (const Flag& f : kFlags) {
    // "  --dt SECONDS" is 14 characters and gets 22 spaces to reach the column. The --app-icon row
    // is 35, too long to leave two spaces, so its help moves to the next line.
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    // A long flag has its help on the next line.
    left += left.size() + 2 <= kColumn ? std::string(kColumn - left.size(), ' ')
                                       : "\n" + std::string(kColumn, ' ');
    s += left + f.help + "\n";
  }
  return s;
}

}  // namespace

const char* usage() {
  // Built at the first call and kept until the program ends, so the returned pointer stays valid.
  static const std::string text = help_text();
  return text.c_str();
}

// Stops at the first bad flag. When a flag is repeated the later value replaces the earlier,
// except for the repeatable ones, which add to their lists. --help does not end the loop, so a bad
// flag after it is still an error.
bool parse_options(int argc, char** argv, Options& o, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Flag* f = flag_named(a);
    if (!f) {
      err = "unknown flag " + quoted(a);
      return false;
    }
    const int n = value_words(*f);
    // The last value would be argv[i + n], which must lie below argc. A switch has n = 0 and
    // cannot fail here.
    if (i + n >= argc) {
      err = "missing value for " + a;
      return false;
    }
    // The words after a flag are taken as its value even when they begin with dashes: "--scene
    // --stats" asks for a scene called "--stats".
    if (!take(*f, n ? argv + i + 1 : nullptr, o, err)) return false;
    // Skips the values; the loop's own ++i skips the flag.
    i += n;
  }
  // Runs after the loop so that the order of flags does not matter: --screenshot may come before
  // the --frames that makes it reachable.
  return check_together(o, err);
}

namespace {

// The words of a script line, split at blanks.
std::vector<std::string> words_of(const std::string& body) {
  std::vector<std::string> w;
  for (size_t p = 0;;) {
    // '\r' counts as a blank, so scripts with Windows line endings read the same. A body of blanks
    // gives no words.
    p = body.find_first_not_of(" \t\r\v\f", p);
    if (p == std::string::npos) break;
    size_t e = body.find_first_of(" \t\r\v\f", p);
    w.push_back(body.substr(p, e == std::string::npos ? std::string::npos : e - p));
    if (e == std::string::npos) break;
    p = e;
  }
  return w;
}

// One event from the words `w` of a line whose text before its comment is `body`; false when
// the line is no event.
bool to_event(const std::vector<std::string>& w, const std::string& body, InputEvent& e) {
  // w must not be empty; parse_input_script skips such lines first. On false `e` may be partly
  // filled and is to be dropped.
  if (!to_long(w[0], e.frame) || e.frame < 0 || w.size() < 2) return false;
  const std::string& k = w[1];
  auto xy = [&]() {
    double x, y;
    // Exactly four words are needed, so a missing or an extra one is refused, and the count is
    // tested before w[2] and w[3] are read.
    if (w.size() != 4 || !to_double(w[2], x) || !to_double(w[3], y) || !std::isfinite(x) ||
        !std::isfinite(y))
      return false;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    return true;
  };
  if (k == "press" || k == "drag" || k == "tap") {
    e.kind = k == "press" ? InputEvent::Press : k == "drag" ? InputEvent::Drag : InputEvent::Tap;
    return xy();
  }
  if (k == "release" || k == "back") {
    e.kind = k == "release" ? InputEvent::Release : InputEvent::Back;
    return w.size() == 2;
  }
  if (k != "click" || w.size() < 3) return false;
  e.kind = InputEvent::Click;
  // Object names may hold spaces.
  const std::string name = body.substr(body.find("click") + 5);
  const size_t from = name.find_first_not_of(" \t");
  // The third word checked for above guarantees a character that is not blank, so both searches
  // succeed.
  const size_t to = name.find_last_not_of(" \t\r");
  e.name = name.substr(from, to - from + 1);
  return true;
}

}  // namespace

// Appends to `out` in file order without sorting. The run loops deliver events in that order, so
// one with an earlier frame than the event before it waits for that event.
bool parse_input_script(std::string_view text, const std::string& file,
                        std::vector<InputEvent>& out, std::string& err) {
  const std::string where = eng::excerpt(file, 120);
  int n = 0;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    // Without a newline eol is npos and this takes the rest, so a last line needs no line end.
    const std::string_view raw = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    // Blank and comment lines count too, which keeps the numbers in messages equal to those in the
    // file.
    ++n;
    // Tested before the line is copied, and with its comment included.
    if (raw.size() > kMaxScriptLine) {
      err = where + ":" + std::to_string(n) + ": line longer than " +
            std::to_string(kMaxScriptLine) + " bytes: '" + eng::excerpt(raw) + "'";
      return false;
    }
    const std::string line(raw);
    const size_t hash = line.find('#');
    // Everything from the first '#' is dropped before splitting, so a clicked object's name cannot
    // contain one.
    const std::string body = hash == std::string::npos ? line : line.substr(0, hash);
    const std::vector<std::string> w = words_of(body);
    if (w.empty()) continue;
    InputEvent e;
    e.line = n;
    if (!to_event(w, body, e)) {
      err = where + ":" + std::to_string(n) + ": malformed input line '" + eng::excerpt(line) + "'";
      return false;
    }
    out.push_back(e);
  }
  return true;
}

bool read_input_script(const std::string& path, std::vector<InputEvent>& out, std::string& err) {
  std::string text, why;
  if (!eng::read_regular_file(path, kMaxScriptBytes, text, why)) {
    const std::string name = "'" + eng::excerpt(path, 120) + "'";
    // rfind with position 0 tests for a prefix: a reason beginning with "is " reads on from the
    // file's name as one sentence, and others follow a colon.
    err = why.rfind("is ", 0) == 0 ? "input file " + name + " " + why
                                   : "cannot read input file " + name + ": " + why;
    return false;
  }
  return parse_input_script(text, path, out, err);
}

}  // namespace app
