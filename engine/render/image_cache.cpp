#include "engine/render/image_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/blend.h"

namespace eng::detail {

// ---------------------------------------------------------------------------------------
// Prepared images

namespace {

constexpr int kSame = 4;  // this many equal pixels make a one-colour run, opaque ones a copy

// Transparent pixels are 0. The scans look at four pixels a step where they can: the
// margins of a canvas and the gaps inside a drawing are most of what is scanned.
bool any4(const uint32_t* p) {
  uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 2, 8);
  return (a | b) != 0;
}

// The first pixel from x on, before end, that is not transparent (end when none).
int skip_clear(const uint32_t* row, int x, int end) {
  while (x + 4 <= end && !any4(row + x)) x += 4;
  while (x < end && !row[x]) ++x;
  return x;
}

// One past the last pixel before end, from x0 on, that is not transparent (x0 when none).
int trim_clear(const uint32_t* row, int x0, int end) {
  while (end - 4 >= x0 && !any4(row + end - 4)) end -= 4;
  while (end > x0 && !row[end - 1]) --end;
  return end;
}

// One past the pixels from x on, before end, equal to row[x].
int same_end(const uint32_t* row, int x, int end) {
  const uint32_t c = row[x];
  int e = x + 1;
  // Edges change from pixel to pixel: the first few are looked at one by one.
  while (e < end && e < x + kSame && row[e] == c) ++e;
  if (e < x + kSame) return e;
  const uint64_t cc = (uint64_t{c} << 32) | c;
  for (; e + 4 <= end; e += 4) {
    uint64_t a, b;
    std::memcpy(&a, row + e, 8);
    std::memcpy(&b, row + e + 2, 8);
    if ((a ^ cc) | (b ^ cc)) break;
  }
  while (e < end && row[e] == c) ++e;
  return e;
}

// One past the opaque pixels from x on, before end.
int opaque_end(const uint32_t* row, int x, int end) {
  while (x < end && row[x] >= 0xFF000000u) ++x;
  return x;
}

// The runs of one row into `line`, the image's left edge at pixel `left` of it; clipped to
// [c0, c1) only where the image reaches past a side.
template <bool kClip>
void put_runs(const PreparedImage::Run* r, const PreparedImage::Run* end, uint32_t* line, int left,
              int c0, int c1, const uint32_t* cols) {
  for (; r != end; ++r) {
    int a = left + r->x, n = r->n, skip = 0;
    if (kClip) {
      skip = std::max(0, c0 - a);
      n = std::min(a + n, c1) - (a + skip);
      a += skip;
      if (n <= 0) continue;
    }
    uint32_t* d = line + a;
    const uint32_t* s = cols + r->pixels + skip;
    switch (r->kind) {
      case PreparedImage::kFill:
        fill_row(d, n, r->color);
        break;
      case PreparedImage::kPlain:
        over_row_plain(d, n, r->color);
        break;
      case PreparedImage::kCopy:
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
        break;
      case PreparedImage::kOver:
        if (n < 4) {  // a soft edge's few pixels, none of them transparent
          for (int i = 0; i < n; ++i) d[i] = over_one(s[i], d[i]);
        } else {
          over_row(d, s, n);
        }
        break;
    }
  }
}

}  // namespace

