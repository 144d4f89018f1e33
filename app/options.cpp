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

bool to_long(const std::string& s, long& v) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long r = std::strtol(s.c_str(), &end, 10);
  if (errno || *end) return false;
  v = r;
  return true;
}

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
  return d == 0 || v != 0;  // a tiny value would be stored as 0
}

// A value from the command line quoted in a message: short and printable.
std::string quoted(const std::string& s) { return "'" + eng::excerpt(s) + "'"; }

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

}  // namespace

const char* usage() {
  return "usage: updraft [--window WxH] [--scene INDEX|NAME] [--data-dir DIR] [--input FILE]\n"
         "               [--present surface|texture|gpu] [--stats] [--device-lang CODE]\n"
         "       updraft --headless [--scene INDEX|NAME] [--frames N] [--dt SECONDS] [--seed N]\n"
         "               [--screen WxH] [--data-dir DIR] [--set-pref int|float|string KEY "
         "VALUE]...\n"
         "               [--input FILE] [--dump FILE] [--screenshot FRAME:FILE]...\n"
         "               [--ads ready|none|instant] [--device-lang CODE] [--level N]\n"
         "               [--levels-dir DIR] [--whole-level] [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
         "               [--replay FILE [--gif FILE]]\n"
         "       updraft --check-levels [--levels-dir DIR]\n"
         "       updraft --app-icon any|maskable:SIZE:FILE...\n";
}

bool parse_options(int argc, char** argv, Options& o, std::string& err) {
  auto need = [&](int& i, int n, const std::string& flag) {
    if (i + n >= argc) {
      err = "missing value for " + flag;
      return false;
    }
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!need(i, 1, a)) return false;
      o.scene = argv[++i];
    } else if (a == "--frames") {
      if (!need(i, 1, a)) return false;
      if (!to_long(argv[++i], o.frames) || o.frames < 0) {
        err = "bad value for --frames: " + quoted(argv[i]);
        return false;
      }
      o.frames_set = true;
    } else if (a == "--dt") {
      if (!need(i, 1, a)) return false;
      if (!to_double(argv[++i], o.dt) || !(o.dt > 0) || o.dt > 1) {
        err = "bad value for --dt: " + quoted(argv[i]);
        return false;
      }
    } else if (a == "--seed") {
      if (!need(i, 1, a)) return false;
      long s;
      if (!to_long(argv[++i], s) || s < 0) {
        err = "bad value for --seed: " + quoted(argv[i]);
        return false;
      }
      o.seed = static_cast<unsigned long long>(s);
      o.seed_set = true;
    } else if (a == "--screen" || a == "--window") {
      if (!need(i, 1, a)) return false;
      int w, h;
      if (!to_size(argv[++i], w, h)) {
        err = "bad value for " + a + ": " + quoted(argv[i]) + " (expected WxH)";
        return false;
      }
      if (a == "--screen") {
        o.screen_w = w;
        o.screen_h = h;
        o.screen_set = true;
      } else {
        o.window_w = w;
        o.window_h = h;
      }
    } else if (a == "--data-dir") {
      if (!need(i, 1, a)) return false;
      o.data_dir = argv[++i];
      if (o.data_dir.empty()) {
        // An empty name would quietly fall back to the player's own store.
        err = "--data-dir needs a folder name";
        return false;
      }
    } else if (a == "--set-pref") {
      if (!need(i, 3, a)) return false;
      PrefSetting p{argv[i + 1], argv[i + 2], argv[i + 3]};
      i += 3;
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
    } else if (a == "--input") {
      if (!need(i, 1, a)) return false;
      o.input_file = argv[++i];
    } else if (a == "--dump") {
      if (!need(i, 1, a)) return false;
      o.dump_file = argv[++i];
    } else if (a == "--screenshot") {
      if (!need(i, 1, a)) return false;
      std::string v = argv[++i];
      auto c = v.find(':');
      Screenshot s;
      if (c == std::string::npos || !to_long(v.substr(0, c), s.frame) || s.frame < 0 ||
          c + 1 >= v.size()) {
        err = "bad value for --screenshot: " + quoted(v) + " (expected FRAME:FILE)";
        return false;
      }
      s.path = v.substr(c + 1);
      o.screenshots.push_back(s);
    } else if (a == "--ads") {
      if (!need(i, 1, a)) return false;
      o.ads = argv[++i];
      if (o.ads != "ready" && o.ads != "none" && o.ads != "instant") {
        err = "bad value for --ads: " + quoted(o.ads) + " (expected ready, none or instant)";
        return false;
      }
    } else if (a == "--present") {
      if (!need(i, 1, a)) return false;
      o.present = argv[++i];
      if (o.present != "surface" && o.present != "texture" && o.present != "gpu") {
        err =
            "bad value for --present: " + quoted(o.present) + " (expected surface, texture or gpu)";
        return false;
      }
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--device-lang") {
      if (!need(i, 1, a)) return false;
      o.device_lang = argv[++i];
      if (o.device_lang.empty() || o.device_lang.find_first_of(" \t") != std::string::npos) {
        err = "bad value for --device-lang: " + quoted(o.device_lang) +
              " (expected a code like ru or en_US)";
        return false;
      }
    } else if (a == "--level") {
      if (!need(i, 1, a)) return false;
      if (!to_long(argv[++i], o.level) || o.level < 0 || o.level > 1000) {
        err = "bad value for --level: " + quoted(argv[i]) + " (expected a level, from 0)";
        return false;
      }
    } else if (a == "--replay" || a == "--gif") {
      if (!need(i, 1, a)) return false;
      (a == "--replay" ? o.replay_file : o.gif_file) = argv[++i];
    } else if (a == "--check-levels") {
      o.check_levels = true;
    } else if (a == "--app-icon") {
      if (!need(i, 1, a)) return false;
      const std::string v = argv[++i];
      const size_t c1 = v.find(':'), c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
      AppIcon icon;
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
      icon.maskable = purpose == "maskable";
      icon.size = static_cast<int>(size);
      icon.path = v.substr(c2 + 1);
      o.app_icons.push_back(icon);
    } else if (a == "--whole-level") {
      o.whole_level = true;
    } else if (a == "--levels-dir") {
      if (!need(i, 1, a)) return false;
      o.levels_dir = argv[++i];
    } else if (a == "--now") {
      if (!need(i, 1, a)) return false;
      o.now = eng::parse_date_time(argv[++i]);
      if (!o.now) {
        err = "bad value for --now: " + quoted(argv[i]) +
              " (expected local time as \"YYYY-MM-DD HH:MM:SS\")";
        return false;
      }
    } else {
      err = "unknown flag " + quoted(a);
      return false;
    }
  }
  if (!o.gif_file.empty() && o.replay_file.empty()) {
    err = "--gif needs --replay FILE";
    return false;
  }
  // Known before anything runs: a screenshot the run never reaches would be missing silently
  // (a replay's own length is known once it is read).
  if (!o.replay_file.empty() && !o.frames_set) return true;
  for (const Screenshot& s : o.screenshots)
    if (s.frame >= o.frames) {
      err = "--screenshot frame " + std::to_string(s.frame) + " is past the run's last frame " +
            (o.frames > 0 ? std::to_string(o.frames - 1) : std::string("(it has none)")) +
            " (--frames " + std::to_string(o.frames) + ")";
      return false;
    }
  return true;
}

