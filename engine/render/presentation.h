// The presentation: the frame drawn each engine frame into a software canvas, shown on a
// display (the window) when there is one.
//
// One frame: clear with the main camera's background colour, shape renderers through the
// main camera back to front, particles, then the overlays (the interface) in their order.
// Every frame is drawn by the same code into the canvas (an ARGB surface); a display then
// shows those pixels, so a frame drawn headless and in a window has the same pixels. A
// display with a GPU may have frames drawn on its renderer instead (Display::gpu_renderer):
// the same drawing, blended by the GPU, so pixels may differ by a unit of rounding.
//
// A frame is shown only when its drawing differs from the last frame shown (the painter's
// frame signature, with the background): a paused game or a still menu costs the drawing
// of the frame but no upload and no present.
//
// Layering: render knows the window only as a Display (engine/render/display.h); the window
// and its event pump live in engine/platform/window.h, above the input they feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/text.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class Camera;
class ShapeRenderer;
struct ScreenFit;

class Presentation : public Subsystem {
 public:
  Presentation() = default;
  ~Presentation() override;
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  /// Draws into a w × h pixel canvas with the software renderer; needs no display. Joins the
  /// engine's frame. eng::screen() becomes w × h.
  bool init_headless(int w, int h);
  /// Draws into a canvas the size of the display's drawable and shows every frame drawn on
  /// it. Joins the engine's frame. eng::screen() follows the drawable size (pixels).
  bool init_display(Display* display);
  /// Frees the canvas, forgets the display and leaves the engine's frame.
  void shutdown();
  bool ready() const { return renderer_ != nullptr; }
  bool headless() const { return ready() && display_ == nullptr; }
  /// The display frames are shown on, or nullptr.
  Display* display() const { return display_; }
  /// Remakes the canvas at the display's drawable size if that changed (after a resize).
  void fit_display();

  /// The renderer frames are drawn with (the canvas's software renderer).
  SDL_Renderer* renderer() { return renderer_; }
  /// The canvas the frame is drawn into (pixels of the last frame).
  SDL_Surface* surface() { return surface_; }
  Painter& painter() { return painter_; }
  TextSystem& text() { return text_; }

  /// Writes the last frame drawn as PNG (engine/render/screenshot.h). On a GPU's renderer
  /// the frame is drawn again and read back.
  bool save_screenshot(const std::string& png_path);
  /// Colour of the last frame at a screen point (pixels, bottom-left origin).
  Color pixel(Vec2 screen_point);
  /// Frames are drawn on the display's GPU renderer rather than in the canvas.
  bool on_gpu() const { return gpu_ != nullptr; }

  /// Adds a drawer called after the world, lowest order first (equal orders in the order
  /// added). Returns an id for remove_overlay. Overlays outlive shutdown and re-init.
  int add_overlay(int order, std::function<void(Painter&)> draw);
  int add_overlay(std::function<void(Painter&)> draw) { return add_overlay(0, std::move(draw)); }
  void remove_overlay(int id);

  /// Draws the frame without showing it.
  void draw_frame();
  /// draw_frame, then shows it on the display.
  void on_draw() override;

  int frames_drawn() const { return frames_; }
  /// Frames the display was asked to show (those that changed).
  int frames_shown() const { return frames_shown_; }
  /// What the last frame drew (Painter::frame_signature with the background colour).
  uint64_t frame_signature() const { return signature_; }
  /// Shows the next frame even when it is unchanged (the screen was lost or uncovered).
  void show_next_frame() { shown_signature_ = 0; }
  /// While on, the world under the overlays is drawn until its pixels hold still for a few
  /// frames, and those pixels are kept for the frames after (a paused game: frozen to the
  /// eye, yet its clock still creeps). Off by itself when another scene loads; a GPU
  /// renderer draws the world every frame.
  void hold_world(bool on);
  bool world_held() const { return hold_; }
  /// While above 1, only every n-th frame is drawn and shown (the first at once). The frames
  /// between are run as usual, only not drawn, so each frame drawn has the pixels the full
  /// rate would draw at that moment: a calm screen's slow animations step at a lower rate,
  /// as a phone does to save its battery. Back to 1 by itself when another scene loads.
  void set_draw_stride(int n);
  int draw_stride() const;
  /// On (the default), the world's first renderers that draw the same as last frame for a
  /// few frames running (a still sky under turning rays) are kept as pixels and drawn again
  /// only when one of them changes. Off: every frame draws the whole world (comparisons).
  void set_keep_backdrop(bool on);
  bool keeps_backdrop() const { return keep_backdrop_; }
  /// Renderers whose pixels the last frame took from the kept backdrop.
  int backdrop_items() const { return static_cast<int>(backdrop_used_); }
  /// Milliseconds the last draw_frame took (without showing).
  double last_draw_ms() const { return last_draw_ms_; }

