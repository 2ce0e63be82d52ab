// The synthesiser behind the game's sounds.
#include "audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GameSounds::Synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kRate;

// sin(2π·turns) for any turns, to about 1e-7: the sounds are made at start-up, where the
// library sine was most of the time.
double SinTurns(double turns) {
  double t = turns - std::floor(turns + 0.5);  // [-0.5, 0.5)
  // Folds the outer quarters back, since half a turn minus t has the same sine as t: 0.4 turns
  // becomes 0.1. The series below then never sees more than a quarter turn.
  if (t > 0.25)
    t = 0.5 - t;
  else if (t < -0.25)
    t = -0.5 - t;
  const double x = kTwoPi * t, x2 = x * x;
  // The odd Taylor terms up to x^11, nested. At a quarter turn the first term left out is about
  // 6e-8, so the accuracy rests on the fold above.
  return x * (1.0 + x2 * (-1.0 / 6 +
                          x2 * (1.0 / 120 + x2 * (-1.0 / 5040 +
                                                  x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
}

// Smooths the corner of a stepped wave so the bright waves do not alias into hiss.
double PolyBlep(double t, double dt) {
  // Only the samples within one step dt of the wrap are corrected: the value climbs from 0 to 1
  // just before it, then from -1 back to 0 just after it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The phase must already lie in 0..1: only the sine wraps it for itself. dt is the phase step per
// sample, which sets how wide the corrected corners are.
double Oscillator(Wave wave, double phase, double dt) {
  switch (wave) {
    case Wave::Sine:
      return SinTurns(phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      v += PolyBlep(phase, dt);
      // The falling edge sits at half a turn, so the phase is shifted by half to bring that edge
      // to the wrap PolyBlep works on.
      v -= PolyBlep(phase < 0.5 ? phase + 0.5 : phase - 0.5, dt);
      return v * 0.6;
    }
    case Wave::Saw:
      return (2.0 * phase - 1.0 - PolyBlep(phase, dt)) * 0.6;
  }
  return 0.0;
}

// The release starts from the level reached at the note's end, not from the sustain. A 0.05 s note
// with a 0.1 s attack fades from 0.5, without a jump. A zero attack, decay or release is passed
// over by its comparison before anything is divided by it.
double EnvelopeAt(const Envelope& e, double t, double duration) {
  auto held = [&](double x) {
    if (x < e.attack) return x / e.attack;
    const double d = x - e.attack;
    if (d < e.decay) return 1.0 - (1.0 - e.sustain) * (d / e.decay);
    return e.sustain;
  };
  if (t < duration) return held(t);
  const double r = t - duration;
  if (r >= e.release) return 0.0;
  return held(duration) * (1.0 - r / e.release);
}

// Coefficient of a one-pole low-pass at the given cutoff.
double LowPassCoefficient(double hz) { return 1.0 - std::exp(-kTwoPi * hz * kDt); }

}  // namespace

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The buffer keeps at least one sample, which the wrapping in Add needs in order to end. A zero
// seed is replaced because xorshift would stay at zero from there on.
Track::Track(double seconds, bool loops, uint32_t seed)
    : samples_(static_cast<size_t>(std::max(1.0, std::round(seconds * kRate))), 0.0f),
      loops_(loops),
      rng_(seed ? seed : 0x9e3779b9u) {}

// Sounds mix by addition, so they may overlap in any order. On a looping track of 100 samples,
// index 103 lands on 3; on a plain track it is dropped.
void Track::Add(int64_t index, float value) {
  const auto n = static_cast<int64_t>(samples_.size());
  if (loops_) {
    while (index >= n) index -= n;
    while (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  samples_[static_cast<size_t>(index)] += value;
}

// Plucks, snares, hats and whooshes all draw from this one state, so adding or moving one of them
// changes the noise of those that follow.
float Track::NextNoise() {
  // xorshift32: cheap, and the same on every machine.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_) / 2147483648.0f - 1.0f;
}

void Track::Note(double start, double duration, double hz, float amp, const Voice& v) {
  Sweep(start, duration, hz, hz, amp, v);
}

// The sound lasts `duration` plus the envelope's release. Both frequencies must be above zero,
// because the glide works on their ratio.
void Track::Sweep(double start, double duration, double fromHz, double toHz, float amp,
                  const Voice& v) {
  const double total = duration + v.env.release;
  const auto count = static_cast<int64_t>(total * kRate);
  const int64_t first = IndexOf(start);
  const double lp = v.cutoff > 0 ? LowPassCoefficient(v.cutoff) : 1.0;
  const double ratio = toHz / fromHz;
  const double detune = std::pow(2.0, v.detune / 1200.0);
  // The vibrato's sine turns as a rotating pair, one multiply per sample.
  const double vibCos = std::cos(kTwoPi * v.vibratoRate * kDt);
  const double vibSin = std::sin(kTwoPi * v.vibratoRate * kDt);
  double vibX = 1.0, vibY = 0.0;
  double phase = 0, phase2 = 0.25, filtered = 0;
  // The glide is exponential, so it runs as one product per sample up to its end.
  const bool glides = ratio != 1.0 && duration > 0;
  // From 200 to 800 Hz over one second the ratio is 4, and halfway the product has reached 2,
  // which gives 400 Hz.
  const double glideStep = glides ? std::pow(ratio, kDt / duration) : 1.0;
  const auto glideEnd = static_cast<int64_t>(std::ceil(duration * kRate));
  double glide = 1.0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = i * kDt;
    double hz = fromHz;
    if (glides) {
      hz *= i < glideEnd ? glide : ratio;
      glide *= glideStep;
    }
    if (v.vibratoDepth > 0) {
      // Both halves of the pair are computed from the old values, hence the temporary; writing
      // vibX first would spoil the rotation.
      const double x = vibX * vibCos - vibY * vibSin;
      vibY = vibY * vibCos + vibX * vibSin;
      vibX = x;
      if (t > v.vibratoDelay) {
        const double ramp = std::min(1.0, (t - v.vibratoDelay) / 0.3);
        hz *= 1.0 + v.vibratoDepth * ramp * vibY;
      }
    }
    const double dt = hz * kDt;
    double s = Oscillator(v.wave, phase, dt);
    if (v.detune != 0) s = 0.5 * (s + Oscillator(v.wave, phase2, dt * detune));
    phase += dt;
    phase -= std::floor(phase);
    phase2 += dt * detune;
    phase2 -= std::floor(phase2);
    filtered += (s - filtered) * lp;
    Add(first + i, static_cast<float>(filtered * EnvelopeAt(v.env, t, duration) * amp));
  }
}

void Track::Pluck(double start, double hz, float amp, double decay, double brightness) {
  // The pitch is rounded to a whole number of samples: 440 Hz gives a line of 100, which sounds at
  // 441 Hz.
  const int period = std::max(2, static_cast<int>(std::lround(kRate / hz)));
  std::vector<float> line(static_cast<size_t>(period));
  // A softened burst of noise: the darker it starts, the rounder the string.
  float prev = 0;
  for (float& x : line) {
    const float n = NextNoise();
    prev += (n - prev) * static_cast<float>(0.2 + 0.8 * brightness);
    x = prev;
  }
  // Loss per pass along the line so the string fades by about 60 dB over `decay`.
  const double passes = decay * hz;
  // At 440 Hz and 1.2 s there are 528 passes, so each keeps about 0.987 of the level.
  const float loss = static_cast<float>(std::pow(0.001, 1.0 / std::max(1.0, passes)));
  const auto count = static_cast<int64_t>(decay * kRate);
  const int64_t first = IndexOf(start);
  size_t pos = 0;
  for (int64_t i = 0; i < count; ++i) {
    const size_t next = (pos + 1) % line.size();
    const float out = line[pos];
    // Averaging neighbours wears the high partials down faster than the low ones, which is what
    // makes the noise settle into a string's tone.
    line[pos] = 0.5f * (line[pos] + line[next]) * loss;
    pos = next;
    // A short fade-in takes the edge off the noise burst.
    const float fade = i < 64 ? static_cast<float>(i) / 64.0f : 1.0f;
    Add(first + i, out * amp * fade);
  }
}

void Track::Bell(double start, double duration, double hz, float amp, double ratio) {
  const auto count = static_cast<int64_t>(duration * kRate);
  const int64_t first = IndexOf(start);
  // Decays run as products per sample rather than exponentials per sample.
  const double envStep = std::exp(-kDt * 4.0 / duration);
  const double indexStep = std::exp(-kDt * 6.0 / duration);
  // The modulation fades faster than the loudness, so the bell strikes bright and ends almost as a
  // pure sine.
  double env = 1.0, index = 1.5;
  for (int64_t i = 0; i < count; ++i) {
    const double t = i * kDt;
    const double mod = index * SinTurns(hz * ratio * t);
    const double attack = std::min(1.0, t / 0.002);
    Add(first + i, static_cast<float>(SinTurns(hz * t + mod / kTwoPi) * env * attack * amp));
    env *= envStep;
    index *= indexStep;
  }
}

void Track::Kick(double start, float amp) {
  const double duration = 0.35;
  const auto count = static_cast<int64_t>(duration * kRate);
  const int64_t first = IndexOf(start);
  const double sweepStep = std::exp(-kDt / 0.03);
  const double envStep = std::exp(-kDt / 0.09);
  double phase = 0, sweep = 1.0, env = 1.0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = i * kDt;
    // The pitch drops from 150 Hz towards 45 Hz. Because it moves, the phase is summed step by
    // step instead of taken from t.
    phase += (45.0 + 105.0 * sweep) * kDt;
    const double attack = std::min(1.0, t / 0.001);
    Add(first + i, static_cast<float>(SinTurns(phase) * env * attack * amp));
    sweep *= sweepStep;
    env *= envStep;
  }
}

void Track::Snare(double start, float amp) {
  const double duration = 0.25;
  const auto count = static_cast<int64_t>(duration * kRate);
  const int64_t first = IndexOf(start);
  const double bodyStep = std::exp(-kDt / 0.04);
  const double envStep = std::exp(-kDt / 0.06);
  double bodyEnv = 1.0, env = 1.0;
  float last = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double t = i * kDt;
    const float n = NextNoise();
    const float bright = n - last;  // first difference: a rough high-pass
    last = n;
    const double body = SinTurns(185.0 * t) * bodyEnv;
    Add(first + i, static_cast<float>((bright * 0.5 * env + body * 0.6) * amp));
    bodyEnv *= bodyStep;
    env *= envStep;
  }
}

void Track::Hat(double start, float amp, double decay) {
  // Six time constants bring the envelope to about 0.25 %, so the cut at the end is not heard.
  const auto count = static_cast<int64_t>(decay * 6.0 * kRate);
  const int64_t first = IndexOf(start);
  const double envStep = std::exp(-kDt / decay);
  double env = 1.0;
  float last = 0, last2 = 0;
  for (int64_t i = 0; i < count; ++i) {
    const float n = NextNoise();
    const float d1 = n - last;
    const float d2 = d1 - last2;
    last = n;
    last2 = d1;
    Add(first + i, static_cast<float>(d2 * 0.25 * env * amp));
    env *= envStep;
  }
}

void Track::Whoosh(double start, double duration, float amp) {
  const auto count = static_cast<int64_t>(duration * kRate);
  const int64_t first = IndexOf(start);
  double lp = 0, lp2 = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(count);
    const double swell = SinTurns(0.5 * x);
    // The cutoff runs from 250 Hz at the ends to 4750 Hz in the middle, where the swell is 1.
    const double cutoff = 250.0 + 4500.0 * swell * swell;
    const double k = LowPassCoefficient(cutoff);
    lp += (NextNoise() - lp) * k;
    lp2 += (lp - lp2) * k;
    Add(first + i, static_cast<float>(lp2 * swell * amp * 2.0));
  }
}

// Moves the samples out, so it is the last call on a track. Silence is returned unscaled, as there
// is no level to divide by.
std::vector<float> Track::Finish(float peak, float rms) {
  float max = 0;
  double squares = 0;
  for (float s : samples_) {
    max = std::max(max, std::abs(s));
    squares += static_cast<double>(s) * s;
  }
  if (max <= 0) return std::move(samples_);
  if (rms <= 0) {
    const float scale = peak / max;
    for (float& s : samples_) s *= scale;
    return std::move(samples_);
  }
  const float scale =
      rms / static_cast<float>(std::sqrt(squares / static_cast<double>(samples_.size())));
  const float knee = 0.5f * peak;
  const float room = peak - knee;
  // Up to half the peak the samples stay linear; above it tanh bends them towards the peak. With a
  // peak of 0.8, a scaled sample of 1.0 becomes about 0.76. The bending leaves the average
  // slightly under the rms asked for.
  for (float& s : samples_) {
    const float x = s * scale;
    const float a = std::abs(x);
    s = a <= knee ? x : std::copysign(knee + room * std::tanh((a - knee) / room), x);
  }
  return std::move(samples_);
}

}  // namespace GameSounds::Synth
