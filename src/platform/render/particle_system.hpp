// A simple particle system: bursts and streams of camera-facing dots (dust behind a
// harvester, sparkles on a pick-up, confetti on a win). It simulates in the frame loop on game
// time, so headless runs count the same particles a window would show.
//
// Particles start at the object's position inside a cone around its forward axis (+Z), move in
// world space, fall with gravity, fade and shrink towards the end of their life.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/instance_list.hpp"

namespace engine {

struct Sprite;

enum class ParticleBlend { Alpha, Additive };

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  Color color = Colors::white;
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // --- main module
  float duration = 1.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float startSize = 0.25f;
  Color startColor = Colors::white;
  // When set, each particle picks a random mix of startColor and this one (confetti).
  std::optional<Color> startColor2;
  // 0: every particle alike; 1: lifetime, speed and size each vary up to +-50%.
  float randomness = 0.3f;
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  int maxParticles = 1000;
  // --- emission
  // Both are thinned by the quality level's particle density (Emit(n) is not).
  float rateOverTime = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // emitted at once at the start of every cycle
  // --- shape: a cone around +Z with this half angle; radius spreads the starting points.
  float shapeAngle = 25.0f;
  float shapeRadius = 0.0f;
  // --- look
  float endSizeScale = 1.0f;  // size at the end of life relative to the start
  bool fadeOut = true;        // alpha falls to 0 over the last part of the life
  ParticleBlend blend = ParticleBlend::Alpha;
  // nullptr draws a soft round dot.
  const Sprite* sprite = nullptr;

  void Play();
  // Stops emitting; the particles alive finish their lives unless clear is set.
  void Stop(bool clear = false);
  // Emits n particles now, playing or not.
  void Emit(int n);
  void Clear();
  // Advances the simulation; Update calls it with the frame's game time.
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return cycleTime_; }
  // Seeds this system's own generator; particles never draw from the game's random stream.
  void SetSeed(uint64_t seed) { rng_ = seed ? seed : 1; }

  void Awake() override;
  void Update() override;

 private:
  template <typename, int>
  friend class detail::InstanceList;
  static float Density();
  int BurstSize() const;
  float Rand01();
  float Vary(float v);
  void Spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  uint64_t rng_;
  size_t instanceSlot_ = 0;
};

namespace detail {
const std::vector<ParticleSystem*>& AllParticleSystems();
}  // namespace detail

}  // namespace engine
