// Blending rows of 32-bit ARGB pixels, the loops every frame spends most of its time in.
//
// Four pixels at a time in 16-bit lanes where the compiler has vectors (SSE2 on x86-64,
// SIMD128 in the browser), one at a time otherwise. Both give the same bytes: each channel
// is blended on its own with weights out of 256, exactly as the one-pixel forms below.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(__wasm_simd128__)
#define UPDRAFT_BLEND_VECTORS 1
#endif

namespace eng::detail {

/// Colour (r, g, b) at alpha `a` (1..254) over `n` pixels; the alpha channel keeps its
/// coverage (an opaque pixel stays opaque).
inline uint32_t blend_one(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const uint32_t a256 = a + (a >> 7), ia256 = 256 - a256, keep = 255 - a;
  const uint32_t rb = ((((r << 16) | b) * a256 + (d & 0x00FF00FFu) * ia256) >> 8) & 0x00FF00FFu;
  const uint32_t gg = (((g << 8) * a256 + (d & 0x0000FF00u) * ia256) >> 8) & 0x0000FF00u;
  const uint32_t da = 255 - ((keep * (255 - (d >> 24)) + 255) >> 8);
  return (da << 24) | rb | gg;
}

/// Premultiplied `s` over `d`.
inline uint32_t over_one(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  const uint32_t ia = 256 - (a + (a >> 7));
  const uint32_t rb = (((d & 0x00FF00FFu) * ia) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((d >> 8) & 0x00FF00FFu) * ia) & 0xFF00FF00u;
  return s + rb + ag;
}

#ifdef UPDRAFT_BLEND_VECTORS
namespace vec {
typedef uint16_t u16x8 __attribute__((vector_size(16)));
typedef uint8_t u8x16 __attribute__((vector_size(16)));
typedef uint8_t u8x8 __attribute__((vector_size(8)));

inline void load4(const uint32_t* p, u16x8* lo, u16x8* hi) {
  u8x16 v;
  std::memcpy(&v, p, 16);
  *lo = __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), u16x8);
  *hi = __builtin_convertvector(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), u16x8);
}

inline void store4(uint32_t* p, u16x8 lo, u16x8 hi) {
  const u8x8 a = __builtin_convertvector(lo, u8x8), b = __builtin_convertvector(hi, u8x8);
  const u8x16 v =
      __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  std::memcpy(p, &v, 16);
}
}  // namespace vec
#endif

/// `n` pixels set to `c`: opaque spans, the most common write of a frame. Sixteen bytes a
/// store (the compiler leaves std::fill one pixel at a time).
inline void fill_row(uint32_t* px, int n, uint32_t c) {
  int i = 0;
#ifdef UPDRAFT_BLEND_VECTORS
  typedef uint32_t u32x4 __attribute__((vector_size(16)));
  const u32x4 v = {c, c, c, c};
  for (; i + 16 <= n; i += 16) {
    std::memcpy(px + i, &v, 16);
    std::memcpy(px + i + 4, &v, 16);
    std::memcpy(px + i + 8, &v, 16);
    std::memcpy(px + i + 12, &v, 16);
  }
  for (; i + 4 <= n; i += 4) std::memcpy(px + i, &v, 16);
  if (i >= 4) {
    // The last few pixels in one store that overlaps the ones set just before.
    if (i < n) std::memcpy(px + n - 4, &v, 16);
    return;
  }
#endif
  for (; i < n; ++i) px[i] = c;
}

