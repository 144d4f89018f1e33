// The replay form: what goes in comes out, anything else is refused with a reason and never
// read past its end, and a long run stays small enough for a link.
#include "game/replay/replay_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace rp = game::replay;

// Builds one event in a single expression. The defaults let kinds that carry no touch, such as
// Back, leave out the position and finger, and only Click passes a name here.
rp::Event ev(uint32_t frame, rp::Event::Kind k, int x = 0, int y = 0, int finger = 0,
             std::string name = {}) {
  rp::Event e;
  e.frame = frame;
  e.kind = k;
  e.x = x;
  e.y = y;
  e.finger = finger;
  e.name = std::move(name);
  return e;
}

// A replay with every field set away from its neutral value where possible. Tool 4, balloon 21 and
// location 5 are the highest indices that decode accepts, as the refusal test goes one above each
// of them.
rp::Replay sample() {
  rp::Replay r;
  r.screen_w = 1080;
  r.screen_h = 2340;
  r.rng_state = 0x0123456789abcdefULL;
  r.rng_inc = 0xfedcba9876543211ULL;
  r.time = 12.345;
  r.unscaled_time = 15.5;
  r.accumulator = 0.0123;
  r.time_scale = 1e-6f;
  r.tool = 4;
  r.balloon = 21;
  r.location = 5;
  r.scheme = 0;
  r.kicks = 3;
  r.best = 120;
  r.sensitivity = 2.5f;
  r.ads_mode = 2;
  r.ads_initialised = true;
  r.ads_loaded = true;
  r.ads_since_loaded = 4.5f;
  r.ads_next_load_in = -1;
  r.score = 57;
  // Burst frames index into frame_times, so both must stay below the 1000 frames pushed next.
  r.bursts = {40, 900};
  // The first half repeats a single time. The second cycles through 0, 1/720 and 2/720, so
  // neighbouring frames differ and a zero time has to survive too.
  for (int f = 0; f < 1000; ++f) r.frame_times.push_back(f < 500 ? 1.0f / 45 : f % 3 / 720.0f);
  // Events stand in frame order and several may share a frame. The list includes a drag outside
  // the screen, a second finger and an event on 999, the last valid frame. Other tests rely on
  // index 7 being the named Click and on the last event being at frame 999.
  r.events = {ev(0, rp::Event::Press, 540, 400),
              ev(0, rp::Event::Drag, 541, 380),
              ev(1, rp::Event::Drag, -20, 3000),
              ev(2, rp::Event::Press, 100, 100, 1),
              ev(2, rp::Event::Release, 100, 100, 1),
              ev(40, rp::Event::Release, 10, 10),
              ev(41, rp::Event::Back),
              ev(300, rp::Event::Click, 0, 0, 0, "ContPanel"),
              ev(301, rp::Event::Screen, 1080, 2200),
              ev(999, rp::Event::Press, 5, 6)};
  return r;
}

