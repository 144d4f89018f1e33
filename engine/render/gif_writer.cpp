// Sections: palette | LZW | frames | the file
#include "engine/render/gif_writer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/files.h"

namespace eng {

namespace {

// ---------------------------------------------------------------------------------------
// Palette: 6 reds x 7 greens x 6 blues (the eye tells greens apart best), the rest black.

constexpr int kR = 6, kG = 7, kB = 6;
// A little dithering hides the palette's steps on the sky; more makes the picture noisy
// and large.
constexpr float kDither = 0.0f;

uint8_t level(int v, int n) { return static_cast<uint8_t>(v * 255 / (n - 1)); }

// A 4x4 Bayer threshold in [-0.5, 0.5) of a palette step.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t quantise(uint32_t argb, int x, int y) {
  const float d = kDither * ((static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f);
  auto q = [d](uint32_t c, int n) {
    const float v = static_cast<float>(c) / 255.0f * static_cast<float>(n - 1) + d;
    return std::clamp(static_cast<int>(v + 0.5f), 0, n - 1);
  };
  const int r = q((argb >> 16) & 255, kR), g = q((argb >> 8) & 255, kG), b = q(argb & 255, kB);
  return static_cast<uint8_t>((r * kG + g) * kB + b);
}

void put16(std::string& s, int v) {
  s.push_back(static_cast<char>(v & 255));
  s.push_back(static_cast<char>((v >> 8) & 255));
}

// ---------------------------------------------------------------------------------------
// LZW with 8-bit symbols, codes up to 12 bits, a clear code when the table fills.

class Lzw {
 public:
  explicit Lzw(std::string& out) : out_(out) {}

  void code(const std::vector<uint8_t>& px) {
    reset();
    emit(kClear);
    int prefix = -1;
    for (uint8_t c : px) {
      if (prefix < 0) {
        prefix = c;
        continue;
      }
      const int key = prefix * 256 + c;
      const int found = table_[static_cast<size_t>(key)];
      if (found) {
        prefix = found;
        continue;
      }
      emit(prefix);
      if (next_ < 4096) {
        table_[static_cast<size_t>(key)] = static_cast<uint16_t>(next_++);
        if (next_ > (1 << width_) && width_ < 12) ++width_;
      } else {
        emit(kClear);
        reset();
      }
      prefix = c;
    }
    if (prefix >= 0) emit(prefix);
    // A reader adds its last entry on reading that code, and may widen for the end code.
    if (prefix >= 0 && next_ == (1 << width_) && width_ < 12) ++width_;
    emit(kEnd);
    flush();
  }

 private:
  static constexpr int kClear = 256, kEnd = 257;
  void reset() {
    std::fill(table_.begin(), table_.end(), 0);
    next_ = 258;
    width_ = 9;
  }
  void emit(int code) {
    acc_ |= static_cast<uint32_t>(code) << bits_;
    bits_ += width_;
    while (bits_ >= 8) {
      block(static_cast<uint8_t>(acc_ & 255));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  void block(uint8_t b) {
    buf_.push_back(static_cast<char>(b));
    if (buf_.size() == 255) end_block();
  }
  void end_block() {
    if (buf_.empty()) return;
    out_.push_back(static_cast<char>(buf_.size()));
    out_ += buf_;
    buf_.clear();
  }
  void flush() {
    if (bits_ > 0) block(static_cast<uint8_t>(acc_ & 255));
    acc_ = 0;
    bits_ = 0;
    end_block();
    out_.push_back('\0');
  }

  std::string& out_;
  std::string buf_;
  std::vector<uint16_t> table_ = std::vector<uint16_t>(4096 * 256, 0);
  int next_ = 258, width_ = 9;
  uint32_t acc_ = 0;
  int bits_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Frames

GifWriter::GifWriter(int width, int height, int delay_cs)
    : w_(std::max(1, width)), h_(std::max(1, height)), delay_(std::max(1, delay_cs)) {}

void GifWriter::add_frame(const SDL_Surface& s) {
  std::vector<uint32_t> px(static_cast<size_t>(w_) * static_cast<size_t>(h_));
  if (!s.pixels || s.format->BytesPerPixel != 4) return;
  // Each picture pixel averages the block of canvas pixels it covers.
  for (int y = 0; y < h_; ++y) {
    const int y0 = y * s.h / h_, y1 = std::max(y0 + 1, (y + 1) * s.h / h_);
    for (int x = 0; x < w_; ++x) {
      const int x0 = x * s.w / w_, x1 = std::max(x0 + 1, (x + 1) * s.w / w_);
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int yy = y0; yy < y1; ++yy) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + yy * s.pitch);
        for (int xx = x0; xx < x1; ++xx) {
          const uint32_t p = row[xx];
          r += (p >> 16) & 255;
          g += (p >> 8) & 255;
          b += p & 255;
          ++n;
        }
      }
      px[static_cast<size_t>(y * w_ + x)] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
  }
  add_pixels(px);
}

void GifWriter::add_pixels(const std::vector<uint32_t>& argb) {
  if (argb.size() != static_cast<size_t>(w_) * static_cast<size_t>(h_)) return;
  std::vector<uint8_t> idx(argb.size());
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      idx[static_cast<size_t>(y * w_ + x)] = quantise(argb[static_cast<size_t>(y * w_ + x)], x, y);
  // The frame's delay, then the image itself covering the picture.
  body_ += "\x21\xF9\x04";
  body_.push_back('\0');
  put16(body_, delay_);
  body_ += std::string("\0\0", 2);
  body_.push_back('\x2C');
  put16(body_, 0);
  put16(body_, 0);
  put16(body_, w_);
  put16(body_, h_);
  body_.push_back('\0');
  body_.push_back(8);  // the least code width: 8-bit symbols
  Lzw(body_).code(idx);
  ++frames_;
}

// ---------------------------------------------------------------------------------------
// The file

std::string GifWriter::bytes() const {
  std::string s = "GIF89a";
  put16(s, w_);
  put16(s, h_);
  s.push_back(static_cast<char>(0xF7));  // a global table of 256 colours
  s.push_back('\0');
  s.push_back('\0');
  for (int i = 0; i < 256; ++i) {
    const int r = i / (kG * kB), g = (i / kB) % kG, b = i % kB;
    const bool used = r < kR;
    s.push_back(static_cast<char>(used ? level(r, kR) : 0));
    s.push_back(static_cast<char>(used ? level(g, kG) : 0));
    s.push_back(static_cast<char>(used ? level(b, kB) : 0));
  }
  // Loops for ever.
  s += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
  put16(s, 0);
  s.push_back('\0');
  s += body_;
  s.push_back('\x3B');
  return s;
}

bool GifWriter::write(const std::string& path, std::string& why) const {
  const std::string b = bytes();
  return write_whole_file(path, b.data(), b.size(), why);
}

}  // namespace eng
