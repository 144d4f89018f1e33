/*
 * Turns a Replay into a compact byte string and back, and bytes into base64url text and back.
 * encode writes the start state and outcome, then the frame times, then the input events; decode
 * reads the same fields in the same order, so the two sides must change together. Bursts, event
 * frames and touch positions are stored as steps from a previous or expected value, which keeps
 * the numbers small. The reading steps share one In object: the first failure sticks there, later
 * steps see it, and decode hands over the Replay only when none occurred.
 */
#include "game/replay/replay_format.h"

#include <cmath>
#include <cstring>

#include "game/scenes/kit/art.h"
#include "game/state/saved_keys.h"

namespace game::replay {

namespace {

constexpr char kMagic[4] = {'U', 'D', 'R', 'P'};
constexpr int kMaxScreen = 16384;
constexpr int kMinScreen = 16;
// Must fit the three kind bits of an event head and differ from every Event kind.
constexpr uint8_t kFingerChange = 6;  // an event kind of the coding alone
// The five step bits hold 0 to 30 directly; 31 says that the rest of the step follows as a varint.
constexpr uint8_t kFrameEscape = 31;

// Where a finger's next point is expected: a drag goes on as the last two points went; any
// other touch starts from the last point.
struct Track {
  int x = 0, y = 0, dx = 0, dy = 0;
  bool moving = false;
  // After drags at x 100 and 110 the next drag is expected at 120, so a real 121 is stored as 1.
  // The first drag after a press is expected at the press point, as moving is still false.
  void predict(Event::Kind k, int& px, int& py) const {
    const bool on = k == Event::Drag && moving;
    px = x + (on ? dx : 0);
    py = y + (on ? dy : 0);
  }
  // Writer and reader must call this for the same points in the same order, or their predictions
  // drift apart. The step is taken before x and y are overwritten.
  void saw(Event::Kind k, int nx, int ny) {
    dx = nx - x;
    dy = ny - y;
    moving = k == Event::Drag;
    x = nx;
    y = ny;
  }
};

// ---------------------------------------------------------------------------------------
// Writing

struct Out {
  std::string b;
  void byte(uint8_t v) { b.push_back(static_cast<char>(v)); }
  // Seven bits go into each byte, lowest first, and the top bit says that more follow: 300 becomes
  // 0xAC 0x02.
  void var(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3.
  void svar(int64_t v) { var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  // Lowest byte first by shifting, so the file does not depend on the machine's byte order.
  void u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    u64(v);
  }
  void f32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    u32(v);
  }
};

// ---------------------------------------------------------------------------------------
// Reading: every read checks what is left, so a cut-short or hostile file only fails.

struct In {
  std::string_view b;
  size_t at = 0;
  bool ok = true;
  std::string why;

