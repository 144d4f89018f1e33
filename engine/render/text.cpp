/*
 * Turns strings into cached white textures with a coverage mask. Both measure() and get() go
 * through entry(), which lays a text out on its first use and keeps its size; get() adds the
 * pixels the first time they are asked for. layout() leaves its result in lines_ and line_widths_,
 * scratch that the next layout overwrites. Nothing is drawn before init() has succeeded and
 * set_renderer() has given a renderer, and end_frame() drives the clock by which entries age.
 */
#include "engine/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

#include "engine/core/utf8.h"

namespace eng {

TextSystem::~TextSystem() { shutdown(); }

bool TextSystem::init(const std::string& font_path) {
  if (ready_) return true;
  // Started only if nobody else has done so; ttf_inited_ then makes shutdown() quit the library
  // only when this object started it.
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "text: cannot start the font library: %s\n", TTF_GetError());
      return false;
    }
    ttf_inited_ = true;
  }
  font_path_ = font_path;
  TTF_Font* probe = TTF_OpenFont(font_path_.c_str(), 16);
  if (!probe) {
    std::fprintf(stderr, "text: cannot open font %s: %s\n", font_path_.c_str(), TTF_GetError());
    return false;
  }
  // The probe stays as the 16 px font, so font(16) finds it already open.
  fonts_[16] = probe;
  ready_ = true;
  return true;
}

void TextSystem::shutdown() {
  clear();
  // Fonts have to be closed before TTF_Quit() takes the library down.
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (ttf_inited_) {
    TTF_Quit();
    ttf_inited_ = false;
  }
  ready_ = false;
  renderer_ = nullptr;
}

void TextSystem::set_renderer(SDL_Renderer* r) {
  if (r == renderer_) return;
  // A texture belongs to the renderer that made it, so none may outlive the switch.
  clear();
  renderer_ = r;
}

TTF_Font* TextSystem::font(int size_px) {
  size_px = std::min(std::max(size_px, 1), 1000);
  auto it = fonts_.find(size_px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(font_path_.c_str(), size_px);
  // A failure is not stored, so the next call for this size tries to open it again.
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[size_px] = f;
  return f;
}

int TextSystem::line_height(int size_px) {
  TTF_Font* f = ready_ ? font(size_px) : nullptr;
  return f ? TTF_FontLineSkip(f) : size_px;
}

void TextSystem::layout(std::string_view raw, TTF_Font* f, int wrap_width_px) {
  // A saved string need not be UTF-8; the font library gets only well-formed text.
  const std::string clean = valid_utf8(raw);
  const std::string_view text = clean;
  lines_.clear();
  line_widths_.clear();
  std::string cur;
  auto width_of = [&](const std::string& s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
  };
  size_t pos = 0;
  // With <=, text ending in a newline gets a last empty line: "a\n" gives "a" and "".
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view para =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (wrap_width_px <= 0) {
      lines_.emplace_back(para);
    } else {
      // Greedy breaking at spaces; a word longer than the width stays whole on its line.
      cur.clear();
      size_t i = 0;
      while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        std::string_view word =
            para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        std::string trial = cur.empty() ? std::string(word) : cur + " " + std::string(word);
        // With a wrap width of 100, if "aa" measures 60 and "aa bb" 130, "aa" is pushed and "bb"
        // starts the next line. An empty cur takes any word, whatever its width.
        if (!cur.empty() && width_of(trial) > wrap_width_px) {
          lines_.push_back(cur);
          cur.assign(word);
        } else {
          cur.swap(trial);
        }
        if (sp == std::string_view::npos) break;
        i = sp + 1;
      }
      lines_.push_back(cur);
    }
    if (nl == std::string_view::npos) break;
    pos = nl + 1;
  }
  for (const std::string& l : lines_) line_widths_.push_back(width_of(l));
}

