// Sound clips (PCM in memory) and the registry of the clips the game uses.
//
// Every clip is synthesised at start-up (engine/audio/synth.h); no sound files exist.
// Names in the registry (clips().get(name)):
//   pop, burst          balloon pop (small) and burst (the balloon is lost)
//   knock, knock_soft   wall knocks
//   click, click_select button clicks: page/plain click and selection click
//   chime, unlock, star reward chime, unlock notice, star shown
//   checkpoint          level checkpoint
//   coin                coin collected
//   whoosh, wind, kick  short whoosh, longer wind gust, kick of the balloon
//   lightning           lightning crack with rumble
//   needle              needle-gun launch
//   bird                bird hit
//   tool_add, tool_set, tool_delete   placement editor
//   win, lose           fanfare for a win, sad jingle for a loss
//   menu_tune_a, menu_tune_b          looping menu music (two variants, seamless loops)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sample_rate = 44100;
  int channels = 1;
  std::vector<float> samples;  ///< interleaved, −1..1

  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  /// Length in seconds.
  float duration() const {
    return sample_rate > 0 ? static_cast<float>(frames()) / sample_rate : 0;
  }
  /// Largest absolute sample.
  float peak() const;
  /// Root mean square of the samples.
  float rms() const;

  /// From 16-bit signed PCM (interleaved).
  static std::shared_ptr<AudioClip> from_pcm16(std::string name, const int16_t* pcm, size_t count,
                                               int sample_rate, int channels);
  static std::shared_ptr<AudioClip> from_float(std::string name, std::vector<float> samples,
                                               int sample_rate, int channels = 1);

  // Converted copy for the audio device, made when first played (engine/audio/audio_source.cpp).
  mutable void* device_chunk = nullptr;
  mutable std::vector<uint8_t> device_data;
};
using ClipRef = std::shared_ptr<const AudioClip>;

class ClipLibrary {
 public:
  /// The clip of that name, or null. The first call synthesises the game's clips.
  ClipRef get(std::string_view name);
  /// Adds or replaces a clip under its name.
  void add(ClipRef clip);
  std::vector<std::string> names();
  /// Synthesises the game's clips now if not done yet (start-up calls this).
  void ensure_loaded();

 private:
  std::unordered_map<std::string, ClipRef> clips_;
  bool loaded_ = false;
};

/// The process's clip registry.
ClipLibrary& clips();

}  // namespace eng
