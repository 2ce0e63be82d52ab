// Particle emission and simulation.
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/application.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace engine {
namespace {

using Systems = detail::InstanceList<ParticleSystem>;
constexpr float kGravity = 9.81f;
// The fraction of a particle's life over which it fades out.
constexpr float kFadeFraction = 0.35f;

// Gives each system a different seed, fixed by the order of construction, so runs that create
// systems in the same order repeat.
uint64_t NextSeed() {
  static uint64_t counter = 0x9e3779b97f4a7c15ull;
  counter += 0x9e3779b97f4a7c15ull;
  return counter;
}

}  // namespace

ParticleSystem::ParticleSystem() : rng_(NextSeed()) { Systems::Add(this); }
ParticleSystem::~ParticleSystem() { Systems::Remove(this); }

float ParticleSystem::Rand01() {
  // xorshift64*: cheap, and private to this system.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
  // Keeps the top 24 bits, which a float holds exactly, so the result is in [0, 1) and never
  // rounds up to 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

float ParticleSystem::Vary(float v) {
  // With randomness 0.3, k is 0.15, so a value of 2 lands between 1.7 and 2.3.
  const float k = std::clamp(randomness, 0.0f, 1.0f) * 0.5f;
  return v * (1.0f + k * (Rand01() * 2.0f - 1.0f));
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Lower quality levels thin out the particles a system emits by itself; Emit(n) stays exact.
float ParticleSystem::Density() {
  return std::clamp(QualitySettings::current().particleDensity, 0.0f, 1.0f);
}

int ParticleSystem::BurstSize() const {
  if (burstCount <= 0) return 0;
  const float d = Density();
  // A thinned burst keeps at least one particle unless density is 0: 10 at 0.25 rounds to 3, and 1
  // at 0.25 stays 1.
  return d <= 0 ? 0
                : std::max(1, static_cast<int>(std::lround(static_cast<float>(burstCount) * d)));
}

void ParticleSystem::Play() {
  // Does nothing while emission runs, but restarts a system whose last particles are still fading.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(BurstSize());
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int n) {
  // Particles beyond maxParticles are dropped, not owed to a later frame.
  for (int k = 0; k < n && static_cast<int>(particles_.size()) < maxParticles; ++k) Spawn();
}

void ParticleSystem::Spawn() {
  const Transform& t = transform();
  const Quat q = t.rotation();
  // A direction inside the cone around +Z, spread evenly over the cap.
  const float half = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  const float cosMin = std::cos(half);
  // Drawing the cosine evenly, not the angle, avoids crowding around the axis.
  const float cz = 1.0f - Rand01() * (1.0f - cosMin);
  const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
  const float phi = Rand01() * 6.2831853f;
  const Vec3 dir(sz * std::cos(phi), sz * std::sin(phi), cz);
  Vec3 offset(0);
  if (shapeRadius > 0) {
    // The square root spreads points evenly over the disc; without it they would bunch at the
    // centre.
    const float r = shapeRadius * std::sqrt(Rand01());
    const float a = Rand01() * 6.2831853f;
    offset = Vec3(r * std::cos(a), r * std::sin(a), 0);
  }
  Particle p;
  p.position = t.position() + q * offset;
  p.velocity = q * dir * Vary(startSpeed);
  p.color = startColor2 ? Color::Lerp(startColor, *startColor2, Rand01()) : startColor;
  p.size = std::max(0.0f, Vary(startSize));
  p.lifetime = std::max(0.01f, Vary(startLifetime));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 g(0, -kGravity * gravityModifier, 0);
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    // Survivors are moved down over the dead in the same array, keeping their order.
    particles_[out++] = p;
  }
  particles_.resize(out);

  // The lower limit keeps every step above zero, so the loop below ends even with a duration of 0.
  const float cycle = std::max(duration, 1e-3f);
  const float density = Density();
  float remaining = dt;
  while (emitting_ && remaining > 0) {
    // Steps stop at cycle ends so that a long frame misses no burst: from 0 with duration 1, a dt
    // of 2.5 runs 1, 1 and 0.5.
    const float step = std::min(remaining, cycle - cycleTime_);
    // Fractions carry over: at rate 10 and full density, steps of 0.04 build up 0.4, 0.8, 1.2,
    // then emit one and keep 0.2.
    emitDebt_ += std::max(0.0f, rateOverTime) * density * step;
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ += step;
    remaining -= step;
    if (cycleTime_ >= cycle) {
      if (looping) {
        cycleTime_ = 0;
        Emit(BurstSize());
      } else {
        emitting_ = false;
      }
    }
  }
  // The system counts as playing until its last particle dies.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

namespace detail {
const std::vector<ParticleSystem*>& AllParticleSystems() { return Systems::All(); }
}  // namespace detail

}  // namespace engine