void PreparedImage::build(const uint32_t* px, int cw, int ch, int pitch, float rx, float ry) {
  runs.clear();
  rows.clear();
  colors.clear();
  free_texture();
  // One pass over the canvas, runs placed in canvas columns, then cropped to what was drawn.
  int x0 = cw, y0 = -1, x1 = 0, y1 = -1;
  rows.resize(static_cast<size_t>(ch) + 1);
  for (int y = 0; y < ch; ++y) {
    rows[y] = static_cast<int>(runs.size());
    const uint32_t* row = px + static_cast<size_t>(y) * pitch;
    int x = skip_clear(row, 0, cw);
    if (x == cw) continue;
    const int end = trim_clear(row, x, cw);
    x0 = std::min(x0, x);
    x1 = std::max(x1, end);
    if (y0 < 0) y0 = y;
    y1 = y;
    while (x < end) {
      int e = same_end(row, x, end);
      if (e - x >= kSame) {
        runs.push_back({x, e - x, row[x], 0, row[x] >= 0xFF000000u ? kFill : kPlain});
        x = skip_clear(row, e, end);
        continue;
      }
      // Mixed pixels up to the next transparent pixel or one-colour stretch; opaque
      // stretches among them are copied, the rest blended.
      const int s = x;
      while (e < end && row[e]) {
        const int k = same_end(row, e, end);
        if (k - e >= kSame) break;
        e = k;
      }
      const int first = static_cast<int>(colors.size());
      colors.insert(colors.end(), row + s, row + e);
      for (int a = s; a < e;) {
        int b = opaque_end(row, a, e);
        if (b - a >= kSame) {
          runs.push_back({a, b - a, 0, first + (a - s), kCopy});
          a = b;
          continue;
        }
        // Up to the next opaque stretch long enough to copy.
        b = a;
        while (b < e) {
          const int o = opaque_end(row, b, e);
          if (o - b >= kSame) break;
          b = o + (o == b);
        }
        runs.push_back({a, b - a, 0, first + (a - s), kOver});
        a = b;
      }
      x = skip_clear(row, e, end);
    }
  }
  rows[ch] = static_cast<int>(runs.size());
  if (y1 < 0) {
    w = h = 0;
    runs.clear();
    rows.clear();
    colors.clear();
    return;
  }
  w = x1 - x0;
  h = y1 - y0 + 1;
  rel_x = rx + static_cast<float>(x0);
  rel_y = ry + static_cast<float>(y0);
  rows.erase(rows.begin() + y1 + 2, rows.end());
  rows.erase(rows.begin(), rows.begin() + y0);
  for (Run& r : runs) r.x -= x0;
  runs.shrink_to_fit();
  rows.shrink_to_fit();
  colors.shrink_to_fit();
}

bool PreparedImage::covers_row(int row, int x, int cx0, int cx1) const {
  int reach = cx0;
  for (int i = rows[row]; i < rows[row + 1]; ++i) {
    const Run& q = runs[i];
    const int a = std::max(x + q.x, cx0), b = std::min(x + q.x + q.n, cx1);
    if (b <= a) continue;
    if (a > reach) return false;
    if (q.kind == kPlain) return false;
    if (q.kind == kOver) {
      const uint32_t* c = colors.data() + q.pixels + (a - (x + q.x));
      for (int k = 0; k < b - a; ++k)
        if (c[k] < 0xFF000000u) return false;
    }
    reach = std::max(reach, b);
  }
  return reach >= cx1;
}

int PreparedImage::composite(uint32_t* dst, int pitch, int ox, int oy, int dw, int dh, int x, int y,
                             int cx0, int cy0, int cx1, int cy1, uint8_t* stale,
                             uint32_t clear) const {
  cx0 = std::max(cx0, ox);
  cy0 = std::max(cy0, oy);
  cx1 = std::min(cx1, ox + dw);
  cy1 = std::min(cy1, oy + dh);
  if (cx1 <= cx0 || cy1 <= cy0) return 0;
  if (x >= cx1 || y >= cy1 || x + w <= cx0 || y + h <= cy0) return 0;
  // Only the rows inside the clip are looked at; runs are clipped only when the image
  // reaches past the clip's sides.
  const int r0 = std::max(cy0, y) - y, r1 = std::min(cy1, y + h) - y;
  const bool inside = x >= cx0 && x + w <= cx1;
  const bool whole_width = cx0 == ox && cx1 == ox + dw;
  const Run* all = runs.data();
  const uint32_t* cols = colors.data();
  int taken = 0;
  for (int ry = r0; ry < r1; ++ry) {
    const Run* r = all + rows[ry];
    const Run* end = all + rows[ry + 1];
    if (r == end) continue;
    const int ty = y + ry;
    uint32_t* line = dst + static_cast<size_t>(ty - oy) * pitch;
    if (stale && stale[ty - oy]) {
      // The row's first pixels drawn: cleared first unless this image sets all of them.
      stale[ty - oy] = 0;
      ++taken;
      if (!whole_width || !covers_row(ry, x, cx0, cx1)) fill_row(line, dw, clear);
    }
    if (inside)
      put_runs<false>(r, end, line, x - ox, 0, 0, cols);
    else
      put_runs<true>(r, end, line, x - ox, cx0 - ox, cx1 - ox, cols);
  }
  return taken;
}