 private:
  bool start(int w, int h);
  bool read_back();
  bool make_canvas(int w, int h);
  void free_canvas();
  void draw_particles(const Camera& cam);
  void forget_backdrop();

  // The steps of draw_frame.
  struct Rgb8 {  // the background as the canvas's bytes
    uint8_t r, g, b;
    int packed() const { return (r << 16) | (g << 8) | b; }
  };
  struct BackdropPlan {
    size_t start = 0;           // renderers whose pixels come from the kept backdrop
    size_t snap_at = SIZE_MAX;  // keep the canvas as the backdrop before this renderer
  };
  static Rgb8 background_of(const Camera* cam);
  SDL_Renderer* target() const { return gpu_ ? gpu_ : renderer_; }
  size_t canvas_pixels() const;
  /// Rows without padding: the canvas's pixels can be kept and put back whole.
  bool canvas_packed() const;
  /// The held world's kept pixels; returns their signature.
  uint64_t draw_held_world();
  /// The world drawn afresh; returns its signature once held (0 while it is signed with the
  /// overlays).
  uint64_t draw_world(const Camera* cam, Rgb8 bg, bool hold);
  /// Where the kept backdrop serves this frame and where the canvas is worth keeping.
  BackdropPlan plan_backdrop(const Camera& cam, const ScreenFit& fit, Rgb8 bg);
  /// The first renderers that draw as last frame; *reuse when the backdrop's are among them.
  size_t unchanged_items(const Camera& cam, const ScreenFit& fit, Rgb8 bg, bool* reuse);
  /// The canvas under the world: the backdrop's pixels or the background, then the painter.
  void begin_world(size_t from_backdrop, Rgb8 bg);
  /// The renderers after the backdrop and the particles, fitted to the canvas.
  void draw_world_items(const Camera& cam, const ScreenFit& fit, const BackdropPlan& plan);
  /// Keeps the canvas as drawn by the first `items` renderers.
  void snap_backdrop(size_t items);
  /// Keeps the world's pixels once they hold still; returns their signature once kept, or 0.
  uint64_t settle_held_world();
  void draw_overlays();

  struct Overlay {
    int id;
    int order;
    std::function<void(Painter&)> draw;
  };
  Display* display_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // software, onto surface_
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* gpu_ = nullptr;   // the display's, when frames are drawn on it
  uint64_t signature_ = 0;        // of the last frame drawn
  uint64_t shown_signature_ = 0;  // of the last frame shown; 0 shows the next one
  int frames_shown_ = 0;
  bool joined_ = false;
  Painter painter_;
  TextSystem text_;
  std::vector<std::shared_ptr<Overlay>> overlays_;  // shared: drawers may add or remove
  int next_overlay_id_ = 1;
  int frames_ = 0;
  double last_draw_ms_ = 0;
  bool hold_ = false;
  int hold_serial_ = 0;         // the scene the hold belongs to
  std::vector<uint32_t> held_;  // the world's pixels: the last drawn until they hold still
  bool held_ready_ = false;
  int held_same_ = 0;  // frames running that drew the world's pixels as the last one
  uint64_t held_signature_ = 0;
  // The backdrop: the world's first renderers, kept as pixels while they draw the same.
  bool keep_backdrop_ = true;
  std::vector<const ShapeRenderer*> items_;  // the world's renderers, back to front
  std::vector<uint64_t> prefix_;    // last frame's key of the first i + 1 renderers, up to a change
  size_t steady_items_ = 0;         // renderers that drew as the frame before
  int steady_frames_ = 0;           // frames running with the same steady_items_
  std::vector<uint32_t> backdrop_;  // the canvas after the first backdrop_items_ renderers
  size_t backdrop_items_ = 0;
  uint64_t backdrop_key_ = 0;
  uint64_t backdrop_sig_ = 0;  // the painter's signature after drawing them
  size_t backdrop_used_ = 0;
  int stride_ = 1;          // frames a drawn frame stands for
  int stride_serial_ = 0;   // the scene the stride belongs to
  int stride_skipped_ = 0;  // frames skipped since the last one drawn
};

/// The process's presentation (not started until init_headless or init_display).
Presentation& presentation();

}  // namespace eng
