// The game's clips, composed here note by note, its mixer and its sound records.
#include "audio/game_sounds.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "audio/synth.hpp"
#include "platform/resources/resources.hpp"

namespace GameSounds {
namespace {

using Synth::Envelope;
using Synth::Midi;
using Synth::Track;
using Synth::Voice;
using Synth::Wave;

// Composes the game's effects, jingles and looping tunes in code, and builds the mixer and sound
// records that play them. Each maker function writes notes into a Synth track and finishes it
// through MakeClip; kClipMakers gives the makers their names. FindClip makes a clip on its first
// request and keeps it for the process, and ClipsAhead calls it from a worker thread so that clips
// can be ready before they are wanted. ParseSounds only checks clip names against the table, so
// loading the records costs no synthesis. AddAudioManager gives a scene's manager the loaded
// records, routed to the one shared mixer.
constexpr float kEffectPeak = 0.9f;
// Tunes share one average level, so switching music never jumps in loudness.
constexpr float kMusicPeak = 0.9f;
constexpr float kMusicLevel = 0.15f;
constexpr float kJingleLevel = 0.17f;

// Effects leave rms at 0 and give only a peak; the tunes and the two jingles also pass an average
// level. The notes must all be written before this call, since it finishes the track.
engine::AudioClipPtr MakeClip(std::string name, Track& track, float peak, float rms = 0) {
  return engine::AudioClip::Create(std::move(name), 1, track.Finish(peak, rms));
}

// A note of a tune: when (in beats), how long (in beats) and which (MIDI number).
struct Tone {
  double beat;
  double beats;
  int note;
};

// A chord held for a bar: bass note and three upper voices.
struct Chord {
  int bass;
  std::array<int, 3> triad;
};

class Tune {
 public:
  // The track's length is fixed here: 8 bars of 4 beats at 120 bpm is 32 beats of 0.5 s, so 16 s.
  // A melody has to be written for the same number of beats.
  Tune(double bpm, int beatsPerBar, int bars, uint32_t seed)
      : bpm_(bpm),
        beatsPerBar_(beatsPerBar),
        bars_(bars),
        track_(Seconds(beatsPerBar * bars), true, seed) {}

  double Seconds(double beats) const { return beats * 60.0 / bpm_; }
  int beatsPerBar() const { return beatsPerBar_; }
  int bars() const { return bars_; }
  Track& track() { return track_; }

  // Notes sound for 92 percent of their written length, which parts each from the next: a one-beat
  // note at 120 bpm is held for 0.46 s of its 0.5 s.
  void Melody(const std::vector<Tone>& tones, float amp, const Voice& voice, int transpose = 0) {
    for (const Tone& t : tones)
      track_.Note(Seconds(t.beat), Seconds(t.beats) * 0.92, Midi(t.note + transpose), amp, voice);
  }
  // Calls fn(bar, beatOfBar, chord) for every beat of the tune.
  void EachBeat(const std::vector<Chord>& chords,
                const std::function<void(int, int, double, const Chord&)>& fn) {
    // The third argument passed to fn is the beat counted from the start of the tune, ready for
    // Seconds: bar 5, beat 2 in 4/4 gives 22.
    for (int bar = 0; bar < bars_; ++bar) {
      // The chords start over when the tune has more bars than chords, as four chords do in 8
      // bars. The list must not be empty, since its size is the divisor.
      const Chord& c = chords[static_cast<size_t>(bar) % chords.size()];
      for (int b = 0; b < beatsPerBar_; ++b) fn(bar, b, bar * beatsPerBar_ + b, c);
    }
  }
  // Starts the three notes 12 ms apart in triad order, at 0, 12 and 24 ms, so they sound as a
  // strum rather than a block chord.
  void Strum(double beat, const Chord& c, float amp, double decay, double brightness) {
    for (size_t i = 0; i < c.triad.size(); ++i)
      track_.Pluck(Seconds(beat) + 0.012 * static_cast<double>(i), Midi(c.triad[i]), amp, decay,
                   brightness);
  }

