// The game's sounds as the synthesiser makes them from their recipes (game/sound/sounds.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/audio/audio_clip.h"
#include "game/sound/sounds.h"

using namespace eng;

namespace {

class GameSounds : public ::testing::Test {
 protected:
  void SetUp() override { game::sound::install(); }
};

TEST_F(GameSounds, EveryClipIsAudibleAndNeverClips) {
  struct Expect {
    const char* name;
    float min_s, max_s;
  } lengths[] = {
      {"click", 0.03f, 0.15f}, {"pop", 0.1f, 0.5f},       {"burst", 0.3f, 1.0f},
      {"coin", 0.2f, 0.8f},    {"lightning", 0.8f, 2.5f}, {"win", 1.2f, 3.5f},
      {"lose", 1.2f, 3.5f},    {"menu_tune_a", 6, 12},    {"menu_tune_b", 6, 12},
  };
  for (std::string_view n : synth::names()) {
    ClipRef c = clips().get(n);
    ASSERT_NE(c, nullptr) << n;
    SCOPED_TRACE(std::string(n));
    EXPECT_EQ(c->name, n);
    EXPECT_EQ(c->sample_rate, synth::kRate);
    EXPECT_GT(c->frames(), 1000u);
    bool finite = true;
    for (float s : c->samples()) finite = finite && std::isfinite(s);
    EXPECT_TRUE(finite);
    EXPECT_LE(c->peak(), 0.81f);  // headroom: several sounds mix without clipping
    EXPECT_GT(c->peak(), 0.5f);
    EXPECT_GT(c->rms(), 0.01f);
    // One-shots fade in and out; nothing starts with a click.
    if (n.substr(0, 4) != "menu") {
      EXPECT_LT(std::fabs(c->samples().front()), 0.01f);
      EXPECT_LT(std::fabs(c->samples().back()), 0.01f);
    }
  }
  for (const Expect& e : lengths) {
    ClipRef c = clips().get(e.name);
    EXPECT_GE(c->duration(), e.min_s) << e.name;
    EXPECT_LE(c->duration(), e.max_s) << e.name;
  }
}

TEST_F(GameSounds, MenuTunesLoopSeamlesslyAndDiffer) {
  ClipRef a = clips().get("menu_tune_a");
  ClipRef b = clips().get("menu_tune_b");
  for (const ClipRef& c : {a, b}) {
    // The step across the loop point is no larger than the steps inside the tune.
    float seam = std::fabs(c->samples().front() - c->samples().back());
    float biggest = 0;
    for (size_t i = 1; i < c->samples().size(); ++i)
      biggest = std::max(biggest, std::fabs(c->samples()[i] - c->samples()[i - 1]));
    EXPECT_LE(seam, biggest) << c->name;
  }
  EXPECT_NE(a->frames(), b->frames());
}

// Every clip's samples, bit for bit, as they were when the recipes moved out of the engine:
// a change of an instrument, of the order of the registry's random draws or of the
// arithmetic's rounding is heard, and shows here first.
TEST_F(GameSounds, EveryClipKeepsItsSamplesBitForBit) {
  struct Pin {
    const char* name;
    size_t samples;
    uint64_t fnv1a;  // of the samples' bytes
  };
  const Pin pins[] = {
      {"pop", 11026u, 0x17f4cb6ea6a38aacull},
      {"burst", 26461u, 0x71ec74554e2def49ull},
      {"knock", 8821u, 0xf8dce13dadd00519ull},
      {"knock_soft", 8821u, 0x113fcfbebfe4c218ull},
      {"click", 2647u, 0x2b2aa16e1670fd25ull},
      {"click_select", 4411u, 0x68ba1cc81e4e12d9ull},
      {"chime", 89965u, 0x9e9b385e8e83cd0full},
      {"unlock", 87098u, 0x6ec2e9f36e1ba15bull},
      {"star", 66151u, 0xfc2bd8b0c0e8c19aull},
      {"checkpoint", 70561u, 0x81fe47bd4e423b37ull},
      {"coin", 19846u, 0xb741a4aeb2fc50bfull},
      {"whoosh", 26461u, 0x2668e90ff41b520dull},
      {"wind", 88201u, 0x3a76cbc9c3bcf4d8ull},
      {"kick", 19846u, 0xa952472e596b6897ull},
      {"lightning", 79381u, 0x66250283402831a2ull},
      {"needle", 7939u, 0xf23aa5bb3cbb6617ull},
      {"bird", 17641u, 0x1f55f4b31d1422f0ull},
      {"tool_add", 19846u, 0x20f46623c45ea415ull},
      {"tool_set", 19846u, 0x6af629304121ba7bull},
      {"tool_delete", 19846u, 0x70411f64b1b43c3dull},
      {"win", 105841u, 0x2f632822dc2163b4ull},
      {"lose", 105841u, 0x8968b18e59965ec4ull},
      {"menu_tune_a", 352800u, 0x352feb727ceb0e49ull},
      {"menu_tune_b", 378000u, 0x1418f674bfd220a1ull},
  };
  ASSERT_EQ(synth::names().size(), std::size(pins));
  for (size_t i = 0; i < std::size(pins); ++i) {
    const Pin& p = pins[i];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(synth::names()[i], p.name);  // the background worker's order
    ClipRef c = clips().get(p.name);
    ASSERT_NE(c, nullptr);
    uint64_t h = 1469598103934665603ull;
    for (float v : c->samples()) {
      unsigned char bytes[sizeof v];
      std::memcpy(bytes, &v, sizeof v);
      for (unsigned char x : bytes) h = (h ^ x) * 1099511628211ull;
    }
    EXPECT_EQ(c->samples().size(), p.samples);
    EXPECT_EQ(h, p.fnv1a);
  }
}

}  // namespace
