// Sound clips (PCM in memory) and the registry of the clips the game uses.
//
// Every clip is synthesised (engine/audio/synth.h) from a recipe the game hands the
// synthesiser at start-up, when first needed; no sound files exist.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sample_rate = 44100;
  int channels = 1;

  AudioClip() = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  /// Interleaved samples, −1..1. A clip made from a recipe computes them on this first call
  /// (on whichever thread asks first; other callers wait for that one).
  const std::vector<float>& samples() const;
  /// Computes the samples now if not done yet.
  void make_samples() const { samples(); }
  /// True once the samples exist (never blocks).
  bool ready() const { return ready_.load(std::memory_order_acquire); }

  /// Known without computing the samples.
  size_t frames() const { return frames_; }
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
  /// A clip of `frames` frames whose samples `make` computes when first needed; `make` must
  /// return frames × channels samples.
  static std::shared_ptr<AudioClip> from_recipe(std::string name, size_t frames, int sample_rate,
                                                int channels,
                                                std::function<std::vector<float>()> make);

  // Converted copy for the audio device, made when first played (engine/audio/audio_source.cpp).
  mutable void* device_chunk = nullptr;
  mutable std::vector<uint8_t> device_data;

 private:
  size_t frames_ = 0;
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> recipe_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> ready_{false};
};
using ClipRef = std::shared_ptr<const AudioClip>;

/// The game's clips by name. Clips are registered without their samples: each is computed
/// the first time it is heard (or asked for), or ahead of that by a background worker once
/// the sound device is open, so nothing is synthesised before the first frame and silent
/// (headless) runs synthesise nothing.
class ClipLibrary {
 public:
  ClipLibrary() = default;
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  /// The clip of that name, or null. Its samples may not be made yet.
  ClipRef get(std::string_view name);
  /// Adds or replaces a clip under its name.
  void add(ClipRef clip);
  std::vector<std::string> names();
  /// Registers the synthesiser's clips (cheap: no samples) not registered yet.
  void ensure_loaded();
  /// Starts making every registered clip's samples on a worker thread, clips asked for by
  /// want() first. Does nothing where threads are unavailable (clips are then made when
  /// first played) or when already started. Returns at once.
  void prepare_in_background();
  /// Moves the clip to the front of the worker's queue (a source waits to play it).
  void want(const ClipRef& clip);
  /// True while the worker may still make clips (a source may wait for it).
  bool preparing() const { return worker_started_ && !worker_done_.load(); }
  /// Stops the worker after the clip it is making and waits for it.
  void stop_background();
  /// Forgets every clip (they are registered again, without samples, on the next get).
  void clear();

 private:
  void work();
  std::unordered_map<std::string, ClipRef> clips_;
  int loaded_version_ = -1;  // the synthesiser's recipes registered (synth::recipes_version)
  std::mutex queue_mutex_;
  std::vector<ClipRef> queue_;  // the worker takes from the back
  std::thread worker_;
  bool worker_started_ = false;
  std::atomic<bool> worker_done_{false};
  std::atomic<bool> stop_{false};
};

/// The process's clip registry.
ClipLibrary& clips();

}  // namespace eng
