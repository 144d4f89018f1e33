/*
 * Plays keyframed clips on an object and its children, and works out how faded an object is drawn.
 * Playing a clip binds each track to its target object and writes the pose at time 0 at once; each
 * late update then advances the clip's clock, folds it into the clip's length and writes the new
 * pose. Binding has to come before applying, because the pose is written through the bound
 * targets, which run parallel to the clip's tracks. Alpha tracks end up in an AlphaGroup or in the
 * component's own multiplier, and the alpha functions multiply both along the chain of parents.
 * Animator keeps flags and starts clips on the same object when a flag changes.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/alpha.h"
#include "engine/core/engine.h"

namespace eng {

// ---------------------------------------------------------------------------------------
// Keys and tracks
float ease(Ease e, float t) {
  t = clampf(t, 0, 1);
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InOut:
      // Smoothstep: slow at both ends, so t = 0.25 gives 0.0625 * 2.5 = 0.156.
      return t * t * (3 - 2 * t);
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1 - (1 - t) * (1 - t);
    case Ease::Step:
      // Holds the previous key's value for the whole segment and jumps on arrival.
      return t >= 1 ? 1.0f : 0.0f;
  }
  return t;
}

Vec3 AnimationTrack::sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key later than t. The two checks above leave t strictly between the first and last key,
  // so both this key and the one before it exist. Where two inner keys share a time, the later one
  // starts the next segment, which makes an instant jump possible.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  float f = span > 0 ? ease(b.ease, (t - a.time) / span) : 1.0f;
  return a.value + (b.value - a.value) * f;
}

// ---------------------------------------------------------------------------------------
// Clips
float AnimationClip::duration() const {
  if (length > 0) return length;
  float d = 0;
  for (const auto& tr : tracks)
    if (!tr.keys.empty()) d = std::max(d, tr.keys.back().time);
  return d;
}

AnimationClip& AnimationClip::track(TrackKind kind, std::initializer_list<Keyframe> keys,
                                    std::string path) {
  AnimationTrack tr;
  tr.kind = kind;
  tr.path = std::move(path);
  tr.keys.assign(keys.begin(), keys.end());
  // Sampling searches by time, so the keys must be in order; the stable sort keeps keys of equal
  // time as they were listed.
  std::stable_sort(tr.keys.begin(), tr.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks.push_back(std::move(tr));
  return *this;
}

AnimationClip& AnimationClip::alpha(std::initializer_list<std::pair<float, float>> keys,
                                    std::string path, Ease e) {
  AnimationTrack tr;
  tr.kind = TrackKind::Alpha;
  tr.path = std::move(path);
  for (const auto& k : keys) tr.keys.push_back({k.first, {k.second, 0, 0}, e});
  std::stable_sort(tr.keys.begin(), tr.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks.push_back(std::move(tr));
  return *this;
}

// ---------------------------------------------------------------------------------------
// Animation
AnimationClip& Animation::add_clip(std::string name, float length, WrapMode wrap) {
  AnimationClip c;
  c.name = std::move(name);
  c.length = length;
  c.wrap = wrap;
  clips.push_back(std::move(c));
  return clips.back();
}

// With duplicate names the first clip wins; -1 means unknown.
int Animation::index_of(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimationClip* Animation::clip(std::string_view name) {
  int i = index_of(name);
  return i >= 0 ? &clips[i] : nullptr;
}
const AnimationClip* Animation::clip(std::string_view name) const {
  int i = index_of(name);
  return i >= 0 ? &clips[i] : nullptr;
}

bool Animation::play() {
  if (clips.empty()) return false;
  return play(default_clip.empty() ? std::string_view(clips.front().name)
                                   : std::string_view(default_clip));
}

// An unknown name returns before anything is touched, so the clip already playing carries on.
bool Animation::play(std::string_view name) {
  int i = index_of(name);
  if (i < 0) return false;
  bind(i);
  run_.playing = i;
  run_.time = 0;
  apply(i, 0);
  return true;
}

void Animation::stop() { run_.playing = -1; }

void Animation::stop(std::string_view name) {
  if (is_playing(name)) stop();
}

bool Animation::is_playing(std::string_view name) const {
  return run_.playing >= 0 && clips[run_.playing].name == name;
}

std::string_view Animation::playing_clip() const {
  return run_.playing >= 0 ? std::string_view(clips[run_.playing].name) : std::string_view();
}

float Animation::speed(std::string_view name) const {
  const AnimationClip* c = clip(name);
  return c ? c->speed : 1.0f;
}

void Animation::set_speed(std::string_view name, float s) {
  if (AnimationClip* c = clip(name)) c->speed = s;
}

void Animation::sample(std::string_view name, float t) {
  int i = index_of(name);
  if (i < 0) return;
  // Targets belong to one clip at a time, so another clip borrows them for this call and the
  // playing clip is bound again afterwards.
  if (i != run_.playing) bind(i);
  apply(i, t);
  if (run_.playing >= 0 && i != run_.playing) bind(run_.playing);
}

void Animation::bind(int ci) {
  const AnimationClip& c = clips[ci];
  std::vector<Target> old = std::move(run_.targets);
  run_.targets.assign(c.tracks.size(), Target{});
  for (size_t k = 0; k < c.tracks.size(); ++k) {
    Object* o = c.tracks[k].path.empty() ? object() : object()->find_child(c.tracks[k].path);
    Target& t = run_.targets[k];
    // A path that finds no child leaves the target empty, and apply skips that track.
    t.obj = o;
    if (!o) continue;
    Vec3 now = o->local_position();
    t.base = now;
    // An offset clip played again right after itself keeps its first base, so that
    // restarting mid-offset does not drift.
    for (const Target& p : old)
      if (p.obj == t.obj && p.wrote && p.last_written == now) {
        t.base = p.base;
        break;
      }
  }
}

void Animation::apply(int ci, float t) {
  const AnimationClip& c = clips[ci];
  // The second bound covers tracks added to the clip after it was bound, which have no target yet.
  for (size_t k = 0; k < c.tracks.size() && k < run_.targets.size(); ++k) {
    const AnimationTrack& tr = c.tracks[k];
    Target& tg = run_.targets[k];
    Object* o = tg.obj.get();
    if (!o) continue;
    Vec3 v = tr.sample(t);
    switch (tr.kind) {
      case TrackKind::Scale:
        o->set_local_scale(v);
        break;
      case TrackKind::Position:
        o->set_local_position(v);
        break;
      case TrackKind::Offset: {
        Vec3 now = o->local_position();
        // Something else moved the object since the last write, so the base takes over that move.
        // With base 10, last written 12 and the object now at 15, the base becomes 15 - 2 = 13.
        if (tg.wrote && now != tg.last_written) tg.base = now - (tg.last_written - tg.base);
        Vec3 p = tg.base + v;
        o->set_local_position(p);
        tg.last_written = p;
        tg.wrote = true;
        break;
      }
      case TrackKind::Rotation:
        o->set_local_euler_angles(v);
        break;
      case TrackKind::Alpha:
        // A child without an AlphaGroup has nowhere to keep the value, so its alpha track has no
        // effect.
        if (AlphaGroup* g = o->get<AlphaGroup>())
          g->alpha = v.x;
        else if (o == object())
          self_alpha_ = v.x;
        break;
    }
  }
}

void Animation::on_enable() {
  if (play_automatically) play();
}

void Animation::on_disable() { stop(); }

void Animation::late_update(float /*dt*/) {
  if (run_.playing < 0) return;
  const AnimationClip& c = clips[run_.playing];
  int ci = run_.playing;
  // Kept unwrapped and in double; the wrap modes below derive the clip time from it.
  run_.time += static_cast<double>(engine().time.delta_time) * c.speed;
  float d = c.duration();
  float t = static_cast<float>(run_.time);
  // A clip without length holds its time 0 pose: Once ends here, the other modes write it again
  // every frame.
  if (d <= 0) {
    apply(ci, 0);
    if (c.wrap == WrapMode::Once) run_.playing = -1;
    return;
  }
  switch (c.wrap) {
    case WrapMode::Once:
      if (run_.time >= d) {
        // Sampled at exactly d, so a long frame that overshoots still leaves the end pose.
        apply(ci, d);
        run_.playing = -1;
        return;
      }
      break;
    case WrapMode::Loop:
      t = static_cast<float>(std::fmod(run_.time, static_cast<double>(d)));
      break;
    case WrapMode::PingPong: {
      // One round trip lasts 2d: with d = 2, time 3 gives m = 3 and plays at 4 - 3 = 1, on the way
      // back.
      double m = std::fmod(run_.time, 2.0 * d);
      t = static_cast<float>(m <= d ? m : 2.0 * d - m);
      break;
    }
  }
  apply(ci, t);
}

