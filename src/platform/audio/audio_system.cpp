// The software mixer and its outputs. Mixing runs on the main thread at the start of each
// frame and hands the result to SDL's audio queue, so the device thread never touches a
// source and nothing here needs a lock.
#include "platform/audio/audio_system.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"

namespace engine {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * static_cast<int>(sizeof(float));
// Audio kept queued ahead of the speaker: enough to ride out an uneven frame, little enough
// that a click is heard with the tap.
constexpr int kTargetQueuedFrames = 2048;
constexpr int kLowQueuedFrames = 256;
constexpr int kHighQueuedFrames = kTargetQueuedFrames + AudioSystem::kMaxMixFrames;

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioOutput output) : engine_(engine) {
  if (output == AudioOutput::Device) OpenDevice();
  if (hasDevice()) {
    buffer_.assign(static_cast<size_t>(kMaxMixFrames * kChannels), 0.0f);
    silence_.assign(static_cast<size_t>(kTargetQueuedFrames * kChannels), 0.0f);
  }
  engine_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
  engine_.RemoveSystem(this);
  if (device_) SDL_CloseAudioDevice(device_);
  if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warningf("No audio device ({}): sound is silent", SDL_GetError());
    return;
  }
  sdlAudioInit_ = true;
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Warningf("No audio device ({}): sound is silent", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Infof("Audio output: {} at {} Hz", driver ? driver : "unknown", kOutputRate);
  SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::PollInput() { Advance(engine_.unscaledDeltaTime()); }

void AudioSystem::Advance(double seconds) {
  if (!(seconds > 0)) return;
  const double exact = seconds * kOutputRate + carry_;
  const double whole = std::floor(exact);
  carry_ = exact - whole;
  double frames = whole;
  if (frames > kMaxMixFrames) {
    // Frames past the mix window still move the sources, in chunks that fit an int.
    double skip = frames - kMaxMixFrames;
    while (skip > 0) {
      const int chunk = static_cast<int>(std::min(skip, 1.0e6));
      Mix(nullptr, chunk);
      skip -= chunk;
    }
    frames = kMaxMixFrames;
  }
  const int n = static_cast<int>(frames);
  if (n <= 0) return;
  if (!hasDevice()) {
    Mix(nullptr, n);
    return;
  }
  Mix(buffer_.data(), n);
  Submit(n);
}

void AudioSystem::Mix(float* out, int frames) {
  if (frames <= 0) return;
  if (out) std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  const auto& sources = AudioSource::All();
  for (size_t i = 0; i < sources.size(); ++i) sources[i]->MixInto(out, frames, kOutputRate);
  if (out)
    for (size_t i = 0, n = static_cast<size_t>(frames) * kChannels; i < n; ++i)
      out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::Submit(int frames) {
  int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
  if (queued + frames > kHighQueuedFrames) {
    // The queue ran ahead (the frame loop outpaced the speaker): start again near the target.
    SDL_ClearQueuedAudio(device_);
    queued = 0;
  }
  if (queued < kLowQueuedFrames) {
    const int pad = kTargetQueuedFrames - frames - queued;
    if (pad > 0)
      SDL_QueueAudio(device_, silence_.data(), static_cast<Uint32>(pad * kBytesPerFrame));
  }
  if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * kBytesPerFrame)) != 0 &&
      !queueErrorLogged_) {
    queueErrorLogged_ = true;
    Log::Warningf("Audio queue refused a mix: {}", SDL_GetError());
  }
}

}  // namespace engine
