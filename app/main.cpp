// Entry point: the windowed game, or the headless runner with --headless.
#include <cstdio>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#ifdef __EMSCRIPTEN__
#include "app/web/browser.h"
#endif

// Refuses a bad command line with exit code 2 and prints help with 0. Outside the browser build
// the level check wins over icon writing, and both win over a run; the browser build goes straight
// to run_browser.
int main(int argc, char** argv) {
  app::Options o;
  std::string err;
  if (!app::parse_options(argc, argv, o, err)) {
    std::fprintf(stderr, "updraft: %s\n%s", err.c_str(), app::usage());
    return 2;
  }
  if (o.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
#ifdef __EMSCRIPTEN__
  return app::run_browser(o);
#else
  if (o.check_levels) return app::check_levels(o);
  if (!o.app_icons.empty()) return app::write_app_icons(o);
  return o.headless ? app::run_headless(o) : app::run_window(o);
#endif
}
