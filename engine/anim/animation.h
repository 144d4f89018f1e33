// Keyframed animations: named clips of scale, position, offset, rotation and alpha tracks.
//
// A clip advances by game time × its own speed (so under a game speed factor of 1/1 000 000
// a clip of speed 1 000 000 runs at normal pace). Values are applied after the frame
// updates (late update), so a stop() in an update keeps the object as game code leaves it.
//
//   auto* a = obj->add<eng::Animation>();
//   a->add_clip("pulse", 0.6f, eng::WrapMode::Loop)
//       .scale({{0, {1, 1, 1}}, {0.3f, {1.1f, 1.1f, 1}, eng::Ease::InOut}, {0.6f, {1, 1, 1},
//       eng::Ease::InOut}});
//   a->play("pulse");
//
// Sections: keys and tracks | clips | Animation | Animator
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"

namespace eng {

// ---------------------------------------------------------------------------------------
/// How a segment moves from the previous key to this one.
enum class Ease { Linear, InOut, In, Out, Step };
/// Eased fraction of `t` in [0, 1].
float ease(Ease e, float t);

enum class TrackKind {
  Scale,     ///< local scale (x, y, z)
  Position,  ///< local position (interface objects: pivot from the parent's pivot)
  Offset,    ///< added to the position the object had when the clip took it over
  Rotation,  ///< local Euler angles, degrees
  Alpha,     ///< value.x: alpha multiplier of the target (see engine/anim/alpha.h)
};

struct Keyframe {
  float time = 0;  ///< seconds into the clip at speed 1
  Vec3 value;
  Ease ease = Ease::Linear;  ///< of the segment arriving at this key
};

struct AnimationTrack {
  TrackKind kind = TrackKind::Scale;
  /// Child path from the animated object ('/'-separated names); empty = the object itself.
  std::string path;
  std::vector<Keyframe> keys;  ///< sorted by time
  /// Value at `t` seconds: held before the first and after the last key.
  Vec3 sample(float t) const;
};

enum class WrapMode {
  Once,      ///< stops at the end, keeping the last values
  Loop,      ///< starts over
  PingPong,  ///< runs back and forth
};

// ---------------------------------------------------------------------------------------
struct AnimationClip {
  std::string name;
  float length = 0;  ///< seconds at speed 1; 0 = the last key's time
  WrapMode wrap = WrapMode::Once;
  float speed = 1;  ///< multiplies game time
  std::vector<AnimationTrack> tracks;

  float duration() const;
  AnimationClip& track(TrackKind kind, std::initializer_list<Keyframe> keys, std::string path = {});
  AnimationClip& scale(std::initializer_list<Keyframe> keys, std::string path = {}) {
    return track(TrackKind::Scale, keys, std::move(path));
  }
  AnimationClip& position(std::initializer_list<Keyframe> keys, std::string path = {}) {
    return track(TrackKind::Position, keys, std::move(path));
  }
  AnimationClip& offset(std::initializer_list<Keyframe> keys, std::string path = {}) {
    return track(TrackKind::Offset, keys, std::move(path));
  }
  AnimationClip& rotation(std::initializer_list<Keyframe> keys, std::string path = {}) {
    return track(TrackKind::Rotation, keys, std::move(path));
  }
  /// Alpha keys as (time, alpha) pairs.
  AnimationClip& alpha(std::initializer_list<std::pair<float, float>> keys, std::string path = {},
                       Ease e = Ease::Linear);
};

// ---------------------------------------------------------------------------------------
/// Plays one clip at a time on its object and the object's children.
class Animation : public Behaviour<Animation> {
 public:
  std::vector<AnimationClip> clips;
  /// Clip of play() without a name; empty = the first clip.
  std::string default_clip;
  /// Plays the default clip whenever the component is switched on.
  bool play_automatically = false;

  AnimationClip& add_clip(std::string name, float length = 0, WrapMode wrap = WrapMode::Once);
  AnimationClip* clip(std::string_view name);
  const AnimationClip* clip(std::string_view name) const;

  /// Plays the default clip from its start. False if there is none.
  bool play();
  /// Plays the named clip from its start, stopping any other. False if unknown.
  bool play(std::string_view name);
  /// Stops whatever plays; the animated values stay where they are.
  void stop();
  void stop(std::string_view name);
  bool is_playing() const { return run_.playing >= 0; }
  bool is_playing(std::string_view name) const;
  /// Name of the playing clip, or empty.
  std::string_view playing_clip() const;

  /// Speed of a clip (1 if unknown); setting it affects a playing clip at once.
  float speed(std::string_view name) const;
  void set_speed(std::string_view name, float s);
  /// Seconds into the playing clip (clip time, after the speed).
  float time() const { return static_cast<float>(run_.time); }
  /// Applies the named clip's values at `t` seconds without playing it.
  void sample(std::string_view name, float t);

  /// Alpha set by alpha tracks on this object itself.
  float self_alpha() const { return self_alpha_; }

  void on_enable() override;
  void on_disable() override;
  void late_update(float dt) override;

 private:
  struct Target {
    ObjectRef obj;
    Vec3 base;          // offset tracks: position the clip started from
    Vec3 last_written;  // detects moves by others between frames
    bool wrote = false;
  };
  void bind(int clip_index);
  void apply(int clip_index, float t);
  int index_of(std::string_view name) const;

  float self_alpha_ = 1;  // copied: a copy shows as faded as its template

  // Run-time state: a copy takes the clips and settings and starts with nothing playing.
  struct Run {
    int playing = -1;
    double time = 0;
    std::vector<Target> targets;  // per track of the playing clip
  };
  FreshOnCopy<Run> run_;
};

// ---------------------------------------------------------------------------------------
/// Named flags read by game code; a flag may also start a clip on the object's Animation
/// when it changes to a given value.
class Animator : public Behaviour<Animator> {
 public:
  struct Transition {
    std::string flag;
    bool value = true;
    std::string clip;  ///< played on this object's Animation
  };
  std::vector<Transition> transitions;

  void set_bool(std::string_view name, bool v);
  /// False when never set.
  bool get_bool(std::string_view name) const;
  void set_float(std::string_view name, float v);
  float get_float(std::string_view name) const;

 private:
  std::unordered_map<std::string, bool> bools_;
  std::unordered_map<std::string, float> floats_;
};

}  // namespace eng
