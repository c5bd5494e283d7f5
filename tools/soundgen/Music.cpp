/*
 * Composes three looping tracks from note tables and renders them with small synthetic
 * instruments. Loop turns bar and sixteenth positions into sample offsets; each instrument returns
 * one note as a buffer, and Loop::Add mixes it into a bus for its part, wrapping whatever runs
 * past the end. When a track's buses are full, Echo makes a delayed copy of one, Sum weighs them
 * together and Normalise sets the final level. An echo must be taken after its bus has all its
 * notes. No fades are applied to the finished mix, since they would break the join.
 */
#include "Music.h"

#include <algorithm>
#include <functional>

namespace soundgen {

namespace {

constexpr int kRate = 44100;  // the mixer's rate, so the game plays the file as it is
using Kind = Biquad::Kind;

// Calls `at` in time order, once per sample; the filters and running phases inside the instruments
// depend on that.
std::vector<float> Render(double seconds, const std::function<double(double)>& at) {
  std::vector<float> s(size_t(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(at(double(i) / kRate));
  return s;
}

// The loop's timeline: bars of sixteen sixteenths, with optional swing on the off-beat eighths.
class Loop {
 public:
  // `sixteenth_` is a length in samples and may be fractional: 90 bpm gives 44100 * 60 / 90 / 4 =
  // 7350, while 76 bpm gives about 8703.95. `swing` is a share of a sixteenth.
  Loop(double bpm, int bars, double swing)
      : sixteenth_(kRate * 60.0 / bpm / 4), bars_(bars), swing_(swing) {}

  // Rounds once, on the whole loop, so that fractions do not add up bar by bar. Eight bars at 90
  // bpm make 7350 * 128 = 940800 samples.
  long Length() const { return long(std::lround(sixteenth_ * 16 * bars_)); }
  // In seconds, for note lengths, whereas the member it reads is in samples.
  double Sixteenth() const { return sixteenth_ / kRate; }
  // Sample offset of a position. The third sixteenth of each beat is delayed by the full swing and
  // the fourth by half, which keeps them in order. With swing 0.4 at 90 bpm, position 2 lands at
  // 2.4 * 7350 = 17640 and position 3 at 3.2 * 7350 = 23520. The fraction of `pos` is ignored when
  // the step is chosen.
  long At(int bar, double pos) const {
    const int step = int(pos) % 4;
    const double shift = step == 2 ? swing_ : step == 3 ? swing_ / 2 : 0;
    return long(std::lround((bar * 16 + pos + shift) * sixteenth_));
  }
  // The wrap flag is what makes the loop seamless: a tail crossing the end of the bus is added at
  // its beginning.
  void Add(std::vector<float>& bus, const std::vector<float>& note, int bar, double pos, double gain) const {
    MixInto(bus, note, At(bar, pos), gain, true);
  }
  // A silent buffer of the loop's full length. Echo, Sum and the wrapping rely on a track's buses
  // all having this size.
  std::vector<float> Bus() const { return std::vector<float>(size_t(Length())); }

 private:
  double sixteenth_;
  int bars_;
  double swing_;
};

// ---- instruments -------------------------------------------------------------

std::vector<float> Bass(double note, double seconds, double brightness) {
  // The pitch is constant, so the phase can be taken straight from t without a running sum.
  const double hz = MidiHz(note);
  Biquad lp;
  lp.Set(Kind::LowPass, brightness, 0.7, kRate);
  // The extra 0.06 s holds the 0.05 s release, so the note keeps its asked length before it falls.
  return Render(seconds + 0.06, [&](double t) {
    const double ph = kTwoPi * hz * t;
    const double tone = std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.15 * std::sin(3 * ph) + 0.05 * std::sin(4 * ph);
    return lp.Process(float(tone * Pluck(t, 0.004, 0.35) * Gate(t, 0, 0.05, seconds + 0.06)));
  });
}

// A palm-muted pluck: few harmonics, all dying quickly, the high ones first.
std::vector<float> MutedPluck(double note, double decay) {
  const double hz = MidiHz(note);
  return Render(0.6, [&](double t) {
    double v = 0;
    // At most ten harmonics, and none at 5 kHz or above: a 600 Hz note keeps eight, up to 4800 Hz.
    // Harmonic h fades at a rate of decay + 3h per second.
    for (int h = 1; h <= 10 && h * hz < 5000; ++h)
      v += std::sin(kTwoPi * h * hz * t) / std::pow(h, 1.5) * std::exp(-t * (decay + 3 * h));
    // The time constant of 10 s hardly falls within 0.6 s, so Pluck serves as the attack only; the
    // gate brings the end to zero.
    return v * Pluck(t, 0.002, 10) * Gate(t, 0, 0.05, 0.6);
  });
}

std::vector<float> Pad(const std::vector<double>& chord, double seconds) {
  Biquad lp;
  lp.Set(Kind::LowPass, 1400, 0.7, kRate);
  // The added 0.8 s is the release. It sounds under the next bar's 0.6 s rise, so the chords melt
  // into one another, and the last one fades out over the loop's start.
  const double length = seconds + 0.8;
  return Render(length, [&](double t) {
    double v = 0;
    for (double note : chord) {
      const double hz = MidiHz(note);
      // The second sine is 0.3% sharp and beats slowly against the first, about 0.6 times a second
      // at 200 Hz, which keeps the held chord moving.
      v += std::sin(kTwoPi * hz * t) + 0.5 * std::sin(kTwoPi * hz * 1.003 * t) + 0.12 * std::sin(kTwoPi * 2 * hz * t);
    }
    return lp.Process(float(v * Gate(t, 0.6, 0.8, length)));
  });
}

// Different seeds give hits that are alike but not identical. The gate matters because the
// exponential decay alone would not have reached zero when the buffer ends.
std::vector<float> Hat(uint64_t seed, double tau) {
  Rng rng(seed);
  Biquad hp;
  hp.Set(Kind::HighPass, 6500, 0.7, kRate);
  return Render(0.09, [&](double t) { return hp.Process(float(rng.Noise())) * Pluck(t, 0.0005, tau) * Gate(t, 0, 0.02, 0.09); });
}

std::vector<float> Snap(uint64_t seed) {
  Rng rng(seed);
  Biquad bp;
  bp.Set(Kind::BandPass, 2200, 1.5, kRate);
  return Render(0.1, [&](double t) {
    // The faint 1800 Hz sine gives the noise burst a hint of pitch.
    return (bp.Process(float(rng.Noise())) + 0.3 * std::sin(kTwoPi * 1800 * t)) * Pluck(t, 0.0005, 0.012) *
           Gate(t, 0, 0.02, 0.1);
  });
}

std::vector<float> Kick() {
  double phase = 0;
  return Render(0.35, [&](double t) {
    // The pitch drops from 115 to 45 Hz, so the phase is summed per sample.
    phase += kTwoPi * (45 + 70 * std::exp(-t / 0.03)) / kRate;
    return std::sin(phase) * Pluck(t, 0.002, 0.12) * Gate(t, 0, 0.05, 0.35);
  });
}

std::vector<float> Snare(uint64_t seed) {
  Rng rng(seed);
  Biquad bp;
  bp.Set(Kind::BandPass, 1800, 0.8, kRate);
  return Render(0.25, [&](double t) {
    // Noise for the wires and a 190 Hz sine for the drum's body, each with its own decay; the body
    // dies first.
    return (bp.Process(float(rng.Noise())) * Pluck(t, 0.001, 0.06) +
            0.5 * std::sin(kTwoPi * 190 * t) * Pluck(t, 0.001, 0.04)) *
           Gate(t, 0, 0.04, 0.25);
  });
}

// Bowed-string-like tone: band-limited sawtooth, softened, with delayed vibrato.
std::vector<float> Strings(double note, double seconds, double attack, double release, double cutoff) {
  const double hz = MidiHz(note);
  Biquad lp;
  lp.Set(Kind::LowPass, cutoff, 0.7, kRate);
  double phase = 0;
  // The release is added after `seconds`, so a note goes on sounding into the one that follows.
  const double length = seconds + release;
  return Render(length, [&](double t) {
    // Vibrato reaches its full 0.3% after half a second; short stabs end before much of it is
    // heard.
    const double vib = 1 + 0.003 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.5);
    phase += hz * vib / kRate;
    phase -= std::floor(phase);
    double v = 0;
    // The limit uses the unmodulated `hz`, so the number of harmonics stays fixed through the
    // vibrato and none switches on or off within a note.
    for (int h = 1; h * hz < 7000; ++h) v += std::sin(kTwoPi * h * phase) / h;
    return lp.Process(float(v * Gate(t, attack, release, length)));
  });
}

// Feedback echo through a soft low-pass, run round the loop twice so the
// tail from the end is already sounding at the start.
std::vector<float> Echo(const std::vector<float>& dry, long delay, double feedback, double cutoff) {
  const long n = long(dry.size());
  std::vector<float> wet(dry.size());
  Biquad lp;
  lp.Set(Kind::LowPass, cutoff, 0.7, kRate);
  for (int pass = 0; pass < 2; ++pass)
    for (long i = 0; i < n; ++i) {
      // The remainder of a negative number is negative in C++, so n is added back. With n = 940800
      // and delay 47040, sample 0 reads from 893760. On the first pass `wet` is still silent
      // there; on the second it holds the tail.
      const long from = ((i - delay) % n + n) % n;
      // The filter sits inside the feedback path, so each further repeat comes out duller.
      wet[size_t(i)] = float(feedback * lp.Process(dry[size_t(from)] + wet[size_t(from)]));
    }
  return wet;
}

std::vector<float> Sum(std::initializer_list<std::pair<const std::vector<float>*, double>> buses) {
  // The first bus sets the length; the list must not be empty and the other buses must be at least
  // as long.
  std::vector<float> out(buses.begin()->first->size());
  for (const auto& [bus, gain] : buses)
    for (size_t i = 0; i < out.size(); ++i) out[i] += float(gain * (*bus)[i]);
  return out;
}

// One entry of a score. `bar` counts from 0, and swing is applied to the start by Loop::At but not
// to `len`.
struct Note {
  int bar;
  double pos;   // in sixteenths
  double midi;
  double len;   // in sixteenths
};

}  // namespace

// 90 bpm, swung, eight bars: Am Am F E Am Am Dm E.
Clip MakeNormalMusic() {
  Loop loop(90, 8, 0.4);
  const double roots[] = {45, 45, 41, 40, 45, 45, 38, 40};
  const std::vector<std::vector<double>> chords = {
      {57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {52, 56, 59}, {57, 60, 64}, {57, 60, 64}, {50, 53, 57}, {52, 56, 59}};
  auto bass = loop.Bus(), plucks = loop.Bus(), pad = loop.Bus(), drums = loop.Bus();
  Rng rng(101);
  const double sx = loop.Sixteenth();

  // Tiptoeing bass: root, repeat, fifth, octave, fifth, then a step into the next bar's root.
  for (int bar = 0; bar < 8; ++bar) {
    // The modulo lets the last bar lead into the first, so the bass line also closes the loop.
    const double r = roots[bar], next = roots[(bar + 1) % 8];
    // Steps in from a semitone below when the next root is higher, otherwise from a semitone
    // above: 45 to 41 passes through 42, and 40 to 45 through 44.
    const double approach = next + (next > r ? -1 : 1);
    const Note line[] = {{bar, 0, r, 2}, {bar, 3, r, 1}, {bar, 6, r + 7, 2}, {bar, 10, r + 12, 1},
                         {bar, 12, r + 7, 1.5}, {bar, 14, approach, 1}};
    // Notes sound for 80% of their written length, which leaves gaps between them, and the first
    // of each bar is accented.
    for (const Note& n : line) loop.Add(bass, Bass(n.midi, n.len * sx * 0.8, 900), n.bar, n.pos, n.pos == 0 ? 1.0 : 0.8);
  }

  const Note melody[] = {
      {0, 0, 69, 2},  {0, 3, 72, 1},  {0, 4, 76, 2},  {0, 8, 74, 1},  {0, 10, 72, 2}, {0, 12, 71, 2},
      {1, 0, 69, 4},  {1, 6, 64, 1},  {1, 7, 69, 1},
      {2, 0, 72, 2},  {2, 3, 69, 1},  {2, 4, 65, 2},  {2, 8, 69, 1},  {2, 10, 72, 2}, {2, 12, 74, 1}, {2, 14, 72, 1},
      {3, 0, 71, 3},  {3, 4, 68, 2},  {3, 8, 64, 2},  {3, 12, 68, 1}, {3, 14, 71, 1},
      {4, 0, 69, 2},  {4, 3, 72, 1},  {4, 4, 76, 2},  {4, 8, 81, 1},  {4, 10, 79, 1}, {4, 12, 76, 2},
      {5, 0, 72, 2},  {5, 4, 71, 1},  {5, 6, 69, 2},
      {6, 0, 74, 2},  {6, 3, 77, 1},  {6, 4, 76, 1},  {6, 6, 74, 2},  {6, 8, 69, 2},  {6, 12, 65, 1}, {6, 14, 69, 1},
      {7, 0, 68, 2},  {7, 4, 71, 2},  {7, 8, 74, 1},  {7, 10, 76, 2}, {7, 14, 68, 1},
  };
  // The written length sets the decay: a note of 1 gets 8 and one of 4 gets 5, so long notes ring
  // on. The gain varies a little from note to note.
  for (const Note& n : melody) loop.Add(plucks, MutedPluck(n.midi, 9 - n.len), n.bar, n.pos, rng.Range(0.8, 1.0));

  for (int bar = 0; bar < 8; ++bar) {
    loop.Add(pad, Pad(chords[size_t(bar)], 16 * sx), bar, 0, 1.0);
    for (int pos = 2; pos < 16; pos += 4) loop.Add(drums, Hat(rng.Next(), 0.015), bar, pos, rng.Range(0.7, 1.0));
    // Every second bar gets a quiet extra hat on its last sixteenth, leading into the next.
    if (bar % 2 == 1) loop.Add(drums, Hat(rng.Next(), 0.01), bar, 15, 0.4);
    for (int pos = 4; pos < 16; pos += 8) loop.Add(drums, Snap(rng.Next()), bar, pos, rng.Range(0.85, 1.0));
  }

  // The delay is a position in the loop, so it follows the tempo and includes the swing: 6.4
  // sixteenths, or 47040 samples.
  const auto echo = Echo(plucks, loop.At(0, 6), 0.3, 2500);
  // The pad's gain is small because each chord adds three notes of up to 1.62 each. Normalise
  // follows, so only the ratios between the gains matter.
  auto mix = Sum({{&bass, 0.55}, {&plucks, 0.3}, {&echo, 0.22}, {&pad, 0.035}, {&drums, 0.12}});
  Normalise(mix, -3);
  return Clip{"music_normal", kRate, std::move(mix), -3, true};
}

// 150 bpm, straight, eight bars: Am Am F E Am Am Bb E, a galloping bass under a string ostinato.
Clip MakeAlertMusic() {
  Loop loop(150, 8, 0);
  const double roots[] = {45, 45, 41, 40, 45, 45, 46, 40};
  const std::vector<std::vector<double>> arps = {
      {69, 72, 76}, {69, 72, 76}, {65, 69, 72}, {64, 68, 71}, {69, 72, 76}, {69, 72, 76}, {70, 74, 77}, {64, 68, 71}};
  auto bass = loop.Bus(), stabs = loop.Bus(), lead = loop.Bus(), drums = loop.Bus();
  Rng rng(202);
  const double sx = loop.Sixteenth();

  // The sixteenths played in each bar; leaving out the second of each beat makes the galloping
  // rhythm.
  const int gallop[] = {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15};
  for (int bar = 0; bar < 8; ++bar) {
    const double r = roots[bar];
    for (int pos : gallop) {
      // The last bar climbs back towards A.
      double note = pos == 8 ? r + 12 : r;
      // Positions 12, 14 and 15 become r + 1, r + 3 and r + 4. With r = 40 that is 41, 43 and 44,
      // and the loop's first note is 45.
      if (bar == 7 && pos >= 12) note = r + (pos - 11);
      loop.Add(bass, Bass(note, sx * 0.9, 1400), bar, pos, pos % 4 == 0 ? 1.0 : 0.75);
    }
    // Indexes the chord tones low, middle, high, middle, once per beat.
    const int order[] = {0, 1, 2, 1};
    for (int pos = 0; pos < 16; ++pos) {
      const double note = arps[size_t(bar)][size_t(order[pos % 4])];
      // Each stab holds for 0.06 s and releases over 0.05 s, so it just overlaps the next
      // sixteenth, 0.1 s after it.
      loop.Add(stabs, Strings(note, sx * 0.6, 0.004, 0.05, 2600), bar, pos, pos % 2 == 0 ? 1.0 : 0.7);
    }
    for (int pos = 0; pos < 16; pos += 4) loop.Add(drums, Kick(), bar, pos, 1.0);
    for (int pos = 4; pos < 16; pos += 8) loop.Add(drums, Snare(rng.Next()), bar, pos, 0.8);
    // Odd sixteenths are the louder ones, filling the spaces between the kicks.
    for (int pos = 0; pos < 16; ++pos) loop.Add(drums, Hat(rng.Next(), 0.01), bar, pos, pos % 2 ? 0.5 : 0.25);
  }

  const Note line[] = {{0, 0, 76, 16}, {1, 0, 77, 8},  {1, 8, 76, 8}, {2, 0, 72, 16}, {3, 0, 71, 8},
                       {3, 8, 68, 8},  {4, 0, 76, 16}, {5, 0, 77, 8}, {5, 8, 79, 8},  {6, 0, 77, 16},
                       {7, 0, 76, 8},  {7, 8, 71, 8}};
  // Slow attack and release join the long notes; the last one is released over the start of the
  // loop.
  for (const Note& n : line) loop.Add(lead, Strings(n.midi, n.len * sx, 0.12, 0.25, 1800), n.bar, n.pos, 1.0);

  // Three sixteenths without swing, 0.3 s, so the repeats fall across the four-note figure.
  const auto echo = Echo(stabs, loop.At(0, 3), 0.25, 3000);
  auto mix = Sum({{&bass, 0.5}, {&stabs, 0.12}, {&echo, 0.08}, {&lead, 0.14}, {&drums, 0.4}});
  Normalise(mix, -3);
  return Clip{"music_alert", kRate, std::move(mix), -3, true};
}

// 76 bpm, lightly swung, eight bars of a slow heist-film vamp: Dm7 G7 Cmaj7 A7, twice,
// the second time with a vibraphone-like answer. Calm enough to sit under the menu.
Clip MakeMenuMusic() {
  Loop loop(76, 8, 0.3);
  const double roots[] = {38, 43, 36, 45, 38, 43, 36, 45};
  const std::vector<std::vector<double>> chords = {
      {53, 57, 60, 64}, {53, 59, 62, 65}, {52, 55, 59, 64}, {49, 55, 57, 61},
      {53, 57, 60, 64}, {53, 59, 62, 65}, {52, 55, 59, 64}, {49, 55, 57, 61}};
  auto bass = loop.Bus(), keys = loop.Bus(), pad = loop.Bus(), drums = loop.Bus();
  Rng rng(303);
  const double sx = loop.Sixteenth();

  // A walking bass: root, third, fifth and a step into the next bar.
  for (int bar = 0; bar < 8; ++bar) {
    const double r = roots[bar], next = roots[(bar + 1) % 8];
    // The last note is a semitone above the coming root and falls into it, across the loop's end
    // too.
    const Note line[] = {{bar, 0, r, 3}, {bar, 4, r + 3, 3}, {bar, 8, r + 7, 3}, {bar, 12, next + 1, 3}};
    for (const Note& n : line) loop.Add(bass, Bass(n.midi, n.len * sx * 0.85, 700), n.bar, n.pos, n.pos == 0 ? 1.0 : 0.75);
  }
  // Soft chord comping on the off-beats, the chord tones as plucks.
  for (int bar = 0; bar < 8; ++bar)
    for (int pos : {2, 10})
      for (double note : chords[size_t(bar)]) loop.Add(keys, MutedPluck(note + 12, 6), bar, pos, rng.Range(0.5, 0.7));
  // The answer in the second half.
  const Note answer[] = {{4, 4, 76, 2}, {4, 6, 77, 2}, {4, 8, 81, 4}, {5, 4, 79, 2}, {5, 8, 77, 4},
                         {6, 4, 76, 2}, {6, 6, 74, 2}, {6, 8, 71, 4}, {7, 4, 73, 4}, {7, 10, 76, 4}};
  // Decay 4 against the chords' 6, along with the higher gain, lets the answer stand out over the
  // comping on the same bus.
  for (const Note& n : answer) loop.Add(keys, MutedPluck(n.midi, 4), n.bar, n.pos, 1.0);

  for (int bar = 0; bar < 8; ++bar) {
    loop.Add(pad, Pad(chords[size_t(bar)], 16 * sx), bar, 0, 1.0);
    // Hats on every eighth, with those on the beat louder; the ones between them are swung by
    // Loop::At.
    for (int pos = 0; pos < 16; pos += 2) loop.Add(drums, Hat(rng.Next(), 0.012), bar, pos, pos % 4 ? 0.45 : 0.8);
    loop.Add(drums, Snap(rng.Next()), bar, 12, 0.7);
  }

  // The swung delay is 6.3 sixteenths, about 1.24 s.
  const auto echo = Echo(keys, loop.At(0, 6), 0.35, 2200);
  auto mix = Sum({{&bass, 0.55}, {&keys, 0.22}, {&echo, 0.2}, {&pad, 0.04}, {&drums, 0.08}});
  Normalise(mix, -3);
  return Clip{"music_menu", kRate, std::move(mix), -3, true};
}

}  // namespace soundgen
