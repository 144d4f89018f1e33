// A small animated-picture writer of our own (GIF89a, looping): frames of 32-bit pixels are
// shrunk by whole pixels, put on one fixed palette of 252 colours with ordered dithering,
// and LZW-coded. For a few seconds of a run at a reduced size, not for archival quality.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace eng {

class GifWriter {
 public:
  /// Frames will be `width` x `height` pixels, shown for `delay_cs` hundredths of a second.
  GifWriter(int width, int height, int delay_cs);

  /// Adds a frame from a 32-bit ARGB surface, box-filtered down to the writer's size.
  void add_frame(const SDL_Surface& frame);
  /// Adds a frame of width x height ARGB pixels.
  void add_pixels(const std::vector<uint32_t>& argb);
  int frames() const { return frames_; }

  /// The picture so far, complete.
  std::string bytes() const;
  /// Writes bytes() to `path`; false with the reason.
  bool write(const std::string& path, std::string& why) const;

 private:
  int w_, h_, delay_;
  int frames_ = 0;
  std::string body_;  // the frames, coded
};

}  // namespace eng