void PreparedImage::unpremultiplied(std::vector<uint32_t>& out) const {
  out.assign(static_cast<size_t>(w) * h, 0);
  auto straight = [](uint32_t p) -> uint32_t {
    uint32_t a = p >> 24;
    if (a == 0 || a == 255) return p;
    auto ch = [&](int sh) {
      return std::min<uint32_t>(255, (((p >> sh) & 0xFF) * 255 + a / 2) / a);
    };
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
  };
  for (int y = 0; y < h; ++y) {
    for (int i = rows[y]; i < rows[y + 1]; ++i) {
      const Run& r = runs[i];
      uint32_t* d = out.data() + static_cast<size_t>(y) * w + r.x;
      const bool one = r.kind == kFill || r.kind == kPlain;
      for (int k = 0; k < r.n; ++k) d[k] = straight(one ? r.color : colors[r.pixels + k]);
    }
  }
}

// The struct has no destructor that does this, so whoever discards an image with a texture must
// call it first.
void PreparedImage::free_texture() {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  texture_owner = nullptr;
}

// ---------------------------------------------------------------------------------------
// Cache

PreparedImage* ImageCache::find(uint64_t key, uint64_t frame) {
  auto it = images_.find(key);
  if (it == images_.end()) {
    ++misses;
    return nullptr;
  }
  ++hits;
  it->second.last_used = frame;
  return &it->second;
}

PreparedImage* ImageCache::insert(uint64_t key, PreparedImage&& img, uint64_t frame) {
  auto it = images_.find(key);
  if (it != images_.end()) drop(it);
  img.last_used = frame;
  bytes_ += img.bytes();
  ++made;
  PreparedImage* out = &images_.emplace(key, std::move(img)).first->second;
  // Trimming passes over images stamped with this frame, so the new one survives it even if the
  // budget stays exceeded.
  if (bytes_ > budget) {
    trim(frame);
    auto again = images_.find(key);
    out = again != images_.end() ? &again->second : nullptr;
  }
  return out;
}

void ImageCache::drop(std::unordered_map<uint64_t, PreparedImage>::iterator it) {
  // The sizes are read before the texture is freed, since texture_bytes() is 0 without one.
  bytes_ -= std::min(bytes_, it->second.bytes() + it->second.texture_bytes());
  it->second.free_texture();
  images_.erase(it);
}

void ImageCache::trim(uint64_t frame, uint64_t idle_frames) {
  for (auto it = images_.begin(); it != images_.end();) {
    // Erasing invalidates the current iterator, so the next is taken first.
    auto next = std::next(it);
    if (frame - it->second.last_used > idle_frames) drop(it);
    it = next;
  }
  if (bytes_ <= budget) return;
  // Least recently used first, until three quarters of the budget: trimming stays rare.
  std::vector<std::pair<uint64_t, uint64_t>> order;  // last use, key
  order.reserve(images_.size());
  for (const auto& kv : images_) order.push_back({kv.second.last_used, kv.first});
  std::sort(order.begin(), order.end());
  for (const auto& [used, key] : order) {
    if (bytes_ <= budget / 4 * 3) break;
    auto it = images_.find(key);
    // Images used in this frame stay, so the cache can remain above its budget for now.
    if (it != images_.end() && it->second.last_used < frame) drop(it);
  }
}

void ImageCache::clear() {
  for (auto& kv : images_) kv.second.free_texture();
  images_.clear();
  bytes_ = 0;
}

}  // namespace eng::detail