  // Keeps only the first reason, the one nearest the cause. Returns false so that a caller can
  // pass it straight on.
  bool fail(const std::string& w) {
    if (ok) why = w;
    ok = false;
    return false;
  }
  uint8_t byte() {
    if (at >= b.size()) {
      fail("it is cut short");
      return 0;
    }
    return static_cast<uint8_t>(b[at++]);
  }
  // Takes ten bytes at most, enough for 64 bits; a tenth that still announces another fails.
  uint64_t var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t c = byte();
      if (!ok) return 0;
      v |= static_cast<uint64_t>(c & 0x7f) << shift;
      if (!(c & 0x80)) return v;
    }
    fail("it holds a malformed number");
    return 0;
  }
  // Undoes Out::svar: 3 has its low bit set, so its upper part, 1, is inverted to -2.
  int64_t svar() {
    const uint64_t v = var();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  // A varint that must lie in [lo, hi].
  bool in(int64_t lo, int64_t hi, const char* what, int& out) {
    // Compared unsigned with hi first, so a huge value cannot turn negative in the cast. On
    // failure out keeps what the caller put there.
    const uint64_t v = var();
    if (!ok) return false;
    if (v > static_cast<uint64_t>(hi) || static_cast<int64_t>(v) < lo)
      return fail(std::string(what) + " is out of range");
    out = static_cast<int>(v);
    return true;
  }
  uint64_t u64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
    return v;
  }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(byte()) << (8 * i);
    return v;
  }
  double f64() {
    const uint64_t v = u64();
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  float f32() {
    const uint32_t v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Coding

namespace {

constexpr int kFingers = 32;
constexpr int kMaxRulesVersion = 1 << 20;
constexpr int kMaxCount = 1 << 30;  // kicks, the best score, the score
constexpr int kMaxBursts = 1 << 16;
constexpr int kMaxFrameTimes = 4096;  // distinct frame times
constexpr float kMaxVideoClock = 1e7f;

// What the run starts from and what it came to.
void write_start(Out& o, const Replay& r) {
  o.b.append(kMagic, 4);
  o.byte(kFormatVersion);
  o.var(static_cast<uint64_t>(r.rules));
  o.var(static_cast<uint64_t>(r.screen_w));
  o.var(static_cast<uint64_t>(r.screen_h));
  o.u64(r.rng_state);
  o.u64(r.rng_inc);
  o.f64(r.time);
  o.f64(r.unscaled_time);
  o.f64(r.accumulator);
  o.f32(r.time_scale);
  for (int v : {r.tool, r.balloon, r.location, r.scheme, r.kicks, r.best})
    o.var(static_cast<uint64_t>(v));
  o.f32(r.sensitivity);
  o.byte(static_cast<uint8_t>(r.ads_mode));
  o.byte(static_cast<uint8_t>((r.ads_initialised ? 1 : 0) | (r.ads_loaded ? 2 : 0)));
  o.f32(r.ads_since_loaded);
  o.f32(r.ads_next_load_in);
  o.var(static_cast<uint64_t>(r.score));
  o.var(r.bursts.size());
  // Burst frames must not decrease: 5, 9, 9 is stored as 5, 4, 0, and a step back would wrap to a
  // huge number.
  uint32_t prev = 0;
  for (uint32_t f : r.bursts) {
    o.var(f - prev);
    prev = f;
  }
  // Written here, ahead of the frame times themselves, because read_outcome needs the count to
  // check the bursts.
  o.var(r.frame_times.size());
}

// Frame times: the distinct values, then runs of one value.
void write_frame_times(Out& o, const std::vector<float>& times) {
  std::vector<uint32_t> distinct;
  // Values are compared by their bits, so 0 and -0 stay apart and a NaN matches itself.
  auto index_of = [&](float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (size_t i = 0; i < distinct.size(); ++i)
      if (distinct[i] == v) return i;
    distinct.push_back(v);
    return distinct.size() - 1;
  };
  // Times a, a, b, a give the two values a and b and the runs (2, 0), (1, 1), (1, 0).
  std::vector<std::pair<size_t, size_t>> runs;  // length, index
  for (float f : times) {
    const size_t i = index_of(f);
    if (!runs.empty() && runs.back().second == i)
      ++runs.back().first;
    else
      runs.push_back({1, i});
  }
  o.var(distinct.size());
  for (uint32_t v : distinct) o.u32(v);
  o.var(runs.size());
  for (auto [len, i] : runs) {
    o.var(len);
    o.var(i);
  }
}

// Events: each a head of its kind and its frame's step from the last, positions as steps from
// where the finger's track expects it.
struct EventWriter {
  Out& o;
  uint32_t frame = 0;
  int finger = 0;
  Track track[kFingers];

  void head(uint8_t kind, uint32_t at) {
    // Events must come in frame order, as the step is unsigned. A step of 5 fits in the head; 40
    // writes the escape and then 9, and 31 writes the escape and then 0.
    const uint32_t d = at - frame;
    frame = at;
    if (d < kFrameEscape) {
      o.byte(static_cast<uint8_t>(kind | (d << 3)));
    } else {
      o.byte(static_cast<uint8_t>(kind | (kFrameEscape << 3)));
      o.var(d - kFrameEscape);
    }
  }

  void write(const Event& e) {
    // Keeps the track index within 0 to 31, so finger 33 shares the track of finger 1.
    const int f = e.finger & (kFingers - 1);
    if (f != finger &&
        (e.kind == Event::Press || e.kind == Event::Drag || e.kind == Event::Release)) {
      // The change carries the frame step, so the event's own head that follows has step 0. Only
      // touches use a finger, so other kinds write no change.
      head(kFingerChange, e.frame);
      o.var(static_cast<uint64_t>(f));
      finger = f;
    }
    head(e.kind, e.frame);
    switch (e.kind) {
      case Event::Press:
      case Event::Drag:
      case Event::Release: {
        int px, py;
        track[f].predict(e.kind, px, py);
        o.svar(static_cast<int64_t>(e.x) - px);
        o.svar(static_cast<int64_t>(e.y) - py);
        track[f].saw(e.kind, e.x, e.y);
        break;
      }
      case Event::Click:
        o.var(e.name.size());
        o.b.append(e.name);
        break;
      case Event::Screen:
        o.var(static_cast<uint64_t>(e.x));
        o.var(static_cast<uint64_t>(e.y));
        break;
      case Event::Back:
        break;
    }
  }
};

// The file's first bytes: its size, the game's mark and the format's version.
bool check_header(std::string_view bytes, std::string& why) {
  if (bytes.size() > kMaxBytes) {
    why = "it is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    return false;
  }
  // The five bytes are the mark and the version; shorter input is refused before they are read.
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    why = "it is not a replay of this game";
    return false;
  }
  if (static_cast<uint8_t>(bytes[4]) != kFormatVersion) {
    why = "it is a replay of another format (version " +
          std::to_string(static_cast<uint8_t>(bytes[4])) + ")";
    return false;
  }
  return true;
}

void read_clocks(In& in, Replay& r) {
  r.rng_state = in.u64();
  r.rng_inc = in.u64();
  r.time = in.f64();
  r.unscaled_time = in.f64();
  r.accumulator = in.f64();
  r.time_scale = in.f32();
  // The accumulator and the time scale use a negated inside test, which refuses NaN as well.
  if (in.ok && (!std::isfinite(r.time) || !std::isfinite(r.unscaled_time) || r.time < 0 ||
                r.unscaled_time < 0 || !(r.accumulator >= 0 && r.accumulator < 1) ||
                !(r.time_scale >= 0 && r.time_scale <= 1)))
    in.fail("its clocks are out of range");
}

void read_choices(In& in, Replay& r) {
  // The results are ignored here: a failure stays in the reader, and decode tests it at the end.
  in.in(0, art::kToolKinds - 1, "the tool", r.tool);
  in.in(0, art::kBalloonKinds - 1, "the balloon", r.balloon);
  in.in(0, keys::kLocationCount - 1, "the location", r.location);
  in.in(0, 1, "the control scheme", r.scheme);
  in.in(0, kMaxCount, "the kick count", r.kicks);
  in.in(0, kMaxCount, "the best score", r.best);
  r.sensitivity = in.f32();
  if (in.ok &&
      !(r.sensitivity >= keys::sensitivityRatio.lo && r.sensitivity <= keys::sensitivityRatio.hi))
    in.fail("the sensitivity is out of range");
}

void read_videos(In& in, Replay& r) {
  r.ads_mode = in.byte();
  const uint8_t flags = in.byte();
  r.ads_since_loaded = in.f32();
  r.ads_next_load_in = in.f32();
  if (in.ok &&
      (r.ads_mode > 2 || flags > 3 || !std::isfinite(r.ads_since_loaded) ||
       !std::isfinite(r.ads_next_load_in) || std::fabs(r.ads_since_loaded) > kMaxVideoClock ||
       std::fabs(r.ads_next_load_in) > kMaxVideoClock))
    in.fail("its video state is out of range");
  r.ads_initialised = flags & 1;
  r.ads_loaded = flags & 2;
}

// The score, the bursts and the frame count, which nothing after may pass.
void read_outcome(In& in, Replay& r, int& frames) {
  in.in(0, kMaxCount, "the score", r.score);
  int bursts = 0;
  in.in(0, kMaxBursts, "the burst count", bursts);
  uint32_t at = 0;
  for (int i = 0; in.ok && i < bursts; ++i) {
    int d = 0;
    in.in(0, kMaxFrames, "a burst frame", d);
    at += static_cast<uint32_t>(d);
    r.bursts.push_back(at);
  }
  in.in(0, kMaxFrames, "the frame count", frames);
  // Frames count from 0, so with 100 frames the last burst may be at 99.
  if (in.ok && !r.bursts.empty() && r.bursts.back() >= static_cast<uint32_t>(frames))
    in.fail("a burst frame is past its end");
}

void read_frame_times(In& in, Replay& r, int frames) {
  int distinct = 0, runs = 0;
  in.in(1, kMaxFrameTimes, "the count of frame times", distinct);
  std::vector<float> values;
  for (int i = 0; in.ok && i < distinct; ++i) {
    const float f = in.f32();
    if (in.ok && !(f >= 0 && f <= 1)) in.fail("a frame time is out of range");
    values.push_back(f);
  }
  in.in(0, kMaxFrames, "the count of frame time runs", runs);
  r.frame_times.reserve(static_cast<size_t>(frames));
  for (int i = 0; in.ok && i < runs; ++i) {
    int len = 0, idx = 0;
    in.in(1, kMaxFrames, "a run of frame times", len);
    in.in(0, distinct - 1, "a frame time", idx);
    // Checked before the insert, so an overlong run never grows the vector past the frame count.
    if (in.ok && r.frame_times.size() + static_cast<size_t>(len) > static_cast<size_t>(frames))
      in.fail("it has more frame times than frames");
    if (in.ok) r.frame_times.insert(r.frame_times.end(), static_cast<size_t>(len), values[idx]);
  }
  if (in.ok && r.frame_times.size() != static_cast<size_t>(frames))
    in.fail("it has fewer frame times than frames");
}

struct EventReader {
  In& in;
  int frames;
  uint32_t frame = 0;
  int finger = 0;
  Track track[kFingers];

  // The body of an event of `kind` (its head read).
  void read_body(uint8_t kind, Event& e) {
    switch (kind) {
      case Event::Press:
      case Event::Drag:
      case Event::Release: {
        int px, py;
        track[finger].predict(static_cast<Event::Kind>(kind), px, py);
        // Separate declarators run left to right, so x is read before y, as it was written. The
        // sums stay in 64 bits until the range check has passed.
        const int64_t x = px + in.svar(), y = py + in.svar();
        if (in.ok && (x < -kMaxTouch || x > kMaxTouch || y < -kMaxTouch || y > kMaxTouch)) {
          in.fail("a touch is out of range");
          break;
        }
        e.x = static_cast<int>(x);
        e.y = static_cast<int>(y);
        track[finger].saw(static_cast<Event::Kind>(kind), e.x, e.y);
        break;
      }
      case Event::Back:
        break;
      case Event::Click: {
        int n = 0;
        in.in(1, kMaxName, "a name's length", n);
        if (in.ok && in.at + static_cast<size_t>(n) > in.b.size()) in.fail("it is cut short");
        if (in.ok) {
          e.name.assign(in.b.substr(in.at, static_cast<size_t>(n)));
          in.at += static_cast<size_t>(n);
        }
        break;
      }
      case Event::Screen:
        in.in(kMinScreen, kMaxScreen, "a screen width", e.x);
        in.in(kMinScreen, kMaxScreen, "a screen height", e.y);
        break;
      default:
        in.fail("it holds an unknown event");
        break;
    }
  }

  void read_all(Replay& r) {
    int count = 0;
    in.in(0, kMaxEvents, "the event count", count);
    // i counts events only: a finger change has a head of its own but is not in the count.
    // Cut-short data ends the loop through in.ok.
    for (int i = 0; in.ok && i < count;) {
      const uint8_t h = in.byte();
      uint32_t d = h >> 3;
      if (d == kFrameEscape) {
        int more = 0;
        in.in(0, kMaxFrames, "an event's frame", more);
        d += static_cast<uint32_t>(more);
      }
      frame += d;
      if (in.ok && frame >= static_cast<uint32_t>(frames)) {
        in.fail("an event is past its end");
        break;
      }
      const uint8_t kind = h & 7;
      if (kind == kFingerChange) {
        in.in(0, kFingers - 1, "a finger", finger);
        continue;
      }
      Event e;
      e.frame = frame;
      e.finger = finger;
      read_body(kind, e);
      e.kind = static_cast<Event::Kind>(kind);
      r.events.push_back(std::move(e));
      ++i;
    }
  }
};

}  // namespace

std::string encode(const Replay& r) {
  Out o;
  write_start(o, r);
  write_frame_times(o, r.frame_times);
  o.var(r.events.size());
  EventWriter events{o, 0, 0, {}};
  for (const Event& e : r.events) events.write(e);
  return o.b;
}

// Works on a local Replay, so out is left as it was on any failure.
bool decode(std::string_view bytes, Replay& out, std::string& why) {
  if (!check_header(bytes, why)) return false;
  In in;
  in.b = bytes.substr(5);
  Replay r;
  in.in(0, kMaxRulesVersion, "the rules version", r.rules);
  // Tested before the rest, so a replay from other rules gets this message and not a range error
  // from a later field.
  if (in.ok && r.rules != kRulesVersion) {
    why = "it was flown in another version of the game";
    return false;
  }
  in.in(kMinScreen, kMaxScreen, "the screen width", r.screen_w);
  in.in(kMinScreen, kMaxScreen, "the screen height", r.screen_h);
  read_clocks(in, r);
  read_choices(in, r);
  read_videos(in, r);
  int frames = 0;
  read_outcome(in, r, frames);
  read_frame_times(in, r, frames);
  EventReader{in, frames, 0, 0, {}}.read_all(r);
  // Leftover bytes mean that the counts do not match the data, so they are refused.
  if (in.ok && in.at != in.b.size()) in.fail("it has bytes past its end");
  if (!in.ok) {
    why = in.why;
    return false;
  }
  out = std::move(r);
  return true;
}

// ---------------------------------------------------------------------------------------
// base64url

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
}

std::string to_base64url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : bytes) {
    acc = (acc << 8) | static_cast<uint8_t>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  // The left-over bits are filled with zeros on the right and no '=' is added: the single byte
  // 0x4D gives 19 and 16, "TQ".
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

bool from_base64url(std::string_view text, std::string& bytes) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  // Characters outside the alphabet, '=' and spaces included, refuse the whole text.
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '-')
      v = 62;
    else if (c == '_')
      v = 63;
    else
      return false;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  // Two or three last characters leave 4 or 2 spare bits, which are dropped; one alone leaves 6.
  if (bits >= 6) return false;  // a lone last character carries no whole byte
  bytes = std::move(out);
  return true;
}

}  // namespace game::replay