// ---------------------------------------------------------------------------------------
// Alpha multipliers
float own_alpha(const Object* o) {
  float a = 1;
  for (const auto& c : o->components()) {
    if (!c) continue;
    if (auto* g = dynamic_cast<const AlphaGroup*>(c.get())) {
      // A disabled group is left out of the product, while an Animation's own alpha counts even
      // when it is stopped.
      if (g->enabled()) a *= g->alpha;
    } else if (auto* an = dynamic_cast<const Animation*>(c.get())) {
      a *= an->self_alpha();
    }
  }
  return a;
}

float inherited_alpha(const Object* o) {
  float a = 1;
  // Two nested objects at 0.5 each give 0.25; a null object gives 1.
  for (; o; o = o->parent()) a *= own_alpha(o);
  return a;
}

// ---------------------------------------------------------------------------------------
// Animator
void Animator::set_bool(std::string_view name, bool v) {
  auto it = bools_.find(std::string(name));
  // A flag never set counts as false, so a first false starts nothing, and repeating a value does
  // not restart its clip.
  bool changed = it == bools_.end() ? v : it->second != v;
  bools_[std::string(name)] = v;
  if (!changed) return;
  for (const Transition& t : transitions)
    if (t.flag == name && t.value == v)
      if (Animation* a = get_component<Animation>()) a->play(t.clip);
}

bool Animator::get_bool(std::string_view name) const {
  auto it = bools_.find(std::string(name));
  return it != bools_.end() && it->second;
}

void Animator::set_float(std::string_view name, float v) { floats_[std::string(name)] = v; }

float Animator::get_float(std::string_view name) const {
  auto it = floats_.find(std::string(name));
  return it != floats_.end() ? it->second : 0.0f;
}

}  // namespace eng
