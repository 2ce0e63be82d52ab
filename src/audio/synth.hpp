// A small synthesiser for the game's own sounds: oscillators with envelopes, plucked
// strings, bells and drum-like noise, written into a mono track. Everything is deterministic:
// the noise comes from the track's own seeded generator.
#pragma once

#include <cstdint>
#include <vector>

namespace GameSounds::Synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, decay and release in seconds; sustain as a level 0..1 held until the note ends.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.1;
};

struct Voice {
  Wave wave = Wave::Sine;
  Envelope env;
  double cutoff = 0;          // one-pole low-pass in Hz; 0 leaves the wave bright
  double vibratoDepth = 0;    // fraction of the frequency
  double vibratoRate = 5.5;   // Hz
  double vibratoDelay = 0.2;  // seconds before the vibrato sets in
  double detune = 0;          // a second oscillator this many cents up, for width
};

// MIDI note number to Hz (69 = A4 = 440 Hz).
double Midi(double note);

class Track {
 public:
  // A looping track writes the tails of its last notes over its beginning, so the loop seam
  // carries on instead of cutting off.
  Track(double seconds, bool loops, uint32_t seed);

  double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

  void Note(double start, double duration, double hz, float amp, const Voice& voice);
  // A short sweep from one frequency to another (exponential), for blips and risers.
  void Sweep(double start, double duration, double fromHz, double toHz, float amp,
             const Voice& voice);
  // A plucked string (Karplus-Strong) ringing for about `decay` seconds.
  void Pluck(double start, double hz, float amp, double decay = 1.2, double brightness = 0.5);
  // A two-operator bell; a whole-number ratio rings like a glockenspiel.
  void Bell(double start, double duration, double hz, float amp, double ratio = 2.0);
  void Kick(double start, float amp);
  void Snare(double start, float amp);
  void Hat(double start, float amp, double decay = 0.04);
  // Filtered noise rising from and falling to quiet, its colour brightening then darkening.
  void Whoosh(double start, double duration, float amp);

  // Hands over the samples scaled to the given peak or, when rms is given, to that average
  // level, with the few peaks above it rounded off softly below `peak` (drum hits would
  // otherwise decide how loud the whole tune can be).
  std::vector<float> Finish(float peak, float rms = 0);

 private:
  void Add(int64_t index, float value);
  float NextNoise();
  int64_t IndexOf(double seconds) const { return static_cast<int64_t>(seconds * kRate + 0.5); }

  std::vector<float> samples_;
  bool loops_;
  uint32_t rng_;
};

}  // namespace GameSounds::Synth