TextSystem::Entry& TextSystem::entry(std::string_view text, int size_px, int wrap_width_px,
                                     HAlign align) {
  key_.assign(text);
  char tail[32];
  int n = std::snprintf(tail, sizeof tail, "|%d|%d|%d", size_px, wrap_width_px,
                        static_cast<int>(align));
  key_.push_back('\0');
  key_.append(tail, static_cast<size_t>(n));
  auto it = cache_.find(key_);
  if (it == cache_.end()) {
    // Stored even when the font fails or the text is empty; the size then stays zero and get()
    // makes no texture.
    it = cache_.emplace(key_, Entry{}).first;
    TTF_Font* f = font(size_px);
    if (f && !text.empty()) {
      layout(text, f, wrap_width_px);
      int w = 0;
      for (int lw : line_widths_) w = std::max(w, lw);
      // Blank lines count towards the height: three lines with a skip of 20 give 60.
      it->second.size =
          Vec2{static_cast<float>(w),
               static_cast<float>(TTF_FontLineSkip(f) * static_cast<int>(lines_.size()))};
    }
  }
  it->second.last_used = frame_;
  return it->second;
}

Vec2 TextSystem::measure(std::string_view text, int size_px, int wrap_width_px) {
  if (!ready_ || text.empty()) return {0, 0};
  // Alignment does not change the size: share the left-aligned entry.
  return entry(text, size_px, wrap_width_px, HAlign::Left).size;
}

const TextSystem::Image* TextSystem::get(std::string_view text, int size_px, int wrap_width_px,
                                         HAlign align) {
  if (!ready_ || !renderer_) return nullptr;
  Entry& e = entry(text, size_px, wrap_width_px, align);
  if (e.rendered) return &e.image;
  // Set before the work, so a failed rasterisation is not repeated on each call; the caller gets
  // an image with a null texture.
  e.rendered = true;
  TTF_Font* f = font(size_px);
  if (!f || text.empty() || e.size.x <= 0) return &e.image;
  // The scratch lines may hold another text by now, since the size can come from an earlier call.
  layout(text, f, wrap_width_px);
  int w = static_cast<int>(e.size.x), h = static_cast<int>(e.size.y);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) return &e.image;
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 0));
  int skip = TTF_FontLineSkip(f);
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(f, lines_[i].c_str(), white);
    if (!line) continue;
    int lw = line_widths_[i];
    // For a sheet 100 wide and a line of 60, x is 0 for left, 40 for right and 20 for centred.
    int x = align == HAlign::Left ? 0 : align == HAlign::Right ? w - lw : (w - lw) / 2;
    SDL_Rect dst{x, static_cast<int>(i) * skip, line->w, line->h};
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);  // copy coverage into the sheet
    SDL_BlitSurface(line, nullptr, sheet, &dst);
    SDL_FreeSurface(line);
  }
  e.image.mask.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, which may exceed w * 4 bytes.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch);
    for (int x = 0; x < w; ++x)
      e.image.mask[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  detail::mask_runs(e.image.mask.data(), w, h, e.image.runs, e.image.run_rows);
  e.image.texture = SDL_CreateTextureFromSurface(renderer_, sheet);
  SDL_FreeSurface(sheet);
  if (e.image.texture) {
    SDL_SetTextureBlendMode(e.image.texture, SDL_BLENDMODE_BLEND);
    e.image.width = w;
    e.image.height = h;
  }
  ++render_count_;
  return &e.image;
}

void TextSystem::free_entry(Entry& e) {
  // Image holds a bare handle, so resetting it alone would leak the texture.
  if (e.image.texture) SDL_DestroyTexture(e.image.texture);
  e.image = Image{};  // frees the mask too
  e.rendered = false;
}

void TextSystem::end_frame(int idle_frames) {
  ++frame_;
  if (frame_ % 30 != 0) return;  // a sweep now and then is enough
  for (auto it = cache_.begin(); it != cache_.end();) {
    // With 90 idle frames, an entry last used in frame 10 survives the sweep at 90 (age 80) and
    // goes at 120 (age 110).
    if (frame_ - it->second.last_used > static_cast<uint64_t>(idle_frames)) {
      free_entry(it->second);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

// Drops the sizes along with the textures; pointers returned by get() are invalid afterwards.
void TextSystem::clear() {
  for (auto& [k, e] : cache_) free_entry(e);
  cache_.clear();
}

}  // namespace eng
