// Sound output: the software mixer that sums every playing source into stereo, and the
// device it feeds (SDL) or, without one, the headless output that only advances positions.
// Both outputs move the sources by the same arithmetic, so positions never depend on whether
// a device is open.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.hpp"

namespace engine {

enum class AudioOutput {
  Device,    // SDL's audio device; silent (headless) with a log line when none can be opened
  Headless,  // no device at all: positions advance, nothing is heard
};

class AudioSystem final : public EngineSystem {
 public:
  static constexpr int kOutputRate = 44100;
  // Longest stretch mixed in one go; anything older is skipped, having already gone by.
  static constexpr int kMaxMixFrames = 4096;

  // Joins the engine's frame loop; leaves it when destroyed (destroy it before the engine).
  AudioSystem(Engine& engine, AudioOutput output);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool hasDevice() const { return device_ != 0; }

  // At the start of each frame: the sources move on by the frame's real (unscaled) time.
  void PollInput() override;

  // Moves every playing source on by `seconds` of real time and sends the mix to the device
  // when one is open. Fractions of an output frame carry over to the next call.
  void Advance(double seconds);

  // Mixes the next `frames` frames of every playing source into interleaved stereo `out`
  // (overwritten, limited to [-1, 1]) and advances the sources; out == nullptr advances only.
  static void Mix(float* out, int frames);

 private:
  void OpenDevice();
  void Submit(int frames);

  Engine& engine_;
  uint32_t device_ = 0;
  bool sdlAudioInit_ = false;
  bool queueErrorLogged_ = false;
  double carry_ = 0;
  std::vector<float> buffer_;
  std::vector<float> silence_;
};

}  // namespace engine
