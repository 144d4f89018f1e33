// Our animated-picture writer: what it writes reads back, frame by frame and pixel by pixel,
// through a plain reader of the format (here), also when a frame fills the code table and
// starts it again.
#include "engine/render/gif_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What read_gif recovers: palette entries are packed as 0xRRGGBB, and a frame holds one palette
// index per pixel, so a colour takes two lookups, palette[frames[f][k]].
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> palette;
  std::vector<std::vector<uint8_t>> frames;
  bool loops = false;
};

// Reads what the writer writes (a global table, one image a frame); fails the test on
// anything it does not expect.
Picture read_gif(const std::string& b) {
  Picture p;
  size_t at = 0;
  // Gives -1 once the bytes run out; the block loop stops on c < 0 and the sub-block loops on n >
  // 0, so a truncated file ends the read instead of hanging it.
  auto u8 = [&]() -> int { return at < b.size() ? static_cast<uint8_t>(b[at++]) : -1; };
  auto u16 = [&]() { return u8() | (u8() << 8); };
  EXPECT_EQ(b.substr(0, 6), "GIF89a");
  at = 6;
  p.w = u16();
  p.h = u16();
  const int flags = u8();
  u8();
  u8();
  EXPECT_TRUE(flags & 0x80);
  // The low three bits of the flags hold the table size as a power: a value of 7 gives 2 << 7 =
  // 256 colours.
  for (int i = 0; i < (2 << (flags & 7)); ++i) {
    const int r = u8(), g = u8(), bl = u8();
    p.palette.push_back(static_cast<uint32_t>((r << 16) | (g << 8) | bl));
  }
  for (;;) {
    const int c = u8();
    if (c == 0x3B || c < 0) break;
    if (c == 0x21) {
      const int label = u8();
      std::string ext;
      // Extension data comes as a length byte followed by that many bytes, repeated until a length
      // of zero. The pieces are joined, so the loop marker is checked as a prefix only.
      for (int n = u8(); n > 0; n = u8())
        for (int i = 0; i < n; ++i) ext.push_back(static_cast<char>(u8()));
      if (label == 0xFF && ext.rfind("NETSCAPE2.0", 0) == 0) p.loops = true;
      continue;
    }
    EXPECT_EQ(c, 0x2C);
    at += 4;
    const int fw = u16(), fh = u16();
    u8();
    const int min_code = u8();
    std::string data;
    for (int n = u8(); n > 0; n = u8())
      for (int i = 0; i < n; ++i) data.push_back(static_cast<char>(u8()));
    // LZW, as every reader does it.
    const int clear = 1 << min_code, end = clear + 1;
    int width = min_code + 1;
    std::vector<std::vector<uint8_t>> dict;
    auto restart = [&] {
      // Two empty slots stand in for the clear and end codes, so the first learned string gets the
      // right number: with min_code 8, clear is 256, end is 257 and learning starts at 258.
      dict.assign(static_cast<size_t>(clear + 2), {});
      for (int i = 0; i < clear; ++i) dict[static_cast<size_t>(i)] = {static_cast<uint8_t>(i)};
      width = min_code + 1;
    };
    restart();
    std::vector<uint8_t> out, prev;
    bool have_prev = false;
    uint32_t acc = 0;
    int bits = 0;
    size_t i = 0;
    for (;;) {
      // Codes are packed from the low bit up. At most 11 bits are left over when a byte is added,
      // so the 32-bit accumulator cannot overflow.
      while (bits < width && i < data.size()) {
        acc |= static_cast<uint32_t>(static_cast<uint8_t>(data[i++])) << bits;
        bits += 8;
      }
      if (bits < width) {
        ADD_FAILURE() << "the codes end without an end code";
        break;
      }
      const int code = static_cast<int>(acc & ((1u << width) - 1));
      acc >>= width;
      bits -= width;
      if (code == clear) {
        restart();
        // The first code after a restart has no predecessor, so it must not add a table entry;
        // otherwise the reader's numbering would run ahead of the writer's.
        have_prev = false;
        continue;
      }
      if (code == end) break;
      std::vector<uint8_t> entry;
      if (code < static_cast<int>(dict.size())) {
        entry = dict[static_cast<size_t>(code)];
      } else {
        // The reader learns an entry one code later than the writer. For three pixels of colour 1
        // with min_code 8, the codes are 1, then 258, which is not in the table yet and must mean
        // the previous string plus its own first pixel.
        EXPECT_TRUE(have_prev && code == static_cast<int>(dict.size())) << "a code out of turn";
        entry = prev;
        entry.push_back(prev.front());
      }
      if (have_prev) {
        std::vector<uint8_t> added = prev;
        added.push_back(entry.front());
        dict.push_back(added);
        // Codes widen as soon as the table reaches the current limit, for example from 9 to 10
        // bits at 512 entries, and stay at 12 bits until a clear code.
        if (static_cast<int>(dict.size()) == (1 << width) && width < 12) ++width;
      }
      out.insert(out.end(), entry.begin(), entry.end());
      prev = entry;
      have_prev = true;
    }
    EXPECT_EQ(out.size(), static_cast<size_t>(fw * fh));
    p.frames.push_back(out);
  }
  return p;
}

TEST(GifWriter, FramesReadBackPixelForPixel) {
  struct Case {
    const char* what;
    int w, h;
  } cases[] = {{"a small frame", 8, 5}, {"noise that fills the code table", 300, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::GifWriter gif(c.w, c.h, 7);
    std::vector<std::vector<uint32_t>> sent;
    uint32_t seed = 12345;
    for (int f = 0; f < 3; ++f) {
      std::vector<uint32_t> px(static_cast<size_t>(c.w * c.h));
      for (size_t k = 0; k < px.size(); ++k) {
        // The fixed seed repeats the same noise on every run. The shift by 8 drops the lowest
        // bits, which are the least random ones in this kind of generator.
        seed = seed * 1664525u + 1013904223u;
        // Noise, or flat bands a code table loves.
        px[k] = f == 1 ? 0x336699u : (seed >> 8) & 0xffffffu;
      }
      gif.add_pixels(px);
      sent.push_back(px);
    }
    const Picture p = read_gif(gif.bytes());
    EXPECT_EQ(p.w, c.w);
    EXPECT_EQ(p.h, c.h);
    EXPECT_TRUE(p.loops);
    // Must be an ASSERT, because the loop below indexes three frames.
    ASSERT_EQ(p.frames.size(), 3u);
    for (size_t f = 0; f < 3; ++f)
      for (size_t k = 0; k < sent[f].size(); ++k) {
        // Each pixel shows the palette colour nearest its own, a step at most per channel.
        const uint32_t want = sent[f][k], got = p.palette[p.frames[f][k]];
        for (int shift : {16, 8, 0}) {
          const int a = static_cast<int>((want >> shift) & 255),
                    b = static_cast<int>((got >> shift) & 255);
          ASSERT_LE(std::abs(a - b), 26) << "frame " << f << " pixel " << k;
        }
      }
  }
}

}  // namespace
