#include "engine/render/image_cache.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/blend.h"

namespace eng::detail {

// ---------------------------------------------------------------------------------------
// Prepared images

void PreparedImage::build(const uint32_t* px, int cw, int ch, int pitch, float rx, float ry) {
  runs.clear();
  colors.clear();
  free_texture();
  int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
  for (int y = 0; y < ch; ++y) {
    const uint32_t* row = px + static_cast<size_t>(y) * pitch;
    // From both ends inwards: the middle of a drawing is never looked at here.
    int first = 0;
    while (first < cw && !row[first]) ++first;
    if (first == cw) continue;
    int last = cw - 1;
    while (!row[last]) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) {
    w = h = 0;
    return;
  }
  w = x1 - x0 + 1;
  h = y1 - y0 + 1;
  rel_x = rx + static_cast<float>(x0);
  rel_y = ry + static_cast<float>(y0);
  constexpr int kPlain = 4;  // this many equal pixels make a one-colour run
  for (int y = y0; y <= y1; ++y) {
    const uint32_t* row = px + static_cast<size_t>(y) * pitch;
    int x = x0;
    while (x <= x1) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int e = x + 1;
      while (e <= x1 && row[e] == row[x]) ++e;
      if (e - x >= kPlain) {
        runs.push_back({x - x0, y - y0, e - x, row[x], -1});
        x = e;
        continue;
      }
      // Mixed pixels up to the next transparent pixel or plain stretch.
      int s = x;
      while (e <= x1 && row[e]) {
        int k = e + 1;
        while (k <= x1 && row[k] == row[e]) ++k;
        if (k - e >= kPlain) break;
        e = k;
      }
      runs.push_back({s - x0, y - y0, e - s, 0, static_cast<int>(colors.size())});
      colors.insert(colors.end(), row + s, row + e);
      x = e;
    }
  }
  runs.shrink_to_fit();
  colors.shrink_to_fit();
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
  int taken = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    int ty = y + r.y;
    if (ty < cy0 || ty >= cy1) continue;
    if (stale && stale[ty - oy]) {
      // The row's first pixels drawn: cleared first unless this image sets all of them.
      stale[ty - oy] = 0;
      ++taken;
      bool whole = cx0 == ox && cx1 == ox + dw;
      int reach = ox;
      for (size_t j = i; whole && j < runs.size() && runs[j].y == r.y; ++j) {
        const Run& q = runs[j];
        const int a = std::max(x + q.x, cx0), b = std::min(x + q.x + q.n, cx1);
        if (b <= a) continue;
        if (a > reach) break;
        if (q.pixels < 0) {
          whole = q.color >> 24 == 255;
        } else {
          const uint32_t* c = colors.data() + q.pixels + (a - (x + q.x));
          for (int k = 0; k < b - a && whole; ++k) whole = c[k] >> 24 == 255;
        }
        reach = std::max(reach, b);
      }
      if (!whole || reach < cx1) fill_row(dst + static_cast<size_t>(ty - oy) * pitch, dw, clear);
    }
    int a = x + r.x, b = a + r.n;
    int skip = std::max(0, cx0 - a);
    a += skip;
    b = std::min(b, cx1);
    if (b <= a) continue;
    uint32_t* d = dst + static_cast<size_t>(ty - oy) * pitch + (a - ox);
    if (r.pixels < 0) {
      if (r.color >> 24 == 255)
        fill_row(d, b - a, r.color);
      else
        over_row_plain(d, b - a, r.color);
    } else {
      over_row(d, colors.data() + r.pixels + skip, b - a);
    }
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
  for (const Run& r : runs) {
    uint32_t* d = out.data() + static_cast<size_t>(r.y) * w + r.x;
    for (int i = 0; i < r.n; ++i) d[i] = straight(r.pixels < 0 ? r.color : colors[r.pixels + i]);
  }
}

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
  if (bytes_ > budget) {
    trim(frame);
    auto again = images_.find(key);
    out = again != images_.end() ? &again->second : nullptr;
  }
  return out;
}

void ImageCache::drop(std::unordered_map<uint64_t, PreparedImage>::iterator it) {
  bytes_ -= std::min(bytes_, it->second.bytes() + it->second.texture_bytes());
  it->second.free_texture();
  images_.erase(it);
}

void ImageCache::trim(uint64_t frame, uint64_t idle_frames) {
  for (auto it = images_.begin(); it != images_.end();) {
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
    if (it != images_.end() && it->second.last_used < frame) drop(it);
  }
}

void ImageCache::clear() {
  for (auto& kv : images_) kv.second.free_texture();
  images_.clear();
  bytes_ = 0;
}

}  // namespace eng::detail
