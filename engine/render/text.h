// Text rasterised with SDL2_ttf in one bold face (Latin and Cyrillic, UTF-8), cached.
//
// Fonts are opened once per pixel size. A laid-out text becomes one white texture per
// (text, size, wrap width, alignment); colour and opacity are applied when it is drawn, so a
// text whose colour animates is not rasterised again. Entries unused for a while are
// evicted by end_frame(). Sizes are pixels (em height).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/painter.h"
#include "engine/render/text_look.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class TextSystem {
 public:
#ifdef __EMSCRIPTEN__
  // Packed into the page's data file by the browser build.
  static constexpr const char* kDefaultFont = "/data/DejaVuSans-Bold.ttf";
#else
  static constexpr const char* kDefaultFont =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

  TextSystem() = default;
  ~TextSystem();
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;

  /// Opens the font library and checks the face loads. False (and a message) if it fails.
  bool init(const std::string& font_path = kDefaultFont);
  void shutdown();
  bool ready() const { return ready_; }

  /// Textures are made for this renderer; changing it drops cached textures.
  void set_renderer(SDL_Renderer* r);

  struct Image {
    SDL_Texture* texture = nullptr;  ///< white text on transparent, or null for empty text
    int width = 0, height = 0;       ///< pixels
    /// The text's coverage, width × height bytes: the painter blends it into its own
    /// surface itself (much faster than a tinted texture copy in software).
    std::vector<uint8_t> mask;
    /// The mask's stretches of coverage by row (detail::mask_runs): blending skips what is
    /// uncovered and sets what is fully covered.
    std::vector<detail::MaskRun> runs;
    std::vector<uint32_t> run_rows;
  };
  /// The text laid out in lines ("\n" breaks; with wrap_width > 0 lines also break at spaces
  /// to fit), each line aligned by `align`. Rasterised only when not cached.
  const Image* get(std::string_view text, int size_px, int wrap_width_px, HAlign align);
  /// Size in pixels of the laid-out text (cached too, without making a texture).
  Vec2 measure(std::string_view text, int size_px, int wrap_width_px = 0);
  /// Distance between baselines of consecutive lines, pixels.
  int line_height(int size_px);

  /// Ages entries; those unused for `idle_frames` frames are freed.
  void end_frame(int idle_frames = 90);
  void clear();

  /// Times a text has been rasterised into a texture since init (tests check caching).
  int render_count() const { return render_count_; }
  size_t cache_size() const { return cache_.size(); }

 private:
  struct Entry {
    Image image;
    Vec2 size;
    uint64_t last_used = 0;
    bool rendered = false;
  };
  TTF_Font* font(int size_px);
  Entry& entry(std::string_view text, int size_px, int wrap_width_px, HAlign align);
  void layout(std::string_view text, TTF_Font* f, int wrap_width_px);
  void free_entry(Entry& e);

  std::string font_path_;
  bool ready_ = false;
  bool ttf_inited_ = false;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> cache_;
  std::string key_;                 // scratch key, keeps its capacity
  std::vector<std::string> lines_;  // scratch layout
  std::vector<int> line_widths_;
  uint64_t frame_ = 1;
  int render_count_ = 0;
};

}  // namespace eng
