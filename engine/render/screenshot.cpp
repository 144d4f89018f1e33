#include "engine/render/screenshot.h"

#include <SDL.h>
#ifdef UPDRAFT_HAS_PNG_WRITER
#include <SDL_image.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/utf8.h"

namespace eng {

#ifdef UPDRAFT_HAS_PNG_WRITER

namespace {

// The image library's file writer reports no failed write (a full disk leaves a short file
// and success): the PNG is made in memory and written here, every error checked.
size_t append(SDL_RWops* ctx, const void* p, size_t size, size_t n) {
  auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
  const auto* b = static_cast<const unsigned char*>(p);
  out->insert(out->end(), b, b + size * n);
  return n;
}
Sint64 end_of(SDL_RWops* ctx, Sint64, int) {
  return static_cast<Sint64>(
      static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1)->size());
}
Sint64 size_of(SDL_RWops* ctx) { return end_of(ctx, 0, 0); }
size_t no_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
int free_rw(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

}  // namespace

bool write_png(const SDL_Surface& frame, const std::string& png_path) {
  std::vector<unsigned char> bytes;
  std::string why;
  bool ok = false;
  if (SDL_RWops* rw = SDL_AllocRW()) {
    rw->hidden.unknown.data1 = &bytes;
    rw->write = append;
    rw->seek = end_of;
    rw->size = size_of;
    rw->read = no_read;
    rw->close = free_rw;
    // IMG_SavePNG_RW takes a mutable surface but only reads it.
    if (IMG_SavePNG_RW(const_cast<SDL_Surface*>(&frame), rw, 1) != 0 || bytes.empty())
      why = IMG_GetError();
    else
      ok = write_whole_file(png_path, bytes.data(), bytes.size(), why);
  } else {
    why = SDL_GetError();
  }
  if (!ok)
    std::fprintf(stderr, "updraft: cannot write screenshot '%s': %s\n",
                 excerpt(png_path, 120).c_str(), why.c_str());
  return ok;
}

#else

// The browser build has no PNG writer (no image library): the page itself is the picture.
bool write_png(const SDL_Surface&, const std::string& png_path) {
  std::fprintf(stderr, "updraft: no screenshots in this build ('%s')\n",
               excerpt(png_path, 120).c_str());
  return false;
}

#endif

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
