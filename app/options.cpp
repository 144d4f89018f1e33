#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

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
  return "usage: updraft [--window WxH]\n"
         "       updraft --headless [--scene INDEX|NAME] [--frames N] [--dt SECONDS] [--seed N]\n"
         "               [--screen WxH] [--data-dir DIR] [--set-pref int|float|string KEY "
         "VALUE]...\n"
         "               [--input FILE] [--dump FILE] [--screenshot FRAME:FILE]...\n"
         "               [--ads ready|none|instant]\n";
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
        err = "bad value for --frames: '" + std::string(argv[i]) + "'";
        return false;
      }
    } else if (a == "--dt") {
      if (!need(i, 1, a)) return false;
      if (!to_double(argv[++i], o.dt) || !(o.dt > 0) || o.dt > 1) {
        err = "bad value for --dt: '" + std::string(argv[i]) + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!need(i, 1, a)) return false;
      long s;
      if (!to_long(argv[++i], s) || s < 0) {
        err = "bad value for --seed: '" + std::string(argv[i]) + "'";
        return false;
      }
      o.seed = static_cast<unsigned long long>(s);
      o.seed_set = true;
    } else if (a == "--screen" || a == "--window") {
      if (!need(i, 1, a)) return false;
      int w, h;
      if (!to_size(argv[++i], w, h)) {
        err = "bad value for " + a + ": '" + std::string(argv[i]) + "' (expected WxH)";
        return false;
      }
      if (a == "--screen") {
        o.screen_w = w;
        o.screen_h = h;
      } else {
        o.window_w = w;
        o.window_h = h;
      }
    } else if (a == "--data-dir") {
      if (!need(i, 1, a)) return false;
      o.data_dir = argv[++i];
    } else if (a == "--set-pref") {
      if (!need(i, 3, a)) return false;
      PrefSetting p{argv[i + 1], argv[i + 2], argv[i + 3]};
      i += 3;
      double d;
      long l;
      if (p.kind == "int"     ? !to_long(p.value, l)
          : p.kind == "float" ? !to_double(p.value, d)
                              : p.kind != "string") {
        err = "bad --set-pref " + p.kind + " " + p.key + " '" + p.value + "'";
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
        err = "bad value for --screenshot: '" + v + "' (expected FRAME:FILE)";
        return false;
      }
      s.path = v.substr(c + 1);
      o.screenshots.push_back(s);
    } else if (a == "--ads") {
      if (!need(i, 1, a)) return false;
      o.ads = argv[++i];
      if (o.ads != "ready" && o.ads != "none" && o.ads != "instant") {
        err = "bad value for --ads: '" + o.ads + "' (expected ready, none or instant)";
        return false;
      }
    } else {
      err = "unknown flag '" + a + "'";
      return false;
    }
  }
  return true;
}

bool parse_input_script(const std::string& text, const std::string& file,
                        std::vector<InputEvent>& out, std::string& err) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    auto hash = line.find('#');
    std::string body = hash == std::string::npos ? line : line.substr(0, hash);
    std::istringstream ls(body);
    std::vector<std::string> w;
    for (std::string t; ls >> t;) w.push_back(t);
    if (w.empty()) continue;
    auto bad = [&] {
      err = file + ":" + std::to_string(n) + ": malformed input line '" + line + "'";
      return false;
    };
    InputEvent e;
    e.line = n;
    if (!to_long(w[0], e.frame) || e.frame < 0 || w.size() < 2) return bad();
    const std::string& k = w[1];
    auto xy = [&]() {
      double x, y;
      if (w.size() != 4 || !to_double(w[2], x) || !to_double(w[3], y)) return false;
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

}  // namespace app