TEST(ReplayForm, WhatGoesInComesOut) {
  const rp::Replay r = sample();
  rp::Replay back;
  std::string why;
  // An assertion that stops the test, since after a refusal every comparison below would only
  // report default values.
  ASSERT_TRUE(rp::decode(rp::encode(r), back, why)) << why;
  EXPECT_EQ(back.screen_w, r.screen_w);
  EXPECT_EQ(back.screen_h, r.screen_h);
  EXPECT_EQ(back.rng_state, r.rng_state);
  EXPECT_EQ(back.rng_inc, r.rng_inc);
  // Exact equality is meant for the floating-point fields: a replay that starts from a rounded
  // clock would drift from its run.
  EXPECT_EQ(back.time, r.time);
  EXPECT_EQ(back.unscaled_time, r.unscaled_time);
  EXPECT_EQ(back.accumulator, r.accumulator);
  EXPECT_EQ(back.time_scale, r.time_scale);
  EXPECT_EQ(back.tool, r.tool);
  EXPECT_EQ(back.balloon, r.balloon);
  EXPECT_EQ(back.location, r.location);
  EXPECT_EQ(back.scheme, r.scheme);
  EXPECT_EQ(back.kicks, r.kicks);
  EXPECT_EQ(back.best, r.best);
  EXPECT_EQ(back.sensitivity, r.sensitivity);
  EXPECT_EQ(back.ads_mode, r.ads_mode);
  EXPECT_EQ(back.ads_initialised, r.ads_initialised);
  EXPECT_EQ(back.ads_loaded, r.ads_loaded);
  EXPECT_EQ(back.ads_since_loaded, r.ads_since_loaded);
  EXPECT_EQ(back.ads_next_load_in, r.ads_next_load_in);
  EXPECT_EQ(back.score, r.score);
  EXPECT_EQ(back.bursts, r.bursts);
  EXPECT_EQ(back.frame_times, r.frame_times);
  // Equal sizes are required first because the loop indexes both lists with the same i.
  ASSERT_EQ(back.events.size(), r.events.size());
  for (size_t i = 0; i < r.events.size(); ++i) {
    const rp::Event &a = r.events[i], &b = back.events[i];
    EXPECT_EQ(b.frame, a.frame) << i;
    EXPECT_EQ(b.kind, a.kind) << i;
    EXPECT_EQ(b.name, a.name) << i;
    // A finger means something only for touches, so the form need not keep it for the other kinds.
    if (a.kind == rp::Event::Press || a.kind == rp::Event::Drag || a.kind == rp::Event::Release) {
      EXPECT_EQ(b.finger, a.finger) << i;
    }
    // Screen events pass this check as well: their x and y hold the new width and height.
    if (a.kind != rp::Event::Back && a.kind != rp::Event::Click) {
      EXPECT_EQ(b.x, a.x) << i;
      EXPECT_EQ(b.y, a.y) << i;
    }
  }
}

TEST(ReplayForm, AnythingElseIsRefusedWithItsReason) {
  const std::string good = rp::encode(sample());
  // Makes well-formed bytes around one bad value: a fresh sample is changed, then encoded. This
  // needs encode to write what it is given, leaving the refusal to decode.
  auto with = [](auto change) {
    rp::Replay r = sample();
    change(r);
    return rp::encode(r);
  };
  // The reason is a fragment that must occur in the message, not the whole text. The bare mark
  // UDRP is too short to count as a replay, while the same mark followed by a 7 in the fifth byte
  // is one of another format.
  struct Case {
    std::string bytes, reason;
  } cases[] = {
      {"", "not a replay"},
      {"\x89PNG\r\n\x1a\n", "not a replay"},
      {"UDRP", "not a replay"},
      {std::string("UDRP\x07", 5) + good.substr(5), "another format"},
      {good + "x", "past its end"},
      {good.substr(0, good.size() - 1), "cut short"},
      {with([](rp::Replay& r) { r.rules = rp::kRulesVersion + 1; }), "another version of the game"},
      {with([](rp::Replay& r) { r.tool = 5; }), "tool"},
      {with([](rp::Replay& r) { r.balloon = 22; }), "balloon"},
      {with([](rp::Replay& r) { r.location = 6; }), "location"},
      {with([](rp::Replay& r) { r.scheme = 7; }), "control scheme"},
      {with([](rp::Replay& r) { r.screen_w = 3; }), "screen width"},
      {with([](rp::Replay& r) { r.sensitivity = NAN; }), "sensitivity"},
      {with([](rp::Replay& r) { r.time_scale = 5; }), "clocks"},
      {with([](rp::Replay& r) { r.accumulator = -1; }), "clocks"},
      {with([](rp::Replay& r) { r.frame_times[3] = INFINITY; }), "frame time"},
      {with([](rp::Replay& r) { r.frame_times[3] = -0.5f; }), "frame time"},
      {with([](rp::Replay& r) { r.bursts = {5000}; }), "past its end"},
      {with([](rp::Replay& r) { r.events.back().frame = 1000; }), "past its end"},
      {with([](rp::Replay& r) { r.events[7].name = std::string(200, 'a'); }), "length"},
      {with([](rp::Replay& r) { r.ads_mode = 9; }), "video"},
  };
  for (const Case& c : cases) {
    // The output starts out filled in, so a decode that wrote fields before finding the fault
    // would show.
    rp::Replay out = sample();
    out.score = -5;  // untouched by a refusal
    std::string why;
    EXPECT_FALSE(rp::decode(c.bytes, out, why)) << c.reason;
    EXPECT_NE(why.find(c.reason), std::string::npos) << "'" << why << "' for " << c.reason;
    EXPECT_EQ(out.score, -5);
  }
}