bool parse_input_script(std::string_view text, const std::string& file,
                        std::vector<InputEvent>& out, std::string& err) {
  const std::string where = eng::excerpt(file, 120);
  int n = 0;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    const std::string_view raw = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    ++n;
    if (raw.size() > kMaxScriptLine) {
      err = where + ":" + std::to_string(n) + ": line longer than " +
            std::to_string(kMaxScriptLine) + " bytes: '" + eng::excerpt(raw) + "'";
      return false;
    }
    const std::string line(raw);
    auto hash = line.find('#');
    std::string body = hash == std::string::npos ? line : line.substr(0, hash);
    std::vector<std::string> w;
    for (size_t p = 0;;) {
      p = body.find_first_not_of(" \t\r\v\f", p);
      if (p == std::string::npos) break;
      size_t e = body.find_first_of(" \t\r\v\f", p);
      w.push_back(body.substr(p, e == std::string::npos ? std::string::npos : e - p));
      if (e == std::string::npos) break;
      p = e;
    }
    if (w.empty()) continue;
    auto bad = [&] {
      err = where + ":" + std::to_string(n) + ": malformed input line '" + eng::excerpt(line) + "'";
      return false;
    };
    InputEvent e;
    e.line = n;
    if (!to_long(w[0], e.frame) || e.frame < 0 || w.size() < 2) return bad();
    const std::string& k = w[1];
    auto xy = [&]() {
      double x, y;
      if (w.size() != 4 || !to_double(w[2], x) || !to_double(w[3], y) || !std::isfinite(x) ||
          !std::isfinite(y))
        return false;
      e.x = static_cast<float>(x);
      e.y = static_cast<float>(y);
      return true;
    };
    if (k == "press") {
      e.kind = InputEvent::Press;
      if (!xy()) return bad();
    } else if (k == "drag") {
      e.kind = InputEvent::Drag;
      if (!xy()) return bad();
    } else if (k == "tap") {
      e.kind = InputEvent::Tap;
      if (!xy()) return bad();
    } else if (k == "release") {
      e.kind = InputEvent::Release;
      if (w.size() != 2) return bad();
    } else if (k == "back") {
      e.kind = InputEvent::Back;
      if (w.size() != 2) return bad();
    } else if (k == "click") {
      e.kind = InputEvent::Click;
      if (w.size() < 3) return bad();
      // Object names may hold spaces.
      auto pos = body.find("click");
      std::string name = body.substr(pos + 5);
      auto b = name.find_first_not_of(" \t");
      auto en = name.find_last_not_of(" \t\r");
      e.name = name.substr(b, en - b + 1);
    } else {
      return bad();
    }
    out.push_back(e);
  }
  return true;
}

bool read_input_script(const std::string& path, std::vector<InputEvent>& out, std::string& err) {
  std::string text, why;
  if (!eng::read_regular_file(path, kMaxScriptBytes, text, why)) {
    const std::string name = "'" + eng::excerpt(path, 120) + "'";
    err = why.rfind("is ", 0) == 0 ? "input file " + name + " " + why
                                   : "cannot read input file " + name + ": " + why;
    return false;
  }
  return parse_input_script(text, path, out, err);
}

}  // namespace app
