// Screenshots: the pixels of a drawn frame, as a PNG file or one colour at a time.
#pragma once

#include <string>

#include "engine/core/math.h"

struct SDL_Surface;

namespace eng {

/// Writes `frame` as PNG. False, with a message on stderr, when the file cannot be written.
bool write_png(const SDL_Surface& frame, const std::string& png_path);
/// Colour of `frame` at a screen point (pixels, bottom-left origin); transparent black
/// outside the frame.
Color pixel_at(const SDL_Surface& frame, Vec2 screen_point);

}  // namespace eng
