// Drawing a headless frame: 400 world shapes and 40 texts through the software renderer.
//
// The scene looks like a busy run: a sky gradient and two walls behind, then circles,
// rounded boxes with outlines, polygons, rings, arcs and lines spread over the view through
// a perspective camera, and 40 interface texts of which two change every frame (score and
// timer) while the rest stay cached. Frames are drawn without the PNG; BM_Screenshot
// times writing one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/presentation.h"
#include "engine/render/shape.h"

using namespace eng;

namespace {

const Color kPalette[] = {Color::rgba8(255, 89, 94),  Color::rgba8(255, 202, 58),
                          Color::rgba8(138, 201, 38), Color::rgba8(25, 130, 196),
                          Color::rgba8(106, 76, 147), Color::rgba8(255, 146, 76)};

// Handle of the text overlay now registered, 0 while there is none. It outlives a single benchmark
// run so that add_texts can replace the overlay.
int g_overlay = 0;

// Resets the engine first, so each call starts from an empty world and repeated runs don't pile up
// shapes.
void build_scene(int w, int h) {
  engine().reset();
  float a = static_cast<float>(h) / w;
  Object* co = engine().create_object("Main Camera");
  co->tag = "MainCamera";
  co->set_position({0, 0, -49});
  auto* cam = co->add<Camera>();
  // Follows the height to width ratio: 960/540 and 1920/1080 are both 1.778, giving about 40.02,
  // so both sizes show the same view.
  cam->field_of_view = a * 22.509848f;
  cam->background_color = Color::rgba8(120, 190, 240);

  ShapeRenderer* sky = engine().create_object("Sky")->add<ShapeRenderer>();
  sky->object()->set_position({0, 0, 5});
  ShapePart& sp = sky->box({24, 48}, 0, Color::rgba8(90, 170, 240));
  sp.gradient = true;
  sp.color2 = Color::rgba8(200, 235, 255);
  auto wall = Material::make(Color::rgba8(70, 80, 120));
  // Takes the values -1 and 1 only, placing the walls at x = -10.5 and 10.5, outside the shapes'
  // centres (-9 to 9).
  for (int side = -1; side <= 1; side += 2) {
    ShapeRenderer* r = engine().create_object("Wall")->add<ShapeRenderer>();
    r->object()->set_position({side * 10.5f, 0, 0});
    r->material = wall;
    r->box({1, 44}, 0.3f, Color{1, 1, 1, 1}).shade = 0.25f;
  }

  // The fixed seed makes every run draw the same scene. Position, angle and size come from one
  // sequence, so an added or reordered call changes all the shapes after it.
  Random rng(7);
  for (int i = 0; i < 400; ++i) {
    ShapeRenderer* r = engine().create_object("Shape")->add<ShapeRenderer>();
    r->object()->set_position({rng.range_float(-9.0f, 9.0f), rng.range_float(-20.0f, 20.0f), 0});
    r->object()->set_euler_angles({0, 0, rng.range_float(0.0f, 360.0f)});
    Color c = kPalette[i % 6];
    float s = rng.range_float(0.4f, 2.5f);
    // Circles take two of the eight remainders, so there are 100 of them and 50 of each other
    // kind. With six colours a kind meets just three: triangles at i = 3, 11, 19 get colours 3, 5,
    // 1, then repeat.
    switch (i % 8) {
      case 0:
      case 1: {
        ShapePart& p = r->circle(s, c);
        p.shade = 0.35f;
        p.outline_width = 0.08f;
        p.outline_color = Color::rgba8(40, 40, 60);
        break;
      }
      case 2:
        r->box({s * 1.4f, s * 0.7f}, s * 0.2f, c).outline_width = 0.06f;
        break;
      case 3:
        r->polygon({{-s * 0.5f, -s * 0.4f}, {s * 0.5f, -s * 0.4f}, {0, s * 0.6f}}, c);
        break;
      case 4:
        r->ring(s, 0.15f, c);
        break;
      case 5:
        r->arc(s, 0.2f, 0, 240, c);
        break;
      case 6:
        r->line({{-s, 0}, {-s * 0.3f, s * 0.5f}, {s * 0.3f, -s * 0.4f}, {s, 0}}, 0.12f, c);
        break;
      default: {
        ShapePart& p = r->ellipse({s, s * 1.2f}, c);
        p.gradient = true;
        p.color2 = Color{1, 1, 1, 1};
        break;
      }
    }
  }
  engine().frame(1.0 / 45);  // awake and start everything
}

void add_texts() {
  // The benchmarks call add_texts repeatedly; without this, the earlier overlay would stay
  // registered and its 40 texts would be drawn as well.
  if (g_overlay) presentation().remove_overlay(g_overlay);
  g_overlay = presentation().add_overlay(100, [](Painter& p) {
    // Counts draws, not engine frames, and carries on across benchmarks because it is static.
    static int frame = 0;
    ++frame;
    float s = p.height() / 1920.0f;
    char buf[64];
    for (int i = 0; i < 40; ++i) {
      const char* label;
      if (i == 0) {
        std::snprintf(buf, sizeof buf, "%d", frame);  // score
        label = buf;
      } else if (i == 1) {
        // Changes once every 45 draws: draw 100 gives 100 / 45 = 2, shown as 0:02. It wraps to
        // 0:00 after 2700.
        std::snprintf(buf, sizeof buf, "0:%02d", (frame / 45) % 60);  // timer, changes less often
        label = buf;
      } else {
        static const char* kLabels[] = {"Play",        "Магазин",  "Settings",
                                        "Рекорд: 128", "Missions", "×2 coins"};
        // Since 6 is a multiple of 3, each label always meets the same text size below, so these
        // 38 texts are only six different label and size pairs.
        label = kLabels[i % 6];
      }
      // Four columns by ten rows, laid out for 1080 × 1920 and scaled by s. The last text, i = 39,
      // sits at x = 810, y = 260.
      Rect box{static_cast<float>((i % 4) * 270) * s, static_cast<float>(1700 - (i / 4) * 160) * s,
               260 * s, 120 * s};
      p.draw_text(label, box, TextStyle{(36.0f + (i % 3) * 20.0f) * s, Color{1, 1, 1, 1}});
    }
  });
}

// Shuts down the previous surface before making one of the new size. The engine is not stepped
// inside the loop, so the shapes stand still and only the score and timer texts change between
// draws.
void frame_at(benchmark::State& state, int w, int h) {
  presentation().shutdown();
  if (!presentation().init_headless(w, h)) {
    state.SkipWithError("no headless surface");
    return;
  }
  build_scene(w, h);
  add_texts();
  presentation().draw_frame();  // warm the text cache
  double total = 0;
  for (auto _ : state) {
    presentation().draw_frame();
    // Lets go of texts no longer used; otherwise every past score would stay in the cache.
    presentation().text().end_frame();
    total += presentation().last_draw_ms();
  }
  state.counters["triangles"] = presentation().painter().triangle_count();
  state.counters["batches"] = presentation().painter().batch_count();
  state.counters["text_renders"] = presentation().text().render_count();
  (void)total;
}

void BM_Frame540x960(benchmark::State& state) { frame_at(state, 540, 960); }
void BM_Frame1080x1920(benchmark::State& state) { frame_at(state, 1080, 1920); }

void BM_Screenshot1080x1920(benchmark::State& state) {
  presentation().shutdown();
  presentation().init_headless(1080, 1920);
  build_scene(1080, 1920);
  add_texts();
  presentation().draw_frame();
  std::string path = "/tmp/updraft-bench-shot.png";
  // The frame is drawn once beforehand, so each iteration times only the saving, over the same
  // path.
  for (auto _ : state) presentation().save_screenshot(path);
  std::remove(path.c_str());
}

// UPDRAFT_DRAW_FRAMES=N draws exactly N frames in one go, for instruction counts under a
// profiler (valgrind --tool=callgrind) that load does not move.
void fixed_frames(benchmark::internal::Benchmark* b) {
  if (const char* v = std::getenv("UPDRAFT_DRAW_FRAMES"))
    if (const int n = std::atoi(v); n > 0) b->Iterations(n);
}
BENCHMARK(BM_Frame540x960)->Unit(benchmark::kMillisecond)->Apply(fixed_frames);
BENCHMARK(BM_Frame1080x1920)->Unit(benchmark::kMillisecond)->Apply(fixed_frames);
BENCHMARK(BM_Screenshot1080x1920)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
