#include "engine/render/text_look.h"

#include <algorithm>
#include <cstring>

#include "engine/render/blend.h"
#include "engine/render/image_cache.h"

namespace eng::detail {

namespace {}  // namespace

void mask_runs(const uint8_t* mask, int w, int h, std::vector<MaskRun>& runs,
               std::vector<uint32_t>& rows) {
  // Gaps shorter than this stay inside a partly covered stretch, and full stretches shorter
  // than it are left to the blend: a stretch costs more than a few pixels' blend.
  constexpr int kMin = 8;
  runs.clear();
  rows.assign(static_cast<size_t>(h) + 1, 0);
  for (int j = 0; j < h; ++j) {
    rows[j] = static_cast<uint32_t>(runs.size());
    const uint8_t* m = mask + static_cast<size_t>(j) * w;
    int i = 0;
    for (;;) {
      while (i < w && !m[i]) ++i;
      if (i >= w) break;
      int end = i + 1;  // the covered stretch: [i, end), gaps under kMin inside
      for (int zeros = 0, k = end; k < w && zeros < kMin; ++k) {
        zeros = m[k] ? 0 : zeros + 1;
        if (m[k]) end = k + 1;
      }
      // Within it, full stretches of kMin or more on their own.
      int from = i;
      for (int k = i; k < end;) {
        if (m[k] != 255) {
          ++k;
          continue;
        }
        int e = k;
        while (e < end && m[e] == 255) ++e;
        if (e - k >= kMin) {
          if (k > from) runs.push_back({from, k - from, false});
          runs.push_back({k, e - k, true});
          from = e;
        }
        k = e;
      }
      if (end > from) runs.push_back({from, end - from, false});
      i = end;
    }
  }
  rows[h] = static_cast<uint32_t>(runs.size());
}

void TextLook::compose(const uint8_t* mask, int mw, int mh, const TextLayer* layers, int n) {
  n = std::clamp(n, 0, kMaxLayers);
  w_ = h_ = 0;
  for (int l = 0; l < n; ++l) {
    w_ = std::max(w_, layers[l].dx + mw);
    h_ = std::max(h_, layers[l].dy + mh);
  }
  // Each layer's blend weight (out of 256) per coverage value, as a plain text blends.
  uint32_t weight[kMaxLayers][256];
  for (int l = 0; l < n; ++l) {
    colour_[l][0] = layers[l].r;
    colour_[l][1] = layers[l].g;
    colour_[l][2] = layers[l].b;
    for (int m = 0; m < 256; ++m) {
      const uint32_t a = static_cast<uint32_t>(static_cast<float>(m) * layers[l].alpha + 0.5f);
      weight[l][m] = m ? a + (a >> 7) : 0;
    }
  }
  // Row by row: the blends each pixel gets and the last layer that covers it fully; then
  // what each pixel is (untouched, settled, or the blends after the last full cover) in
  // runs of one kind, `at` being where its colour or its blends go; then those.
  runs_.clear();
  values_.clear();
  counts_.clear();
  steps_.clear();
  row_runs_.assign(static_cast<size_t>(h_) + 1, 0);
  std::vector<uint8_t> count(w_, 0);
  std::vector<int8_t> opaque(w_, -1);
  std::vector<uint32_t> at(w_, 0);
  // The mask's stretches of nonzero coverage, row by row: every layer walks the same ones.
  std::vector<int> spans;
  std::vector<uint32_t> row_spans(static_cast<size_t>(mh) + 1, 0);
  for (int j = 0; j < mh; ++j) {
    row_spans[j] = static_cast<uint32_t>(spans.size());
    const uint8_t* m = mask + static_cast<size_t>(j) * mw;
    for (int i = 0; i < mw;) {
      if (i + 8 <= mw) {
        uint64_t m8;
        std::memcpy(&m8, m + i, 8);
        if (!m8) {  // the gaps between letters and around them
          i += 8;
          continue;
        }
      }
      if (!m[i]) {
        ++i;
        continue;
      }
      spans.push_back(i);
      while (i < mw && m[i]) ++i;
      spans.push_back(i);
    }
  }
  row_spans[mh] = static_cast<uint32_t>(spans.size());
  // Calls f(layer, column, weight) for each pixel of look row y that a layer reaches.
  auto each_layer_row = [&](int y, auto f) {
    for (int l = 0; l < n; ++l) {
      const int j = y - layers[l].dy;
      if (j < 0 || j >= mh) continue;
      const int dx = layers[l].dx;
      const uint8_t* m = mask + static_cast<size_t>(j) * mw;
      const uint32_t* wl = weight[l];
      for (uint32_t k = row_spans[j]; k < row_spans[j + 1]; k += 2)
        for (int i = spans[k]; i < spans[k + 1]; ++i)
          if (const uint32_t w = wl[m[i]]) f(l, dx + i, w);
    }
  };
  for (int y = 0; y < h_; ++y) {
    row_runs_[y] = static_cast<uint32_t>(runs_.size());
    int lo = w_, hi = 0;
    for (int l = 0; l < n; ++l)
      if (y >= layers[l].dy && y < layers[l].dy + mh)
        lo = std::min(lo, layers[l].dx), hi = std::max(hi, layers[l].dx + mw);
    if (lo >= hi) continue;
    std::fill(count.begin() + lo, count.begin() + hi, uint8_t{0});
    std::fill(opaque.begin() + lo, opaque.begin() + hi, int8_t{-1});
    each_layer_row(y, [&](int l, int x, uint32_t w) {
      ++count[x];
      if (w >= 256) opaque[x] = static_cast<int8_t>(l);
    });
    uint32_t total = static_cast<uint32_t>(steps_.size());
    for (int x = lo; x < hi;) {
      if (!count[x]) {
        ++x;
        continue;
      }
      const bool settled = opaque[x] >= 0;
      Run r{x, 0, settled, static_cast<uint32_t>(settled ? values_.size() : counts_.size()), total};
      for (; x < hi && count[x] && (opaque[x] >= 0) == settled; ++x) {
        if (settled) {
          at[x] = static_cast<uint32_t>(values_.size());
          values_.push_back(0);
        } else {
          at[x] = total;
          total += count[x];
          counts_.push_back(count[x]);
        }
      }
      r.n = x - r.x;
      runs_.push_back(r);
    }
    steps_.resize(total);
    each_layer_row(y, [&](int l, int x, uint32_t w) {
      const int last = opaque[x];
      const uint8_t* c = colour_[l];
      if (last < 0)
        steps_[at[x]++] = static_cast<uint16_t>((l << 9) | w);
      else if (l == last)
        values_[at[x]] = 0xFF000000u | (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
      else if (l > last)
        values_[at[x]] = blend_weighted_one(values_[at[x]], c[0], c[1], c[2], w);
    });
  }
  row_runs_[h_] = static_cast<uint32_t>(runs_.size());
}

void TextLook::draw(void* pixels, size_t pitch, int x, int y, int cx0, int cy0, int cx1,
                    int cy1) const {
  const int y0 = std::max(y, cy0), y1 = std::min(y + h_, cy1);
  const int a = cx0 - x, b = cx1 - x;  // the clip, in the look's columns
  for (int yy = y0; yy < y1; ++yy) {
    const int j = yy - y;
    uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                               static_cast<size_t>(yy) * pitch) +
                   x;
    for (uint32_t ri = row_runs_[j]; ri < row_runs_[j + 1]; ++ri) {
      const Run& r = runs_[ri];
      const int i0 = std::max(r.x, a), i1 = std::min(r.x + r.n, b);
      if (i0 >= i1) continue;
      if (r.settled) {  // inside the strokes: the colours as they are
        std::memcpy(px + i0, values_.data() + r.at + (i0 - r.x),
                    static_cast<size_t>(i1 - i0) * sizeof(uint32_t));
        continue;
      }
      const uint8_t* k = counts_.data() + r.at - r.x;
      const uint16_t* s = steps_.data() + r.step;
      for (int i = r.x; i < i0; ++i) s += k[i];  // blends of pixels clipped off at the left
      for (int i = i0; i < i1; ++i) {
        uint32_t d = px[i];
        for (const uint16_t* e = s + k[i]; s < e; ++s) {
          const uint8_t* c = colour_[*s >> 9];
          d = blend_weighted_one(d, c[0], c[1], c[2], *s & 511u);
        }
        px[i] = d;
      }
    }
  }
}

size_t TextLook::bytes() const {
  return values_.capacity() * 4 + counts_.capacity() + steps_.capacity() * 2 +
         runs_.capacity() * sizeof(Run) + row_runs_.capacity() * 4 + sizeof *this;
}

TextLooks::Slot& TextLooks::use(const std::string& key, uint64_t frame) {
  auto it = slots_.find(key);
  if (it == slots_.end()) {
    if (frame != trimmed_ || slots_.size() >= kMaxSlots) trim(frame);
    it = slots_.emplace(key, Slot{}).first;
    it->second.first = frame;
    Hasher h;
    for (char ch : key) h.add(static_cast<int>(static_cast<unsigned char>(ch)));
    it->second.sig = h.value();
  }
  it->second.last = frame;
  return it->second;
}

void TextLooks::made(Slot& s) {
  if (s.made) return;
  s.made = true;
  bytes_ += s.look.bytes();
  if (bytes_ > budget) trim(s.last);
}

// Idle slots go; then, while over the budget or the count, the longest unused (never one
// used this frame: it is being drawn).
void TextLooks::trim(uint64_t frame) {
  trimmed_ = frame;
  auto drop = [&](std::unordered_map<std::string, Slot>::iterator it) {
    if (it->second.made) bytes_ -= it->second.look.bytes();
    return slots_.erase(it);
  };
  for (auto it = slots_.begin(); it != slots_.end();)
    it = frame - it->second.last > kIdleFrames ? drop(it) : std::next(it);
  while (bytes_ > budget || slots_.size() >= kMaxSlots) {
    auto oldest = slots_.end();
    for (auto it = slots_.begin(); it != slots_.end(); ++it)
      if (it->second.last < frame &&
          (oldest == slots_.end() || it->second.last < oldest->second.last))
        oldest = it;
    if (oldest == slots_.end()) break;
    drop(oldest);
  }
}

}  // namespace eng::detail