 private:
  // Has to stay declared before track_: members are initialised in declaration order, and the
  // track's length comes from Seconds, which reads bpm_.
  double bpm_;
  int beatsPerBar_;
  int bars_;
  Track track_;
};

// --- effects

engine::AudioClipPtr Click() {
  Track t(0.09, false, 11);
  // The three layers all start at 0, so they blend into one tap. The 2100 and 900 stand where
  // other notes pass Midi(...), so they are frequencies, not note numbers.
  t.Note(0, 0.005, 2100, 0.5f, {Wave::Sine, {0.0005, 0.004, 0.3, 0.02}});
  t.Note(0, 0.01, 900, 0.7f, {Wave::Triangle, {0.0008, 0.01, 0.2, 0.05}});
  t.Hat(0, 0.6f, 0.004);
  return MakeClip("click", t, kEffectPeak);
}

engine::AudioClipPtr PickUp() {
  // A soft pop rising into a bright blip: a crop tile cut and collected.
  Track t(0.28, false, 12);
  const Voice blip{Wave::Triangle, {0.002, 0.05, 0.5, 0.06}};
  t.Sweep(0, 0.06, 420, 1250, 0.6f, blip);
  t.Note(0.06, 0.07, Midi(91), 0.45f, {Wave::Sine, {0.002, 0.05, 0.4, 0.12}});
  return MakeClip("pickup", t, kEffectPeak);
}

engine::AudioClipPtr Coin() {
  Track t(0.45, false, 13);
  const Voice ring{Wave::Square, {0.001, 0.05, 0.6, 0.25}, 5200};
  t.Note(0, 0.07, Midi(83), 0.45f, ring);
  // Five semitones above the first note and starting as that one ends; the bell doubles it an
  // octave higher, 88 + 12 = 100.
  t.Note(0.07, 0.12, Midi(88), 0.45f, ring);
  t.Bell(0.07, 0.35, Midi(100), 0.12f);
  return MakeClip("coin", t, kEffectPeak);
}

engine::AudioClipPtr CheckPoint() {
  Track t(1.0, false, 14);
  const std::array<int, 4> notes = {84, 88, 91, 96};
  // The bells start at 0, 0.08, 0.16 and 0.24 s. The last is held for 0.75 s and ends at 0.99,
  // just inside the 1.0 s track, so a later start or longer hold needs a longer track.
  for (size_t i = 0; i < notes.size(); ++i)
    t.Bell(0.08 * static_cast<double>(i), i + 1 == notes.size() ? 0.75 : 0.4, Midi(notes[i]),
           0.35f);
  t.Note(0.24, 0.3, Midi(72), 0.12f, {Wave::Sine, {0.02, 0.2, 0.6, 0.3}});
  return MakeClip("checkpoint", t, kEffectPeak);
}

engine::AudioClipPtr LevelComplete() {
  Track t(2.2, false, 15);
  const Voice brass{Wave::Saw, {0.015, 0.12, 0.75, 0.2}, 2600, 0.004, 5.5, 0.25, 6};
  const std::vector<std::pair<double, int>> rise = {{0, 67}, {0.1, 72}, {0.2, 76}};
  for (auto [at, n] : rise) t.Note(at, 0.09, Midi(n), 0.3f, brass);
  t.Note(0.3, 0.28, Midi(79), 0.32f, brass);
  t.Note(0.6, 0.13, Midi(76), 0.3f, brass);
  // The landing point: the long note, the chord, the drums and the bell all start at 0.75, so that
  // time has to change in all of them together.
  t.Note(0.75, 1.0, Midi(84), 0.34f, brass);
  for (int n : {60, 64, 67, 72})
    t.Note(0.75, 1.0, Midi(n), 0.12f, {Wave::Triangle, {0.03, 0.3, 0.7, 0.4}, 1800});
  t.Kick(0.75, 0.35f);
  t.Hat(0.75, 0.4f, 0.25);
  t.Bell(0.75, 1.2, Midi(96), 0.1f);
  return MakeClip("level_complete", t, kEffectPeak, kJingleLevel);
}

engine::AudioClipPtr WinPanel() {
  // A little victory tune over a held chord, with a snare pickup into the last note.
  Track t(3.2, false, 16);
  // 150 beats a minute, so a beat is 0.4 s. The last note falls on beat 4, at 1.6 s, and is over
  // by 2.6 s, which leaves the rest of the 3.2 s for ringing out.
  const double beat = 60.0 / 150.0;
  const Voice lead{Wave::Square, {0.005, 0.1, 0.7, 0.15}, 3800};
  const std::vector<Tone> tones = {{0, 0.5, 72},   {0.5, 0.5, 76}, {1, 0.5, 79},   {1.5, 1, 84},
                                   {2.5, 0.5, 83}, {3, 0.5, 84},   {3.5, 0.5, 86}, {4, 2.5, 88}};
  for (const Tone& n : tones) t.Note(n.beat * beat, n.beats * beat * 0.9, Midi(n.note), 0.3f, lead);
  for (int n : {60, 64, 67})
    t.Note(4 * beat, 2.5 * beat, Midi(n), 0.14f,
           {Wave::Saw, {0.04, 0.3, 0.7, 0.5}, 1500, 0, 5, 0, 8});
  // Quarter-beat hits, 0.1 s apart, that grow from 0.1 to 0.1225 and lead into beat 4.
  for (double b : {3.0, 3.25, 3.5, 3.75})
    t.Snare(b * beat, 0.1f + 0.03f * static_cast<float>(b - 3));
  t.Kick(4 * beat, 0.35f);
  t.Hat(4 * beat, 0.6f, 0.3);
  t.Bell(4 * beat, 1.4, Midi(100), 0.12f);
  return MakeClip("win_panel", t, kEffectPeak, kJingleLevel);
}

engine::AudioClipPtr WinCamera() {
  // The camera sweeping round the winner: a whoosh with a sparkle on top.
  Track t(1.8, false, 17);
  t.Whoosh(0, 1.3, 0.8f);
  const std::array<int, 5> sparkle = {91, 96, 100, 103, 108};
  for (size_t i = 0; i < sparkle.size(); ++i)
    t.Bell(0.45 + 0.09 * static_cast<double>(i), 0.9, Midi(sparkle[i]), 0.16f);
  return MakeClip("win_camera", t, kEffectPeak);
}

// --- music (every tune loops seamlessly: notes ring over the seam)

engine::AudioClipPtr MenuTune() {
  // Calm and open, in F: pads, a plucked arpeggio and a bell melody.
  Tune tune(92, 4, 8, 21);
  const std::vector<Chord> chords = {
      {53, {65, 69, 72}}, {50, {62, 65, 69}}, {46, {58, 62, 65}}, {48, {60, 64, 67}}};
  const Voice pad{Wave::Triangle, {0.4, 0.3, 0.8, 0.6}, 1200, 0, 5, 0, 7};
  const Voice bass{Wave::Sine, {0.01, 0.25, 0.6, 0.2}};
  Track& t = tune.track();
  tune.EachBeat(chords, [&](int, int b, double at, const Chord& c) {
    if (b == 0)
      for (int n : c.triad) t.Note(tune.Seconds(at), tune.Seconds(4) * 0.95, Midi(n), 0.1f, pad);
    if (b == 0 || b == 2) t.Note(tune.Seconds(at), tune.Seconds(1.6), Midi(c.bass), 0.32f, bass);
    // The chord an octave up, with its middle note again as a fourth step. The half-beat plucks
    // read it two steps ahead, so an F chord runs 77 84, 81 81, 84 77, 81 81 through the bar.
    const std::array<int, 4> up = {c.triad[0] + 12, c.triad[1] + 12, c.triad[2] + 12,
                                   c.triad[1] + 12};
    t.Pluck(tune.Seconds(at), Midi(up[static_cast<size_t>(b)]), 0.14f, 0.9, 0.45);
    t.Pluck(tune.Seconds(at + 0.5), Midi(up[static_cast<size_t>((b + 2) % 4)]), 0.1f, 0.7, 0.4);
    t.Hat(tune.Seconds(at + 0.5), 0.12f, 0.03);
  });
  // Each bell gets 0.6 s beyond its written length. For the last one, at beat 30, that reaches
  // past beat 32, where the loop begins again.
  for (const Tone& n : std::vector<Tone>{
           {0, 1, 69},  {1, 1, 72},  {2, 2, 77},  {4, 1, 76},  {5, 1, 74},  {6, 2, 69},
           {8, 1, 70},  {9, 1, 74},  {10, 1, 77}, {11, 1, 74}, {12, 3, 72}, {15, 1, 67},
           {16, 1, 69}, {17, 1, 72}, {18, 1, 77}, {19, 1, 79}, {20, 2, 81}, {22, 2, 77},
           {24, 1, 74}, {25, 1, 77}, {26, 1, 74}, {27, 1, 70}, {28, 2, 72}, {30, 2, 67}})
    t.Bell(tune.Seconds(n.beat), tune.Seconds(n.beats) + 0.6, Midi(n.note), 0.3f);
  return MakeClip("menu_tune", t, kMusicPeak, kMusicLevel);
}

engine::AudioClipPtr GameplayTune() {
  // Upbeat, in G: four-on-the-floor-ish drums, an eighth-note bass, chord stabs and a lead.
  Tune tune(120, 4, 8, 22);
  const std::vector<Chord> chords = {
      {43, {55, 59, 62}}, {50, {57, 62, 66}}, {40, {55, 59, 64}}, {48, {55, 60, 64}}};
  const Voice bass{Wave::Square, {0.004, 0.08, 0.6, 0.05}, 520};
  const Voice stab{Wave::Square, {0.003, 0.05, 0.5, 0.06}, 1900};
  Track& t = tune.track();
  tune.EachBeat(chords, [&](int bar, int b, double at, const Chord& c) {
    if (b == 0 || b == 2) t.Kick(tune.Seconds(at), 0.45f);
    if (b == 2 && bar % 2 == 1) t.Kick(tune.Seconds(at + 0.5), 0.3f);
    if (b == 1 || b == 3) t.Snare(tune.Seconds(at), 0.25f);
    t.Hat(tune.Seconds(at), 0.18f);
    t.Hat(tune.Seconds(at + 0.5), 0.28f);
    // Two bass notes a beat; only the last of the bar jumps up a fifth. Over the G chord that is
    // 43 seven times and then 50, which is also the next bar's bass.
    for (double half : {0.0, 0.5})
      t.Note(tune.Seconds(at + half), tune.Seconds(0.42),
             Midi(c.bass + (half > 0 && b == 3 ? 7 : 0)), 0.3f, bass);
    for (int n : c.triad) t.Note(tune.Seconds(at + 0.5), tune.Seconds(0.2), Midi(n), 0.07f, stab);
  });
  tune.Melody(
      {{0, .5, 71},  {.5, .5, 74},   {1, 1, 79},     {2, .5, 78},  {2.5, .5, 79},  {3, 1, 74},
       {4, .5, 69},  {4.5, .5, 74},  {5, 1, 78},     {6, .5, 76},  {6.5, .5, 78},  {7, 1, 81},
       {8, 1, 79},   {9, 1, 76},     {10, 1, 71},    {11, 1, 76},  {12, .5, 76},   {12.5, .5, 74},
       {13, 1, 72},  {14, 1, 76},    {15, 1, 79},    {16, .5, 71}, {16.5, .5, 74}, {17, 1, 79},
       {18, .5, 81}, {18.5, .5, 79}, {19, 1, 74},    {20, 1, 78},  {21, .5, 76},   {21.5, .5, 74},
       {22, 2, 69},  {24, .5, 71},   {24.5, .5, 74}, {25, 1, 76},  {26, 1, 79},    {27, 1, 83},
       {28, 1, 81},  {29, 1, 79},    {30, 1, 76},    {31, 1, 74}},
      0.2f, {Wave::Square, {0.01, 0.1, 0.7, 0.08}, 3000, 0.003, 6, 0.15});
  return MakeClip("gameplay_tune", t, kMusicPeak, kMusicLevel);
}

engine::AudioClipPtr GameplayTune2() {
  // A second driving tune, in D, with a syncopated groove and a plucked bass.
  Tune tune(110, 4, 8, 23);
  const std::vector<Chord> chords = {
      {50, {62, 66, 69}}, {47, {59, 62, 66}}, {43, {59, 62, 67}}, {45, {57, 61, 64}}};
  const Voice pad{Wave::Saw, {0.05, 0.3, 0.6, 0.3}, 900, 0, 5, 0, 9};
  Track& t = tune.track();
  tune.EachBeat(chords, [&](int, int b, double at, const Chord& c) {
    if (b == 0 || b == 2) t.Kick(tune.Seconds(at), 0.4f);
    if (b == 1) t.Kick(tune.Seconds(at + 0.5), 0.28f);
    if (b == 1 || b == 3) t.Snare(tune.Seconds(at), 0.22f);
    t.Hat(tune.Seconds(at), 0.15f);
    t.Hat(tune.Seconds(at + 0.5), 0.22f);
    if (b == 3) t.Hat(tune.Seconds(at + 0.75), 0.12f);
    // The bass comes half a beat late on beat 1, so it falls on 0, 1.5, 2 and 3, with the kick
    // joining on the first three. It plays an octave under the written chord bass, 50 becoming 38.
    if (b != 1) t.Pluck(tune.Seconds(at), Midi(c.bass - 12), 0.35f, 0.6, 0.3);
    if (b == 1) t.Pluck(tune.Seconds(at + 0.5), Midi(c.bass - 12), 0.28f, 0.5, 0.3);
    // The first chord stops at beat 1.4, just before the second enters at 1.5 and holds until 3.8.
    if (b == 0) {
      for (int n : c.triad) t.Note(tune.Seconds(at), tune.Seconds(1.4), Midi(n), 0.07f, pad);
    } else if (b == 1) {
      for (int n : c.triad) t.Note(tune.Seconds(at + 0.5), tune.Seconds(2.3), Midi(n), 0.07f, pad);
    }
  });
  tune.Melody(
      {{0, 1.5, 78},   {1.5, .5, 76}, {2, 1, 74},     {3, 1, 81},  {4, 1.5, 83}, {5.5, .5, 81},
       {6, 2, 78},     {8, 1, 79},    {9, 1, 83},     {10, 1, 86}, {11, 1, 83},  {12, 1.5, 81},
       {13.5, .5, 79}, {14, 1, 76},   {15, 1, 73},    {16, 1, 74}, {17, 1, 78},  {18, 1, 81},
       {19, 1, 86},    {20, 1.5, 85}, {21.5, .5, 83}, {22, 2, 78}, {24, 1, 79},  {25, .5, 81},
       {25.5, .5, 79}, {26, 1, 76},   {27, 1, 74},    {28, 2, 76}, {30, 1, 73},  {31, 1, 76}},
      0.26f, {Wave::Triangle, {0.01, 0.15, 0.75, 0.12}, 0, 0.004, 5.5, 0.2});
  return MakeClip("gameplay_tune_2", t, kMusicPeak, kMusicLevel);
}

engine::AudioClipPtr FieldSong() {
  // A country two-step in A: boom-chick bass and strum, brushed drums and a fiddle.
  Tune tune(128, 4, 8, 24);
  const std::vector<Chord> chords = {{45, {57, 61, 64}}, {45, {57, 61, 64}}, {50, {57, 62, 66}},
                                     {45, {57, 61, 64}}, {40, {56, 59, 64}}, {50, {57, 62, 66}},
                                     {45, {57, 61, 64}}, {40, {56, 59, 64}}};
  Track& t = tune.track();
  tune.EachBeat(chords, [&](int, int b, double at, const Chord& c) {
    if (b == 0) t.Pluck(tune.Seconds(at), Midi(c.bass), 0.3f, 0.7, 0.3);
    // The second bass note of the bar is the chord's fifth. It lies below the root for A (45 to
    // 40) and D, but for E, rooted on 40, it is taken above at 47 rather than down at 35.
    if (b == 2) t.Pluck(tune.Seconds(at), Midi(c.bass + (c.bass == 40 ? 7 : -5)), 0.28f, 0.7, 0.3);
    if (b == 1 || b == 3) tune.Strum(at, c, 0.15f, 0.45, 0.75);
    if (b == 0 || b == 2) t.Kick(tune.Seconds(at), 0.25f);
    if (b == 1 || b == 3) t.Snare(tune.Seconds(at), 0.12f);
    t.Hat(tune.Seconds(at), 0.1f);
    // Placed about two thirds into the beat instead of halfway, which gives the hats a shuffle.
    t.Hat(tune.Seconds(at + 0.66), 0.16f);
  });
  tune.Melody(
      {{0, .5, 76},    {.5, .5, 78},   {1, 1, 81},  {2, .5, 78},  {2.5, .5, 76},  {3, 1, 73},
       {4, .5, 76},    {4.5, .5, 73},  {5, 1, 69},  {6, 1, 73},   {7, 1, 76},     {8, 1, 78},
       {9, .5, 81},    {9.5, .5, 78},  {10, 1, 74}, {11, 1, 78},  {12, 2, 76},    {14, .5, 73},
       {14.5, .5, 74}, {15, 1, 76},    {16, 1, 80}, {17, .5, 83}, {17.5, .5, 80}, {18, 1, 76},
       {19, 1, 71},    {20, 1, 78},    {21, 1, 74}, {22, .5, 78}, {22.5, .5, 81}, {23, 1, 78},
       {24, .5, 76},   {24.5, .5, 78}, {25, 1, 81}, {26, 1, 76},  {27, 1, 73},    {28, 1.5, 71},
       {29.5, .5, 73}, {30, 1, 74},    {31, 1, 80}},
      0.2f, {Wave::Saw, {0.04, 0.1, 0.8, 0.1}, 2500, 0.006, 5.8, 0.12, 5});
  return MakeClip("field_song", t, kMusicPeak, kMusicLevel);
}

engine::AudioClipPtr FieldSong2() {
  // A waltz in C: bass on one, squeeze-box chords on two and three, a whistled tune.
  Tune tune(150, 3, 16, 25);
  // Eight chords over 16 bars of 3 beats, so the round is heard twice; the melody fills the same
  // 48 beats.
  const std::vector<Chord> chords = {{48, {60, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
                                     {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {60, 65, 69}},
                                     {43, {59, 62, 67}}, {48, {60, 64, 67}}};
  const Voice box{Wave::Saw, {0.02, 0.1, 0.8, 0.08}, 1400, 0, 5, 0, 10};
  Track& t = tune.track();
  tune.EachBeat(chords, [&](int, int b, double at, const Chord& c) {
    if (b == 0) {
      t.Pluck(tune.Seconds(at), Midi(c.bass), 0.35f, 0.8, 0.3);
      t.Kick(tune.Seconds(at), 0.2f);
    } else {
      for (int n : c.triad) t.Note(tune.Seconds(at), tune.Seconds(0.7), Midi(n), 0.06f, box);
      t.Hat(tune.Seconds(at), 0.1f);
    }
  });
  tune.Melody(
      {{0, 2, 76},  {2, 1, 79},  {3, 2, 81},  {5, 1, 77},  {6, 1, 79},  {7, 1, 77},  {8, 1, 74},
       {9, 3, 72},  {12, 2, 76}, {14, 1, 81}, {15, 2, 84}, {17, 1, 81}, {18, 1, 79}, {19, 1, 83},
       {20, 1, 86}, {21, 3, 84}, {24, 1, 79}, {25, 1, 76}, {26, 1, 79}, {27, 2, 81}, {29, 1, 84},
       {30, 1, 83}, {31, 1, 81}, {32, 1, 79}, {33, 2, 76}, {35, 1, 72}, {36, 1, 76}, {37, 1, 79},
       {38, 1, 81}, {39, 2, 77}, {41, 1, 74}, {42, 1, 71}, {43, 1, 74}, {44, 1, 79}, {45, 3, 72}},
      0.28f, {Wave::Sine, {0.03, 0.1, 0.85, 0.12}, 0, 0.008, 5.2, 0.15});
  return MakeClip("field_song_2", t, kMusicPeak, kMusicLevel);
}

struct ClipMaker {
  std::string_view name;
  engine::AudioClipPtr (*make)();
};
// The names that sound records may use. A clip's position here is also its slot in Made and its
// place in the list from Clips, so a new clip needs only its maker and a row.
constexpr ClipMaker kClipMakers[] = {
    {"click", Click},
    {"pickup", PickUp},
    {"coin", Coin},
    {"checkpoint", CheckPoint},
    {"level_complete", LevelComplete},
    {"win_panel", WinPanel},
    {"win_camera", WinCamera},
    {"menu_tune", MenuTune},
    {"gameplay_tune", GameplayTune},
    {"gameplay_tune_2", GameplayTune2},
    {"field_song", FieldSong},
    {"field_song_2", FieldSong2},
};
constexpr size_t kClipCount = std::size(kClipMakers);

// Each clip of the process, made the first time it is asked for, under its own lock: a clip
// being made ahead on another thread is waited for, never made twice.
struct MadeClip {
  std::mutex lock;
  engine::AudioClipPtr clip;
};
MadeClip& Made(size_t i) {
  // A function-local static is built once even when threads race to the first call. The array is
  // never resized, as its mutexes cannot be moved.
  static std::array<MadeClip, kClipCount> made;
  return made[i];
}

}  // namespace

// Makes new clips on each call and neither reads nor fills the cache that FindClip uses.
std::vector<engine::AudioClipPtr> SynthesizeClips() {
  std::vector<engine::AudioClipPtr> out;
  for (const ClipMaker& m : kClipMakers) out.push_back(m.make());
  return out;
}

const std::vector<engine::AudioClipPtr>& Clips() {
  // Going through FindClip means both hand out the same cached clips. The first call blocks until
  // the whole table has been made.
  static const std::vector<engine::AudioClipPtr> clips = [] {
    std::vector<engine::AudioClipPtr> all;
    for (const ClipMaker& m : kClipMakers) all.push_back(FindClip(m.name));
    return all;
  }();
  return clips;
}

bool HasClip(std::string_view clipName) {
  return std::any_of(std::begin(kClipMakers), std::end(kClipMakers),
                     [&](const ClipMaker& m) { return m.name == clipName; });
}

engine::AudioClipPtr FindClip(std::string_view clipName) {
  for (size_t i = 0; i < kClipCount; ++i)
    if (kClipMakers[i].name == clipName) {
      MadeClip& made = Made(i);
      // Held while the clip is made, so a second caller for the same name waits and then gets the
      // finished clip, while other clips can be made at the same time. An exception from a maker
      // releases the lock and leaves the slot null, so the next call tries again.
      const std::lock_guard<std::mutex> hold(made.lock);
      if (!made.clip) made.clip = kClipMakers[i].make();
      return made.clip;
    }
  return nullptr;
}

// Makes the named clips in the order given on one worker thread. Names missing from the table are
// passed over, since FindClip returns null for them.
ClipsAhead::ClipsAhead(std::vector<std::string> names) {
  // Made before the lock is taken in FindClip, so the first caller of a name waits for it.
  (void)Made(0);
  try {
    // The thread owns its list through the capture; a reference to the parameter would dangle once
    // the constructor returns.
    worker_ = std::thread([names = std::move(names)] {
      for (const std::string& name : names) (void)FindClip(name);
    });
  } catch (const std::system_error&) {
    // No threads here (the page is built without them): each clip is made on first use.
  }
}

ClipsAhead::~ClipsAhead() {
  // Destroying a joinable std::thread ends the program, so this joins first, which waits until the
  // remaining names are made. Where no thread could be started there is nothing to join.
  if (worker_.joinable()) worker_.join();
}

engine::AudioMixerPtr CreateMixer() {
  auto mixer = engine::AudioMixer::Create("Furrow");
  auto music = mixer->AddGroup(std::string(kMusicGroup));
  auto effects = mixer->AddGroup(std::string(kEffectsGroup));
  mixer->ExposeVolume(std::string(kMusicVolume), music);
  mixer->ExposeVolume(std::string(kSfxVolume), effects);
  return mixer;
}

const engine::AudioMixerPtr& Mixer() {
  static const engine::AudioMixerPtr mixer = CreateMixer();
  return mixer;
}

std::vector<Sound> ParseSounds(const nlohmann::json& asset, const engine::AssetContext& ctx,
                               engine::AudioMixer& mixer) {
  // Both groups are looked up before any record is read, so a mixer without them is refused even
  // when the list is empty.
  auto music = mixer.FindGroup(kMusicGroup);
  auto effects = mixer.FindGroup(kEffectsGroup);
  if (!music || !effects)
    throw std::invalid_argument("the mixer needs groups Music and Sfx for the sound records");

  const nlohmann::json& list = engine::ArrayField(asset, "sounds", ctx);
  const engine::AssetContext listCtx = ctx.Member("sounds");
  std::vector<Sound> sounds;
  sounds.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& rec = list[i];
    const engine::AssetContext at = listCtx.Element(i);
    Sound s;
    s.name = engine::Field<std::string>(rec, "name", at);
    const auto clip = engine::Field<std::string>(rec, "clip", at);
    // The clip is made when the sound first plays; the name is checked now.
    if (!HasClip(clip)) at.Member("clip").Fail(fmt::format("no clip named '{}'", clip));
    s.clipName = clip;
    // Volume, pitch and loop are optional: the fallback passed in is the value a new Sound already
    // has.
    s.volume = engine::FieldOr<float>(rec, "volume", s.volume, at);
    s.pitch = engine::FieldOr<float>(rec, "pitch", s.pitch, at);
    s.loop = engine::FieldOr<bool>(rec, "loop", s.loop, at);
    const auto group = engine::Field<std::string>(rec, "group", at);
    if (group == "music") {
      s.mixer = music;
    } else if (group == "effects") {
      s.mixer = effects;
    } else {
      at.Member("group").Fail(fmt::format("expected \"music\" or \"effects\", got \"{}\"", group));
    }
    sounds.push_back(std::move(s));
  }
  return sounds;
}

std::vector<Sound> LoadSounds() {
  const std::string name = "sounds";
  return ParseSounds(engine::Resources::LoadJson(name), engine::Resources::Context(name), *Mixer());
}

AudioManager& AddAudioManager(engine::Scene& scene) {
  auto& manager = scene.Create("AudioManager").AddComponent<AudioManager>();
  // AudioManager::Start makes one source for each record in the list, so the records have to be in
  // place before it runs.
  manager.sounds = LoadSounds();
  return manager;
}

}  // namespace GameSounds
