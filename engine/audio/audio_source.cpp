/*
 * Converts clips into mixer chunks, plays them on SDL_mixer channels and keeps the clock of each
 * source. A source's play goes through audio().play(), which opens the device if need be, converts
 * the clip on its first play and returns a channel. Channels are reused by later sounds, so a
 * source stores the channel with its generation and asks owns() before touching it. A clip the
 * worker has yet to make is parked in the source, and late_update() starts it once its samples
 * exist.
 */
#include "engine/audio/audio_source.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"

namespace eng {

// ---------------------------------------------------------------------------------------
// Clips
AudioClip::~AudioClip() {
  // Mix_QuickLoad_RAW leaves the sample bytes with device_data, so this frees only the chunk
  // itself. It must come before the members are destroyed, because Mix_FreeChunk also halts
  // channels still reading those bytes.
  if (device_chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(device_chunk));
}

// ---------------------------------------------------------------------------------------
// Device
AudioDevice& audio() {
  static AudioDevice d;
  return d;
}

bool AudioDevice::open() {
  if (tried_) return open_;
  // Set before anything can fail, so a failed attempt is remembered and later plays return at once
  // instead of retrying and printing again. close() resets it.
  tried_ = true;
  if (disabled_) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: no sound device (%s); running silent\n", SDL_GetError());
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The page mixes on its main thread between frames: a longer buffer outlasts a slow frame.
  const int chunk = 2048;
#else
  const int chunk = 1024;
#endif
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, chunk) != 0) {
    std::fprintf(stderr, "audio: no sound device (%s); running silent\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device may differ from what was asked for; prepare() converts to the values read here.
  Mix_QuerySpec(&freq_, &format_, &channels_);
  allocated_ = Mix_AllocateChannels(32);
  gens_.assign(allocated_, 0);
  open_ = true;
  // Sound will be heard: make the clips ahead of their first use, off the frame's thread.
  clips().prepare_in_background();
  return true;
}

void AudioDevice::close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  tried_ = false;
}

bool AudioDevice::prepare(const AudioClip& clip) {
  if (clip.device_chunk) return true;
  const std::vector<float>& samples = clip.samples();
  if (samples.empty() || clip.channels <= 0) return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels), clip.sample_rate,
                        format_, static_cast<Uint8>(channels_), freq_) < 0)
    return false;
  size_t bytes = samples.size() * sizeof(float);
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place and may need more room midway than the input takes, hence the factor
  // len_mult. The buffer is cut to its final length afterwards.
  clip.device_data.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
  std::memcpy(clip.device_data.data(), samples.data(), bytes);
  cvt.buf = clip.device_data.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  Uint32 len = cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : static_cast<Uint32>(bytes);
  clip.device_data.resize(len);
  // The chunk points into device_data, so the vector must not be resized or reassigned from here
  // on.
  clip.device_chunk = Mix_QuickLoad_RAW(clip.device_data.data(), len);
  return clip.device_chunk != nullptr;
}

