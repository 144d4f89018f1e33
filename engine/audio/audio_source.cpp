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
  if (device_chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(device_chunk));
}

float AudioClip::peak() const {
  float p = 0;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

float AudioClip::rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / samples.size()));
}

std::shared_ptr<AudioClip> AudioClip::from_pcm16(std::string name, const int16_t* pcm, size_t count,
                                                 int rate, int channels) {
  std::vector<float> f(count);
  for (size_t i = 0; i < count; ++i) f[i] = pcm[i] / 32768.0f;
  return from_float(std::move(name), std::move(f), rate, channels);
}

std::shared_ptr<AudioClip> AudioClip::from_float(std::string name, std::vector<float> samples,
                                                 int rate, int channels) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples = std::move(samples);
  c->sample_rate = rate;
  c->channels = channels;
  return c;
}

// ---------------------------------------------------------------------------------------
// Device
AudioDevice& audio() {
  static AudioDevice d;
  return d;
}

bool AudioDevice::open() {
  if (tried_) return open_;
  tried_ = true;
  if (disabled_) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: no sound device (%s); running silent\n", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "audio: no sound device (%s); running silent\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_QuerySpec(&freq_, &format_, &channels_);
  allocated_ = Mix_AllocateChannels(32);
  gens_.assign(allocated_, 0);
  open_ = true;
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
  if (clip.samples.empty() || clip.channels <= 0) return false;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels), clip.sample_rate,
                        format_, static_cast<Uint8>(channels_), freq_) < 0)
    return false;
  size_t bytes = clip.samples.size() * sizeof(float);
  cvt.len = static_cast<int>(bytes);
  clip.device_data.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
  std::memcpy(clip.device_data.data(), clip.samples.data(), bytes);
  cvt.buf = clip.device_data.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  Uint32 len = cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : static_cast<Uint32>(bytes);
  clip.device_data.resize(len);
  clip.device_chunk = Mix_QuickLoad_RAW(clip.device_data.data(), len);
  return clip.device_chunk != nullptr;
}

int AudioDevice::play(const AudioClip& clip, bool loop, float volume) {
  if (!open() || !prepare(clip)) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(clip.device_chunk);
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 && allocated_ < 128) {
    allocated_ = Mix_AllocateChannels(allocated_ + 16);
    gens_.resize(allocated_, 0);
    ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (ch < 0) return -1;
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
  run_.playing_clip = clip;
  run_.playing = true;
  run_.started = engine().time.unscaled_time;
  run_.applied_volume = effective_volume();
  run_.channel = audio().play(*clip, loop, run_.applied_volume);
  run_.gen = audio().generation(run_.channel);
}

void AudioSource::stop() {
  if (audio().owns(run_.channel, run_.gen)) audio().stop(run_.channel);
  for (const Shot& s : run_.shots)
    if (audio().owns(s.channel, s.gen)) audio().stop(s.channel);
  run_.shots.clear();
  run_.channel = -1;
  run_.playing = false;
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
  return static_cast<float>(d > 0 ? std::fmod(t, d) : 0);
}

void AudioSource::play_one_shot(const ClipRef& c, float volume_scale) {
  if (!c || c->frames() == 0) return;
  int ch = audio().play(*c, false, effective_volume() * volume_scale);
  if (ch < 0) return;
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
  if (run_.playing && !is_playing()) run_.playing = false;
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
