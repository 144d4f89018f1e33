// Clips whose samples are made when first needed, and the registry with its background
// worker.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

// The browser build without threads makes clips on the main thread when first played.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define UPDRAFT_AUDIO_WORKER 0
#else
#define UPDRAFT_AUDIO_WORKER 1
#endif

namespace eng {

// ---------------------------------------------------------------------------------------
// Clips
const std::vector<float>& AudioClip::samples() const {
  // The acquire load in ready() pairs with the release store below, so a caller that sees true can
  // read samples_ without entering call_once.
  if (!ready()) {
    std::call_once(made_, [this] {
      if (recipe_) {
        samples_ = recipe_();
        // A recipe that breaks its promise of length must not make frames() lie.
        samples_.resize(frames_ * static_cast<size_t>(std::max(channels, 1)), 0.0f);
        // Frees whatever the recipe captured; call_once ensures it is not needed again.
        recipe_ = nullptr;
      }
      ready_.store(true, std::memory_order_release);
    });
  }
  return samples_;
}

float AudioClip::peak() const {
  float p = 0;
  for (float s : samples()) p = std::max(p, std::fabs(s));
  return p;
}

float AudioClip::rms() const {
  const std::vector<float>& s = samples();
  if (s.empty()) return 0;
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  // An empty clip has returned 0 above, so the division never sees a zero count.
  return static_cast<float>(std::sqrt(sum / s.size()));
}

std::shared_ptr<AudioClip> AudioClip::from_pcm16(std::string name, const int16_t* pcm, size_t count,
                                                 int rate, int channels) {
  std::vector<float> f(count);
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < count; ++i) f[i] = pcm[i] / 32768.0f;
  return from_float(std::move(name), std::move(f), rate, channels);
}

std::shared_ptr<AudioClip> AudioClip::from_float(std::string name, std::vector<float> samples,
                                                 int rate, int channels) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sample_rate = rate;
  c->channels = channels;
  // Integer division drops an incomplete last frame: 5 samples in stereo count as 2 frames. A
  // channel count of 0 or less gives 0 frames.
  c->frames_ = channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  c->samples_ = std::move(samples);
  // Ready from the start, so samples() never reaches call_once for such a clip.
  c->ready_.store(true, std::memory_order_release);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::from_recipe(std::string name, size_t frames, int rate,
                                                  int channels,
                                                  std::function<std::vector<float>()> make) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sample_rate = rate;
  c->channels = channels;
  c->frames_ = channels > 0 ? frames : 0;
  c->recipe_ = std::move(make);
  return c;
}

// ---------------------------------------------------------------------------------------
// Registry
ClipLibrary& clips() {
  static ClipLibrary lib;
  return lib;
}

// The worker must be joined before the members it uses go away; destroying a joinable std::thread
// would end the process.
ClipLibrary::~ClipLibrary() { stop_background(); }

void ClipLibrary::ensure_loaded() {
  if (loaded_version_ == synth::recipes_version()) return;
  loaded_version_ = synth::recipes_version();
  // Names already present are kept, so a clip put in by add() is not overwritten when the recipes
  // change.
  for (std::string_view n : synth::names())
    if (!clips_.count(std::string(n))) clips_[std::string(n)] = synth::make_lazy(n);
}

ClipRef ClipLibrary::get(std::string_view name) {
  ensure_loaded();
  auto it = clips_.find(std::string(name));
  return it != clips_.end() ? it->second : nullptr;
}

void ClipLibrary::add(ClipRef clip) {
  if (clip) clips_[clip->name] = std::move(clip);
}

std::vector<std::string> ClipLibrary::names() {
  ensure_loaded();
  std::vector<std::string> out;
  for (const auto& kv : clips_) out.push_back(kv.first);
  std::sort(out.begin(), out.end());
  return out;
}

void ClipLibrary::prepare_in_background() {
  if (worker_started_) return;
  ensure_loaded();
#if UPDRAFT_AUDIO_WORKER
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    // Registry order, taken from the back: short effects first, the long tunes last.
    queue_.clear();
    // Pushed in reverse because the worker pops from the back: names A, B, C are queued as C, B, A
    // and A is made first. get() does not take queue_mutex_, so calling it under the lock cannot
    // deadlock.
    for (auto it = synth::names().rbegin(); it != synth::names().rend(); ++it)
      if (ClipRef c = get(*it)) queue_.push_back(c);
    // Clips known only through add() go to the front of the queue, so they are made last.
    for (const auto& kv : clips_)
      if (!kv.second->ready() && std::find(queue_.begin(), queue_.end(), kv.second) == queue_.end())
        queue_.insert(queue_.begin(), kv.second);
  }
  worker_started_ = true;
  // Both flags are reset before the thread starts; a stop_ left over from stop_background() would
  // make work() leave at once.
  worker_done_ = false;
  stop_ = false;
  worker_ = std::thread([this] { work(); });
#endif
}

void ClipLibrary::want(const ClipRef& clip) {
  if (!clip || clip->ready()) return;
  std::lock_guard<std::mutex> lock(queue_mutex_);
  auto it = std::find(queue_.begin(), queue_.end(), clip);
  if (it != queue_.end()) queue_.erase(it);
  queue_.push_back(clip);
}

// Touches only the queue and the flags, never clips_, which has no lock.
void ClipLibrary::work() {
  for (;;) {
    ClipRef next;
    {
      std::lock_guard<std::mutex> lock(queue_mutex_);
      if (stop_ || queue_.empty()) break;
      next = std::move(queue_.back());
      queue_.pop_back();
    }
    // Made outside the lock, so want() can reorder the queue during a long synthesis. If another
    // thread asks for the same clip, call_once makes one wait for the other.
    next->make_samples();
  }
  worker_done_ = true;
}

void ClipLibrary::stop_background() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  worker_started_ = false;
  worker_done_ = false;
  std::lock_guard<std::mutex> lock(queue_mutex_);
  // Cleared after the join, when the worker can no longer take from it.
  queue_.clear();
}

void ClipLibrary::clear() {
  stop_background();
  clips_.clear();
  // Makes the version differ, so the next ensure_loaded() registers the recipes again.
  loaded_version_ = -1;
}

}  // namespace eng