#ifdef UPDRAFT_BLEND_VECTORS
/// blend_one in vector lanes, for one pixel whose alpha differs from its neighbours' (a soft
/// edge): the lanes take the weights in fewer steps than the scalar form. `bgr` holds
/// (b, g, r, 0) in its first four lanes; the same bytes as blend_one.
inline uint32_t blend_one_lanes(uint32_t d, vec::u16x8 bgr, uint32_t a) {
  using vec::u16x8;
  typedef uint32_t u32x4 __attribute__((vector_size(16)));
  typedef uint32_t u32x2 __attribute__((vector_size(8)));
  const uint16_t a256 = static_cast<uint16_t>(a + (a >> 7));
  u16x8 w = {a256, a256, a256, a256, a256, a256, a256, a256};
  w[3] = static_cast<uint16_t>(a);  // the alpha lane keeps 255 − a of what lay under
  const u16x8 flip = {0, 0, 0, 255, 0, 0, 0, 255};
  const u16x8 k = {256, 256, 256, 255, 256, 256, 256, 255};
  const u32x4 dv = {d, 0, 0, 0};
  const vec::u8x16 d8 = reinterpret_cast<vec::u8x16>(dv), z = {};
  u16x8 p = reinterpret_cast<u16x8>(
      __builtin_shufflevector(d8, z, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  p = (((p ^ flip) * (k - w) + (bgr * w + flip)) >> 8) ^ flip;
  const vec::u8x8 out8 = __builtin_convertvector(p, vec::u8x8);
  return reinterpret_cast<u32x2>(out8)[0];
}
#endif

/// blend_one over a row.
inline void blend_row(uint32_t* px, int n, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  int i = 0;
#ifdef UPDRAFT_BLEND_VECTORS
  if (n >= 4) {
    // Colour lanes: (src·a256 + dst·ia256) >> 8. The alpha lane, flipped (255 − x) on the way
    // in and out, takes the same form: (keep·(255 − dst) + 255) >> 8.
    using vec::u16x8;
    const uint16_t a256 = static_cast<uint16_t>(a + (a >> 7)), ia256 = 256 - a256;
    const uint16_t keep = static_cast<uint16_t>(255 - a);
    const uint16_t sb = static_cast<uint16_t>(b * a256), sg = static_cast<uint16_t>(g * a256),
                   sr = static_cast<uint16_t>(r * a256);
    const u16x8 mul = {ia256, ia256, ia256, keep, ia256, ia256, ia256, keep};
    const u16x8 add = {sb, sg, sr, 255, sb, sg, sr, 255};
    const u16x8 flip = {0, 0, 0, 255, 0, 0, 0, 255};
    for (; i + 4 <= n; i += 4) {
      u16x8 lo, hi;
      vec::load4(px + i, &lo, &hi);
      lo = (((lo ^ flip) * mul + add) >> 8) ^ flip;
      hi = (((hi ^ flip) * mul + add) >> 8) ^ flip;
      vec::store4(px + i, lo, hi);
    }
  }
#endif
  for (; i < n; ++i) px[i] = blend_one(px[i], r, g, b, a);
}

/// One premultiplied colour over a row.
inline void over_row_plain(uint32_t* d, int n, uint32_t s) {
  const uint32_t a = s >> 24;
  int i = 0;
#ifdef UPDRAFT_BLEND_VECTORS
  using vec::u16x8;
  const uint16_t ia = static_cast<uint16_t>(256 - (a + (a >> 7)));
  const u16x8 mul = {ia, ia, ia, ia, ia, ia, ia, ia};
  const u16x8 src = {
      static_cast<uint16_t>(s & 0xFF),         static_cast<uint16_t>((s >> 8) & 0xFF),
      static_cast<uint16_t>((s >> 16) & 0xFF), static_cast<uint16_t>(a),
      static_cast<uint16_t>(s & 0xFF),         static_cast<uint16_t>((s >> 8) & 0xFF),
      static_cast<uint16_t>((s >> 16) & 0xFF), static_cast<uint16_t>(a)};
  for (; i + 4 <= n; i += 4) {
    u16x8 lo, hi;
    vec::load4(d + i, &lo, &hi);
    vec::store4(d + i, src + ((lo * mul) >> 8), src + ((hi * mul) >> 8));
  }
#endif
  for (; i < n; ++i) d[i] = over_one(s, d[i]);
}

/// Premultiplied pixels over a row (transparent ones leave it as it is).
inline void over_row(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
#ifdef UPDRAFT_BLEND_VECTORS
  using vec::u16x8;
  const u16x8 k256 = {256, 256, 256, 256, 256, 256, 256, 256};
  for (; i + 4 <= n; i += 4) {
    u16x8 slo, shi, dlo, dhi;
    vec::load4(s + i, &slo, &shi);
    vec::load4(d + i, &dlo, &dhi);
    const u16x8 alo = __builtin_shufflevector(slo, slo, 3, 3, 3, 3, 7, 7, 7, 7),
                ahi = __builtin_shufflevector(shi, shi, 3, 3, 3, 3, 7, 7, 7, 7);
    const u16x8 ialo = k256 - (alo + (alo >> 7)), iahi = k256 - (ahi + (ahi >> 7));
    vec::store4(d + i, slo + ((dlo * ialo) >> 8), shi + ((dhi * iahi) >> 8));
  }
#endif
  for (; i < n; ++i)
    if (s[i]) d[i] = over_one(s[i], d[i]);
}

/// Colour (r, g, b) over a row through a coverage mask: `weight` gives the blend weight out of
/// 256 for each mask value (0 leaves a pixel, 256 covers it).
inline uint32_t blend_weighted_one(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a256) {
  if (!a256) return d;
  if (a256 >= 256) return 0xFF000000u | (r << 16) | (g << 8) | b;
  const uint32_t ia = 256 - a256;
  const uint32_t rb = ((((r << 16) | b) * a256 + (d & 0x00FF00FFu) * ia) >> 8) & 0x00FF00FFu;
  const uint32_t gg = (((g << 8) * a256 + (d & 0x0000FF00u) * ia) >> 8) & 0x0000FF00u;
  const uint32_t a8 = a256 - (a256 >> 8);  // back to 0..255
  const uint32_t da = 255 - (((255 - a8) * (255 - (d >> 24)) + 255) >> 8);
  return (da << 24) | rb | gg;
}

inline void blend_row_masked(uint32_t* px, const uint8_t* mask, const uint32_t* weight, int n,
                             uint32_t r, uint32_t g, uint32_t b) {
  int i = 0;
#ifdef UPDRAFT_BLEND_VECTORS
  // Colour lanes: (dst·256 + (src − dst)·w) >> 8, exact in wrapping 16-bit lanes because the
  // result lies in 0..65280; the alpha lane as in blend_row, with its own weight.
  using vec::u16x8;
  const uint16_t vb = static_cast<uint16_t>(b), vg = static_cast<uint16_t>(g),
                 vr = static_cast<uint16_t>(r);
  const u16x8 src = {vb, vg, vr, 0, vb, vg, vr, 0};
  const u16x8 colour = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
  const u16x8 alpha = ~colour;
  const u16x8 k255 = {255, 255, 255, 255, 255, 255, 255, 255};
  const u16x8 flip = k255 & alpha;
  const uint32_t solid = 0xFF000000u | (r << 16) | (g << 8) | b;
  auto lanes = [&](u16x8 d, uint32_t w0, uint32_t w1) {
    const uint16_t a0 = static_cast<uint16_t>(w0), a1 = static_cast<uint16_t>(w1);
    const uint16_t k0 = static_cast<uint16_t>(255 - (w0 - (w0 >> 8))),
                   k1 = static_cast<uint16_t>(255 - (w1 - (w1 >> 8)));
    const u16x8 w = {a0, a0, a0, k0, a1, a1, a1, k1};
    const u16x8 p = ((d << 8) & colour) | flip;
    const u16x8 q = ((src - d) & colour) | ((k255 - d) & alpha);
    return ((p + q * w) >> 8) ^ flip;
  };
  for (; i + 4 <= n; i += 4) {
    uint32_t m4;
    std::memcpy(&m4, mask + i, 4);
    if (!m4) continue;  // the gaps between letters
    const uint32_t w0 = weight[mask[i]], w1 = weight[mask[i + 1]], w2 = weight[mask[i + 2]],
                   w3 = weight[mask[i + 3]];
    if ((w0 & w1 & w2 & w3) >= 256) {
      px[i] = px[i + 1] = px[i + 2] = px[i + 3] = solid;
      continue;
    }
    u16x8 lo, hi;
    vec::load4(px + i, &lo, &hi);
    vec::store4(px + i, lanes(lo, w0, w1), lanes(hi, w2, w3));
  }
#endif
  for (; i < n; ++i) px[i] = blend_weighted_one(px[i], r, g, b, weight[mask[i]]);
}

}  // namespace eng::detail
