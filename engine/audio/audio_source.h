// Sound sources and the audio device (SDL2_mixer).
//
// The device is opened on the first play; opening it starts making the clips in the
// background, and a play of a clip not made yet starts as soon as it is (a few frames). Without one
// (no sound card, or disabled) the game runs silent and says so once on stderr; sources still keep
// time, so is_playing() answers the same with or without sound. Playback runs in real time,
// unaffected by the game's speed factor.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"

namespace eng {

class AudioDevice {
 public:
  /// Opens the device once; false when running silent.
  bool open();
  bool is_open() const { return open_; }
  /// Keeps the device closed (headless runs); sources then play silently.
  void disable() { disabled_ = true; }
  void close();
  /// Master volume 0..1 applied to every channel.
  float master_volume = 1;

  // used by AudioSource
  int play(const AudioClip& clip, bool loop, float volume);
  void set_volume(int channel, float volume);
  void stop(int channel);
  void pause(int channel, bool paused);
  bool owns(int channel, uint32_t gen) const;
  uint32_t generation(int channel) const;

 private:
  bool prepare(const AudioClip& clip);
  bool tried_ = false, open_ = false, disabled_ = false;
  int freq_ = 0, channels_ = 0;
  uint16_t format_ = 0;
  int allocated_ = 0;
  std::vector<uint32_t> gens_;
};

AudioDevice& audio();

/// Plays a clip on its object. Music is a looping source.
class AudioSource : public Behaviour<AudioSource> {
 public:
  ClipRef clip;
  float volume = 1;  ///< 0..1; changes apply to a playing sound at once
  bool loop = false;
  bool play_on_awake = false;  ///< plays when switched on
  bool mute = false;

  /// Plays `clip` from its start (restarting it if it plays).
  void play();
  void stop();
  bool is_playing() const;
  /// Plays another clip over whatever plays, at volume × scale; is_playing() ignores it.
  void play_one_shot(const ClipRef& c, float volume_scale = 1);
  /// Seconds into the clip (looping wraps).
  float time() const;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  void late_update(float dt) override;
  void on_application_pause(bool paused) override;

 private:
  float effective_volume() const;
  /// True when `c` is still being made for a device that will play it (the play waits).
  static bool waits_for(const ClipRef& c);
  struct Shot {
    int channel;
    uint32_t gen;
  };
  struct WaitingShot {
    ClipRef clip;
    float volume_scale;
  };
  // Run-time state: a copy takes the settings above and starts silent.
  struct Run {
    int channel = -1;
    uint32_t gen = 0;
    double started = 0;
    bool playing = false;
    float applied_volume = -1;
    ClipRef playing_clip;
    std::vector<Shot> shots;
    bool pending = false;  // playing, but the clip is still being made
    std::vector<WaitingShot> waiting_shots;
  };
  FreshOnCopy<Run> run_;
};

}  // namespace eng