// Every cut and every damaged byte either reads as some replay or is refused: never read
// past the end, never a crash (the sanitizer run watches).
TEST(ReplayForm, DamagedBytesNeverReadPastTheEnd) {
  const std::string good = rp::encode(sample());
  std::string why;
  // The loop stops short of the full size, so every proper prefix, the empty one included, has to
  // be refused.
  for (size_t n = 0; n < good.size(); ++n) {
    rp::Replay r;
    EXPECT_FALSE(rp::decode(good.substr(0, n), r, why)) << "cut at " << n;
  }
  // Each byte is damaged three ways: lowest bit, highest bit and all bits. The first byte, U or
  // 0x55, becomes 0x54, 0xd5 and 0xaa.
  for (size_t i = 0; i < good.size(); ++i)
    for (uint8_t flip : {0x01, 0x80, 0xff}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      rp::Replay r;
      // Damage to a value may still decode, but the number of frames must then be the original
      // 1000.
      if (rp::decode(bad, r, why)) {
        EXPECT_EQ(r.frame_times.size(), 1000u) << i;
      }
    }
}

TEST(ReplayForm, LinksCarryTheBytesAndRefuseStrayCharacters) {
  const std::string good = rp::encode(sample());
  // Lengths 0 to 3 meet each remainder of base64's three-byte groups. One byte gives two
  // characters and two give three, with no padding, as the alphabet check rules out the equals
  // sign.
  for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, good.size()}) {
    const std::string bytes = good.substr(0, n);
    const std::string text = rp::to_base64url(bytes);
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
        std::string::npos);
    std::string back;
    ASSERT_TRUE(rp::from_base64url(text, back));
    EXPECT_EQ(back, bytes);
  }
  std::string out;
  // Plus, slash and equals belong to ordinary base64 but not to this form. A lone A holds six
  // bits, too few for a byte.
  for (const char* bad : {"ab+c", "ab/c", "ab=c", "a b", "A", "<script>"})
    EXPECT_FALSE(rp::from_base64url(bad, out)) << bad;
}

// Ten minutes of steering at 45 frames a second, the finger moving every frame.
TEST(ReplayForm, TenMinutesOfSteeringFitALink) {
  rp::Replay r;
  const int frames = 45 * 600;
  float x = 540, y = 600;
  for (int f = 0; f < frames; ++f) {
    // Most frames last 16/720 of a second, which is 1/45; one in 200 lasts 17/720, so the times
    // are not a single unbroken repeat.
    r.frame_times.push_back(f % 200 == 7 ? 17 / 720.0f : 16 / 720.0f);
    const int g = rp::kTouchGrid;
    // Each stroke lasts 400 frames: a press on frame 0, which also gets a drag, and a release on
    // frame 399. Positions are pixels times kTouchGrid.
    if (f % 400 == 0)
      r.events.push_back(ev(static_cast<uint32_t>(f), rp::Event::Press, 540 * g, 600 * g));
    if (f % 400 == 399) {
      r.events.push_back(ev(static_cast<uint32_t>(f), rp::Event::Release, 540 * g, 600 * g));
      continue;
    }
    // Sines of unrelated speeds keep the steps changing, so the size is not flattered by a
    // straight or repeating path. x stays within 120 to 960 and y within 350 to 850.
    x = 540 + 380 * std::sin(f * 0.021f) + 40 * std::sin(f * 0.13f);
    y = 600 + 250 * std::sin(f * 0.017f);
    r.events.push_back(ev(static_cast<uint32_t>(f), rp::Event::Drag,
                          static_cast<int>(x * rp::kTouchGrid),
                          static_cast<int>(y * rp::kTouchGrid)));
  }
  const std::string bytes = rp::encode(r);
  const std::string link = rp::to_base64url(bytes);
  std::printf("ten minutes: %zu bytes, %zu in a link\n", bytes.size(), link.size());
  // Base64 turns three bytes into four characters, so 131072 characters leave about 98,000 bytes,
  // or some 3.6 for each of the 27,000 frames.
  EXPECT_LT(link.size(), 128u * 1024);
}

}  // namespace
