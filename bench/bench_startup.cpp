// Time from process start to the first frame drawn, headless at 1080 × 1920: the menu and the
// endless scene, each in a fresh process (this program runs itself as the child).
//
// The child does what the headless runner does before its first screenshot: opens the
// store, registers the scenes, starts headless drawing (fonts included), builds the scene,
// runs its first frame and draws it; then it tells the parent through a pipe and leaves.
// The parent's clock starts before it spawns the child, so loading the program and its
// libraries counts too.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/options.h"
#include "app/runner.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"

extern char** environ;

namespace {

constexpr double kTargetMs = 100;
std::string g_self;

// The child: first frame of `scene`, then one byte on `fd`.
int child(const char* scene, const char* data_dir, int fd) {
  const char* argv[] = {"updraft", "--headless", "--scene", scene, "--data-dir", data_dir};
  app::Options o;
  std::string err;
  if (!app::parse_options(6, const_cast<char**>(argv), o, err)) return 2;
  eng::screen().width = o.screen_w;
  eng::screen().height = o.screen_h;
  if (!app::start_game(o, err)) return 2;
  eng::audio().disable();
  eng::Presentation& view = eng::presentation();
  if (!view.init_headless(o.screen_w, o.screen_h)) return 1;
  eng::engine().remove_subsystem(&view);
  eng::engine().load_scene_now(eng::engine().scenes.index_of(scene));
  eng::engine().frame(o.dt);
  view.draw_frame();
  char done = 1;
  if (write(fd, &done, 1) != 1) return 1;
  _exit(0);  // what happens after the first frame is not timed
}

double first_frame_ms(const char* scene, const std::string& data_dir) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::string fd = std::to_string(fds[1]);
  const char* argv[] = {g_self.c_str(), "--child", scene, data_dir.c_str(), fd.c_str(), nullptr};
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, g_self.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  close(fds[1]);
  char byte = 0;
  ssize_t got = read(fds[0], &byte, 1);
  auto t1 = std::chrono::steady_clock::now();
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != 1) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void first_frame(benchmark::State& state, const char* scene) {
  char dir[] = "/tmp/updraft-bench-startup-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  double worst = 0;
  for (auto _ : state) {
    double ms = first_frame_ms(scene, dir);
    if (ms < 0) {
      state.SkipWithError("the child did not draw its first frame");
      break;
    }
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["worst_ms"] = worst;
  state.counters["target_ms"] = kTargetMs;
  state.counters["worst_vs_target"] = worst / kTargetMs;
  std::string cleanup = std::string("rm -rf ") + dir;
  if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir);
}

void BM_FirstFrameMenu(benchmark::State& state) { first_frame(state, "Menu"); }
void BM_FirstFrameEndless(benchmark::State& state) { first_frame(state, "Endless"); }
BENCHMARK(BM_FirstFrameMenu)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameEndless)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
    return child(argv[2], argv[3], std::atoi(argv[4]));
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = '\0';
  g_self = self;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
