#include "engine/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>

namespace eng {

bool write_png(const SDL_Surface& frame, const std::string& png_path) {
  // IMG_SavePNG takes a mutable surface but only reads it.
  if (IMG_SavePNG(const_cast<SDL_Surface*>(&frame), png_path.c_str()) != 0) {
    std::fprintf(stderr, "presentation: cannot write %s: %s\n", png_path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

Color pixel_at(const SDL_Surface& frame, Vec2 p) {
  int x = static_cast<int>(p.x), y = frame.h - 1 - static_cast<int>(p.y);
  if (x < 0 || y < 0 || x >= frame.w || y >= frame.h) return {0, 0, 0, 0};
  const uint8_t* row = static_cast<const uint8_t*>(frame.pixels) + y * frame.pitch;
  uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  uint8_t r, g, b, a;
  SDL_GetRGBA(v, frame.format, &r, &g, &b, &a);
  return Color::rgba8(r, g, b, a);
}

}  // namespace eng