int AudioDevice::play(const AudioClip& clip, bool loop, float volume) {
  if (!open() || !prepare(clip)) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(clip.device_chunk);
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // All channels are busy: grow by 16 at a time, from 32 up to 128, and try once more. Beyond that
  // the sound is dropped with -1.
  if (ch < 0 && allocated_ < 128) {
    allocated_ = Mix_AllocateChannels(allocated_ + 16);
    gens_.resize(allocated_, 0);
    ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (ch < 0) return -1;
  // Marks a new use of the channel. If a source holds channel 3 with generation 5 and another
  // sound takes the channel, the count becomes 6 and the first source no longer owns it.
  gens_[ch]++;
  set_volume(ch, volume);
  return ch;
}

void AudioDevice::set_volume(int ch, float v) {
  if (!open_ || ch < 0) return;
  Mix_Volume(ch, static_cast<int>(std::lround(clampf(v * master_volume, 0, 1) * MIX_MAX_VOLUME)));
}

void AudioDevice::stop(int ch) {
  if (open_ && ch >= 0) Mix_HaltChannel(ch);
}

void AudioDevice::pause(int ch, bool paused) {
  if (!open_ || ch < 0) return;
  if (paused)
    Mix_Pause(ch);
  else
    Mix_Resume(ch);
}

// Mix_Playing also counts paused channels, so a paused sound stays owned and can be resumed.
bool AudioDevice::owns(int ch, uint32_t gen) const {
  return open_ && ch >= 0 && ch < static_cast<int>(gens_.size()) && gens_[ch] == gen &&
         Mix_Playing(ch);
}

uint32_t AudioDevice::generation(int ch) const {
  return ch >= 0 && ch < static_cast<int>(gens_.size()) ? gens_[ch] : 0;
}

// ---------------------------------------------------------------------------------------
// Sources
float AudioSource::effective_volume() const { return mute ? 0.0f : clampf(volume, 0, 1); }

void AudioSource::play() {
  if (audio().owns(run_.channel, run_.gen)) audio().stop(run_.channel);
  run_.channel = -1;
  run_.playing = false;
  if (!clip || clip->frames() == 0) return;
  // Kept apart from `clip`, so assigning another clip during playback changes neither the timing
  // nor the lifetime of this one.
  run_.playing_clip = clip;
  run_.playing = true;
  run_.started = engine().time.unscaled_time;
  run_.applied_volume = effective_volume();
  if (waits_for(clip)) {
    run_.pending = true;  // late_update starts it once the worker has made it
    return;
  }
  run_.pending = false;
  run_.channel = audio().play(*clip, loop, run_.applied_volume);
  run_.gen = audio().generation(run_.channel);
}

bool AudioSource::waits_for(const ClipRef& c) {
  // Only a clip that will really be heard is worth waiting for; the frame never computes it.
  if (c->ready() || !audio().open() || !clips().preparing()) return false;
  clips().want(c);
  return true;
}

void AudioSource::stop() {
  if (audio().owns(run_.channel, run_.gen)) audio().stop(run_.channel);
  for (const Shot& s : run_.shots)
    if (audio().owns(s.channel, s.gen)) audio().stop(s.channel);
  run_.shots.clear();
  run_.waiting_shots.clear();
  run_.channel = -1;
  run_.playing = false;
  run_.pending = false;
}

bool AudioSource::is_playing() const {
  if (!run_.playing || !run_.playing_clip) return false;
  if (loop) return true;
  return engine().time.unscaled_time - run_.started < run_.playing_clip->duration();
}

float AudioSource::time() const {
  if (!is_playing()) return 0;
  double t = engine().time.unscaled_time - run_.started;
  double d = run_.playing_clip->duration();
  // A looping 8 s tune started 19 s ago gives 3.
  return static_cast<float>(d > 0 ? std::fmod(t, d) : 0);
}

void AudioSource::play_one_shot(const ClipRef& c, float volume_scale) {
  if (!c || c->frames() == 0) return;
  if (waits_for(c)) {
    run_.waiting_shots.push_back({c, volume_scale});
    return;
  }
  int ch = audio().play(*c, false, effective_volume() * volume_scale);
  if (ch < 0) return;
  // Drops shots that have ended, so the list doesn't grow with every sound played.
  run_.shots.erase(std::remove_if(run_.shots.begin(), run_.shots.end(),
                                  [](const Shot& s) { return !audio().owns(s.channel, s.gen); }),
                   run_.shots.end());
  run_.shots.push_back({ch, audio().generation(ch)});
}

void AudioSource::on_enable() {
  if (play_on_awake) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

void AudioSource::late_update(float) {
  // Runs before the pending check, so a one-time clip whose duration passed while it was still
  // being made is not started late.
  if (run_.playing && !is_playing()) {
    run_.playing = false;
    run_.pending = false;
  }
  if (run_.pending && run_.playing_clip->ready()) {
    run_.pending = false;
    run_.channel = audio().play(*run_.playing_clip, loop, run_.applied_volume);
    run_.gen = audio().generation(run_.channel);
  }
  for (size_t i = 0; i < run_.waiting_shots.size();) {
    if (run_.waiting_shots[i].clip->ready()) {
      // Copied out first, because erase destroys the entry. The clip is ready, so play_one_shot()
      // won't queue it again; `i` stays put as the next entry moves into its place.
      WaitingShot w = run_.waiting_shots[i];
      run_.waiting_shots.erase(run_.waiting_shots.begin() + static_cast<long>(i));
      play_one_shot(w.clip, w.volume_scale);
    } else {
      ++i;
    }
  }
  // Also catches a volume change made while the clip was pending, as it was started above with the
  // volume taken in play().
  float v = effective_volume();
  if (v != run_.applied_volume && audio().owns(run_.channel, run_.gen)) {
    audio().set_volume(run_.channel, v);
    run_.applied_volume = v;
  }
}

void AudioSource::on_application_pause(bool paused) {
  if (audio().owns(run_.channel, run_.gen)) audio().pause(run_.channel, paused);
}

}  // namespace eng
