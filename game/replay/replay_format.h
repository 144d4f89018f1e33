// A recorded endless run: everything that decides it (the random source's state, the clocks,
// the settings that shape the flight, each frame's time and the input) and what came of it
// (the final score and the frames the balloon burst at), in a compact binary form of our own.
//
// The form (all integers LEB128 varints, signed ones zigzag-coded; README "Replays"):
//   "UDRP" version(1 byte) rules
//   screen w h | rng state(2 x 8 bytes) | clocks: time, unscaled time, physics accumulator
//   (3 x 8 bytes), speed factor (4 bytes)
//   tool balloon location scheme kicks best | sensitivity (4 bytes)
//   ads: mode flags(1 byte each) since-loaded next-load-in (2 x 4 bytes)
//   score, bursts (count, then frame deltas) | frames
//   frame times: distinct values (count, 4 bytes each), then runs (length, index)
//   events: count, then each one: head byte (kind in bits 0-2, frame delta in 3-7, 31 = a
//   varint follows) and its body (a press or release: x y as steps from the finger's last
//   point; a drag: from where its last two points lead; a click: its name; a screen
//   change: w h; a finger change: the finger).
//
// Sections: the replay | coding | base64url
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::replay {

/// Bumped whenever a change to the game makes an old run fly differently.
inline constexpr int kRulesVersion = 1;
inline constexpr uint8_t kFormatVersion = 1;
/// Outside input is refused above these.
inline constexpr size_t kMaxBytes = 4u << 20;
inline constexpr uint32_t kMaxFrames = 45u * 60 * 60 * 3;  // three hours at 45 a second
inline constexpr size_t kMaxEvents = 1u << 22;
inline constexpr size_t kMaxName = 64;
/// Touches are kept to a sixteenth of a pixel (finer than any hand, and the kick's pull is
/// measured from them), within this many of those from the origin.
inline constexpr int kTouchGrid = 16;
inline constexpr int kMaxTouch = 32768 * kTouchGrid;

struct Event {
  enum Kind : uint8_t { Press, Drag, Release, Back, Click, Screen };
  uint32_t frame = 0;  ///< the frame (from the run's first) whose input step sees it
  Kind kind = Press;
  int finger = 0;
  /// A touch: its screen point in kTouchGrid-ths of a pixel, origin bottom-left. A Screen
  /// event: the new size in pixels.
  int x = 0, y = 0;
  std::string name;  ///< for Click
};

struct Replay {
  int rules = kRulesVersion;
  int screen_w = 1080, screen_h = 1920;
  uint64_t rng_state = 0, rng_inc = 0;
  double time = 0, unscaled_time = 0, accumulator = 0;
  float time_scale = 1;
  // The settings that shape the flight.
  int tool = 0, balloon = 0, location = 0, scheme = 1, kicks = 0, best = 0;
  float sensitivity = 1.85f;
  // The videos: mode 0 ready, 1 none, 2 instant.
  int ads_mode = 0;
  bool ads_initialised = false, ads_loaded = false;
  float ads_since_loaded = 0, ads_next_load_in = 0;
  // What came of it.
  int score = 0;
  std::vector<uint32_t> bursts;
  // What happened.
  std::vector<float> frame_times;  ///< one per frame
  std::vector<Event> events;       ///< in frame order
};

/// The replay as bytes.
std::string encode(const Replay& r);
/// Reads bytes made by encode(). False with a message on anything else: another form or
/// version, another version of the game's rules, a value out of range, cut short, or bytes
/// left over. `r` is untouched then.
bool decode(std::string_view bytes, Replay& r, std::string& why);

/// URL-safe base64 without padding (a link's fragment), and back (false on a stray byte).
std::string to_base64url(std::string_view bytes);
bool from_base64url(std::string_view text, std::string& bytes);

}  // namespace game::replay
