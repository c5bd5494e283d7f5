/*
 * Builds each sound effect by rendering short synthetic layers and adding them into one mono
 * buffer. Render turns a function of time into samples; the noise, thump, ping and chime helpers
 * use it to make layers, MixInto places those at sample offsets, and Finish fades, normalises and
 * wraps the result as a one-shot Clip. The filters, phases and counters captured by the lambdas
 * rely on Render calling them once per sample in time order. The siren bypasses Finish, because a
 * loop must not fade at its ends. Random sources are local with fixed seeds, so no sound depends
 * on which others were made before it.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace soundgen {

namespace {

constexpr int kRate = 44100;
using Kind = Biquad::Kind;

// Samples `at` at t = i / kRate. The length is cut down to whole samples: 0.5 s gives 22050 of
// them, the last at t = 22049 / 44100, so t stays below `seconds`.
std::vector<float> Render(double seconds, const std::function<double(double)>& at) {
  std::vector<float> s(size_t(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(at(double(i) / kRate));
  return s;
}

// White noise through a fixed filter, shaped by `env`.
std::vector<float> FilteredNoise(double seconds, Kind kind, double hz, double q, uint64_t seed,
                                 const std::function<double(double)>& env) {
  // The generator and filter start afresh on each call, so layers with equal seeds draw the same
  // noise; layers within one sound take different seeds to stay unrelated.
  Rng rng(seed);
  Biquad f;
  f.Set(kind, hz, q, kRate);
  // The envelope multiplies the filter's output, so the filter keeps running on full-level noise
  // and its ringing cannot outlast `env`.
  return Render(seconds, [&](double t) { return f.Process(float(rng.Noise())) * env(t); });
}

// A sine whose frequency glides exponentially from `from` to `to` with time constant `glide`.
std::vector<float> Thump(double seconds, double from, double to, double glide, double tau) {
  // The phase is summed step by step because the pitch moves; sin(kTwoPi * hz * t) with a changing
  // hz would bend the pitch by more than the glide asks for.
  double phase = 0;
  return Render(seconds, [&](double t) {
    // After one `glide` about 37% of the gap is left: from 110 to 50 Hz with glide 0.03, the pitch
    // at 0.03 s is 50 + 60 * 0.37, about 72 Hz.
    const double hz = to + (from - to) * std::exp(-t / glide);
    phase += kTwoPi * hz / kRate;
    return std::sin(phase) * Pluck(t, 0.002, tau);
  });
}

// Struck metal: inharmonic partials, the higher ones dying sooner.
std::vector<float> Ping(double seconds, double hz, double tau) {
  static const double ratio[] = {1.0, 2.76, 5.40, 8.93};
  static const double amp[] = {1.0, 0.45, 0.2, 0.05};
  return Render(seconds, [&](double t) {
    double v = 0;
    // Partials at 16 kHz or above are left out, well under the 22050 Hz limit where they would
    // fold back as false tones. For 2100 Hz the third, 11340 Hz, stays and the fourth, 18753 Hz,
    // is dropped. Partial k decays with tau / (1 + k), so the fourth would fade four times as fast
    // as the first.
    for (int k = 0; k < 4; ++k)
      if (hz * ratio[k] < 16000) v += amp[k] * std::sin(kTwoPi * hz * ratio[k] * t) * Pluck(t, 0.0008, tau / (1 + k));
    return v;
  });
}

// A soft bell: a sine with a little octave and twelfth.
std::vector<float> Chime(double seconds, double hz, double tau) {
  return Render(seconds, [&](double t) {
    // The overtones carry their own decay on top of the shared Pluck, so the tone starts bright
    // and soon thins to a plain sine.
    return (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2 * hz * t) * std::exp(-t / (tau * 0.4)) +
            0.08 * std::sin(kTwoPi * 3 * hz * t) * std::exp(-t / (tau * 0.2))) *
           Pluck(t, 0.003, tau);
  });
}

// Band-limited sawtooth (harmonics up to `top` Hz), phase kept across a changing pitch.
class Saw {
 public:
  // `top` should stay below half of kRate so that no harmonic folds back.
  explicit Saw(double top) : top_(top) {}
  // Advances by one sample, so it has to be called once for each sample. `hz` must be above zero,
  // or the harmonic loop has no end.
  double Next(double hz) {
    phase_ += hz / kRate;
    // The phase is counted in cycles and kept in [0, 1). Dropping whole cycles changes nothing
    // audible, since harmonic h then moves by h whole turns.
    phase_ -= std::floor(phase_);
    double v = 0;
    // Harmonic h has amplitude 1 / h, as in a sawtooth. At 150 Hz with top 3000 the sum runs to h
    // = 19, because 20 * 150 is not below 3000.
    for (int h = 1; h * hz < top_; ++h) v += std::sin(kTwoPi * h * phase_) / h;
    return v;
  }

 private:
  double top_;
  double phase_ = 0;
};

// Fading comes before normalising so that the peak is measured on the samples that are kept; a
// fade applied later could lower a peak lying near either end. Takes its own copy of the samples
// and marks the clip as not looping.
Clip Finish(const char* name, std::vector<float> s, double peakDb, double fadeIn = 0.0005, double fadeOut = 0.01) {
  FadeEnds(s, kRate, fadeIn, fadeOut);
  Normalise(s, peakDb);
  return Clip{name, kRate, std::move(s), peakDb, false};
}

Clip ClickSound() {
  auto s = Render(0.06, [](double t) {
    return 0.6 * std::sin(kTwoPi * 1900 * t) * Pluck(t, 0.0005, 0.006) +
           0.3 * std::sin(kTwoPi * 3100 * t) * Pluck(t, 0.0005, 0.004) +
           0.25 * std::sin(kTwoPi * 620 * t) * Pluck(t, 0.001, 0.012);
  });
  // A very short burst of high noise gives the attack its edge; the three sines carry the pitch.
  MixInto(s, FilteredNoise(0.02, Kind::HighPass, 4000, 0.7, 11, [](double t) { return Pluck(t, 0.0003, 0.002); }), 0,
          0.25, false);
  return Finish("click", s, -8);
}

Clip GrabSound() {
  std::vector<float> s(size_t(0.6 * kRate));
  MixInto(s, Ping(0.5, 2100, 0.16), 0, 1.0, false);
  // The second, higher ping starts at 0.07 s and ends at 0.57 s, inside the 0.6 s buffer.
  // Lengthening a layer means checking its start plus its length against the buffer.
  MixInto(s, Ping(0.5, 2650, 0.2), long(0.07 * kRate), 0.9, false);
  // The rustle of a note being picked up.
  MixInto(s, FilteredNoise(0.12, Kind::BandPass, 4500, 0.8, 12, [](double t) { return Gate(t, 0.01, 0.08, 0.12); }),
          0, 0.35, false);
  return Finish("grab", s, -4);
}

Clip ItemCollectSound() {
  std::vector<float> s(size_t(1.1 * kRate));
  const double notes[] = {81, 85, 88, 93};  // A major arpeggio, rising
  // Notes start 0.07 s apart and ring over each other, at gains 1.0, 0.9, 0.8 and 0.7. The last
  // runs from 0.21 to 1.01 s, within the 1.1 s buffer.
  for (int i = 0; i < 4; ++i) MixInto(s, Chime(0.8, MidiHz(notes[i]), 0.3), long(i * 0.07 * kRate), 1.0 - 0.1 * i, false);
  return Finish("itemCollect", s, -4);
}

Clip WrongSound() {
  std::vector<float> s(size_t(0.4 * kRate));
  for (int i = 0; i < 2; ++i) {
    // Each buzz gets new oscillators and a new filter, so the second starts from rest. The saws
    // run at 150 and 152.25 Hz, and their slow drift against each other roughens the tone.
    Saw a(3000), b(3000);
    Biquad lp;
    lp.Set(Kind::LowPass, 1600, 0.7, kRate);
    const double hz = i == 0 ? 150 : 140;
    auto buzz = Render(0.13, [&](double t) {
      return lp.Process(float(a.Next(hz) + b.Next(hz * 1.015))) * Gate(t, 0.01, 0.035, 0.13);
    });
    MixInto(s, buzz, long(i * 0.18 * kRate), 1.0, false);
  }
  return Finish("wrong", s, -6);
}

// Settings of one foot: `body` is the pitch in Hz the thump settles on, `cut` the low-pass limit
// of the impact noise, `scuff` the centre of the sole's noise band, and `toeDelay` the seconds
// until that scuff starts. FootstepSound uses both `seed` and `seed` + 1, so two steps need seeds
// at least two apart to share no noise.
struct Step {
  const char* name;
  double body, cut, scuff, toeDelay;
  uint64_t seed;
};

Clip FootstepSound(const Step& p) {
  std::vector<float> s(size_t(0.22 * kRate));
  MixInto(s, FilteredNoise(0.2, Kind::LowPass, p.cut, 0.8, p.seed, [](double t) { return Pluck(t, 0.002, 0.025); }),
          0, 1.0, false);
  // The thump starts 1.4 times above `body`: for 95 Hz it drops from 133 Hz.
  MixInto(s, Thump(0.2, p.body * 1.4, p.body, 0.02, 0.035), 0, 0.6, false);
  MixInto(s,
          FilteredNoise(0.15, Kind::BandPass, p.scuff, 1.2, p.seed + 1, [](double t) { return Pluck(t, 0.008, 0.03); }),
          long(p.toeDelay * kRate), 0.25, false);
  return Finish(p.name, s, -10);
}

Clip CrouchSound() {
  Rng rng(21);
  Biquad wobble;
  wobble.Set(Kind::LowPass, 25, 0.7, kRate);
  const double len = 0.5;
  std::vector<double> texture(size_t(len * kRate));
  // A 25 Hz low-pass leaves only slow movement and takes away most of the level, hence the factor
  // 8 going in. The absolute value makes it usable as a loudness curve.
  for (double& v : texture) v = std::fabs(wobble.Process(float(rng.Noise() * 8)));
  Rng noise(22);
  Biquad high, mid, soft;
  high.Set(Kind::BandPass, 2600, 0.7, kRate);
  mid.Set(Kind::BandPass, 1200, 1.0, kRate);
  soft.Set(Kind::LowPass, 4500, 0.7, kRate);
  // Index into `texture`, which has as many entries as Render makes samples because both lengths
  // come from `len`. Keep the two tied together, or the lambda reads past the end.
  size_t i = 0;
  auto s = Render(len, [&](double t) {
    // Within the clip t / len stays in [0, 1), so the sine is never negative; a negative base with
    // the power 1.5 would give NaN.
    const double hump = std::pow(std::sin(kPi * t / len), 1.5);
    const double n = noise.Noise();
    // Both bands filter the same noise value, so they move as one sound. The added 0.5 keeps some
    // hiss where the texture falls to zero.
    const double v = (high.Process(float(n)) + 0.7 * mid.Process(float(n))) * hump * (0.5 + texture[i]);
    ++i;
    return soft.Process(float(v));
  });
  return Finish("crouch", s, -10, 0.005, 0.02);
}

// Push-off: a short scuff of both soles and a breath taken with the effort.
Clip JumpSound() {
  std::vector<float> s(size_t(0.3 * kRate));
  MixInto(s, FilteredNoise(0.12, Kind::BandPass, 1800, 1.0, 41, [](double t) { return Pluck(t, 0.003, 0.03); }), 0,
          0.8, false);
  // A weak low thump gives the scuff some weight; the breath added next starts at 0.03 s and ends
  // at 0.25 s, before the 0.3 s buffer does.
  MixInto(s, Thump(0.15, 120, 85, 0.02, 0.03), 0, 0.5, false);
  // The breath: airy noise that swells and fades.
  MixInto(s,
          FilteredNoise(0.22, Kind::BandPass, 900, 0.6, 42,
                        [](double t) { return std::pow(std::sin(kPi * std::min(t / 0.22, 1.0)), 2); }),
          long(0.03 * kRate), 0.35, false);
  return Finish("jump", s, -12, 0.001, 0.02);
}

// Landing: the body's weight on both feet, lower and fuller than a step,
// with a shoe's slap over it.
Clip LandSound() {
  std::vector<float> s(size_t(0.35 * kRate));
  // The heaviest layer, gliding from 110 to 50 Hz; the slap comes 12 ms later, so the weight is
  // heard first.
  MixInto(s, Thump(0.32, 110, 50, 0.03, 0.07), 0, 1.0, false);
  MixInto(s, FilteredNoise(0.2, Kind::LowPass, 800, 0.8, 43, [](double t) { return Pluck(t, 0.001, 0.03); }), 0,
          0.7, false);
  MixInto(s, FilteredNoise(0.1, Kind::BandPass, 2600, 1.4, 44, [](double t) { return Pluck(t, 0.002, 0.015); }),
          long(0.012 * kRate), 0.25, false);
  return Finish("land", s, -9);
}

// Standing up: cloth sliding the other way from the crouch, rising in pitch.
Clip StandUpSound() {
  Rng noise(45);
  Biquad band, soft;
  soft.Set(Kind::LowPass, 5000, 0.7, kRate);
  const double len = 0.38;
  auto s = Render(len, [&](double t) {
    // The centre climbs in a straight line from 900 to 3100 Hz. Only the coefficients are set anew
    // for each sample; `band` lives outside the lambda so that its filter memory carries on
    // through the sweep.
    band.Set(Kind::BandPass, 900 + 2200 * (t / len), 0.9, kRate);
    const double hump = std::pow(std::sin(kPi * t / len), 1.2);
    return soft.Process(band.Process(float(noise.Noise())) * float(hump));
  });
  return Finish("standup", s, -12, 0.005, 0.02);
}

// `from`, `to` and `tau` shape the thump, and `grit` is the gain of the 420 Hz noise band. The
// noise seeds are fixed, so variants share their noise and differ only by these arguments.
Clip HitSound(const char* name, double from, double to, double tau, double grit) {
  std::vector<float> s(size_t(0.5 * kRate));
  MixInto(s, Thump(0.5, from, to, 0.04, tau), 0, 1.0, false);
  MixInto(s, FilteredNoise(0.1, Kind::LowPass, 1200, 0.7, 31, [](double t) { return Pluck(t, 0.001, 0.015); }), 0,
          0.5, false);
  MixInto(s, FilteredNoise(0.2, Kind::BandPass, 420, 1.5, 32, [](double t) { return Pluck(t, 0.002, 0.04); }), 0,
          grit, false);
  return Finish(name, s, -4);
}

Clip DeathSound() {
  const double len = 2.2;
  std::vector<float> s(size_t(len * kRate));
  MixInto(s, Thump(0.6, 120, 45, 0.05, 0.15), 0, 1.0, false);
  // A falling minor arpeggio; the last note sags a semitone and fades.
  const double notes[] = {64, 60, 57};
  for (int i = 0; i < 3; ++i) {
    // Notes start at 0.08, 0.34 and 0.60 s. The short ones last 0.3 s, so each overlaps the next
    // by 0.04 s, and the last layer ends at 2.15 s of 2.2.
    const double start = 0.08 + 0.26 * i, dur = i == 2 ? 1.5 : 0.3;
    Saw saw(2500);
    Biquad lp;
    lp.Set(Kind::LowPass, 1100, 0.7, kRate);
    const double hz0 = MidiHz(notes[i]);
    auto tone = Render(dur + 0.05, [&](double t) {
      // At t = dur the exponent is -1/12, which is one semitone down, a factor of about 0.944.
      const double sag = i == 2 ? std::pow(2.0, -t / dur / 12.0) : 1.0;
      // The vibrato grows over 0.4 s, so the 0.3 s notes reach at most three quarters of its 0.4%
      // depth.
      const double vibrato = 1 + 0.004 * std::sin(kTwoPi * 5 * t) * std::min(1.0, t / 0.4);
      return lp.Process(float(saw.Next(hz0 * sag * vibrato))) * Gate(t, 0.02, i == 2 ? 1.0 : 0.12, dur);
    });
    MixInto(s, tone, long(start * kRate), 0.5, false);
  }
  return Finish("death", s, -4);
}

// Stick-slip friction: a jittery pulse train ringing a few wood resonances.
Clip DoorOpenSound() {
  const double len = 0.95;
  Rng rng(41);
  Biquad r1, r2, r3, smooth;
  r1.Set(Kind::BandPass, 520, 25, kRate);
  r2.Set(Kind::BandPass, 1150, 30, kRate);
  r3.Set(Kind::BandPass, 2300, 30, kRate);
  smooth.Set(Kind::LowPass, 2500, 0.7, kRate);  // rounded pulses ring the wood without a broadband tick
  // Time of the next pulse. It starts at 0.1 s, which leaves the opening to the latch click mixed
  // in below.
  double next = 0.1;
  auto s = Render(len, [&](double t) {
    double pulse = 0;
    if (t >= next && t < 0.85) {
      // The rate lies between 55 - 35 - 8 = 12 and 98 pulses a second. It must stay above zero, or
      // `next` would move backwards.
      const double rate = 55 + 35 * std::sin(kTwoPi * 1.3 * t) + rng.Range(-8, 8);
      next = t + 1.0 / rate;
      pulse = rng.Range(0.6, 1.0);
    }
    const double p = smooth.Process(float(pulse));
    // The narrow filters get only single-sample pulses and answer faintly; the factor 40 lifts the
    // creak to balance the latch. The gate is shifted by the same 0.1 s and closes at 0.85 s, when
    // the pulses stop.
    return 40 * (r1.Process(float(p)) + 0.8 * r2.Process(float(p)) + 0.4 * r3.Process(float(p))) *
           Gate(t - 0.1, 0.1, 0.2, 0.75);
  });
  MixInto(s, FilteredNoise(0.03, Kind::BandPass, 3000, 2, 42, [](double t) { return Pluck(t, 0.0005, 0.004); }), 0,
          0.6, false);
  MixInto(s, Ping(0.05, 2400, 0.02), long(0.002 * kRate), 0.15, false);
  return Finish("door_open", s, -4);
}

Clip DoorCloseSound() {
  std::vector<float> s(size_t(0.65 * kRate));
  MixInto(s, FilteredNoise(0.16, Kind::LowPass, 900, 0.7, 51, [](double t) { return Gate(t, 0.12, 0.03, 0.16); }), 0,
          0.2, false);
  // The sliding noise swells for 0.12 s and ends at 0.16 s, so the slam falls just as it dies
  // away.
  const long hit = long(0.15 * kRate);
  MixInto(s, Thump(0.45, 95, 55, 0.03, 0.08), hit, 1.0, false);
  MixInto(s, FilteredNoise(0.2, Kind::BandPass, 260, 2, 52, [](double t) { return Pluck(t, 0.001, 0.05); }), hit, 0.6,
          false);
  // The latch follows the slam by 25 ms, close enough to belong to it and late enough to be heard
  // apart.
  const long latch = long(0.175 * kRate);
  MixInto(s, FilteredNoise(0.02, Kind::BandPass, 3200, 3, 53, [](double t) { return Pluck(t, 0.0005, 0.003); }), latch,
          0.5, false);
  MixInto(s, Ping(0.05, 2800, 0.015), latch, 0.15, false);
  return Finish("door_close", s, -4);
}

Clip UnlockSound() {
  std::vector<float> s(size_t(0.8 * kRate));
  MixInto(s, Ping(0.05, 3400, 0.012), 0, 0.6, false);
  MixInto(s, FilteredNoise(0.02, Kind::BandPass, 4000, 1.0, 61, [](double t) { return Pluck(t, 0.0006, 0.003); }), 0,
          0.5, false);
  // The clack comes 0.11 s after the key's click, and the two chimes follow at 0.2 and 0.26 s, the
  // later ending at 0.76 s of 0.8.
  const long clack = long(0.11 * kRate);
  MixInto(s, Ping(0.08, 1600, 0.02), clack, 0.7, false);
  MixInto(s, FilteredNoise(0.06, Kind::BandPass, 700, 1.5, 62, [](double t) { return Pluck(t, 0.001, 0.02); }), clack,
          0.8, false);
  MixInto(s, Chime(0.55, MidiHz(88), 0.22), long(0.2 * kRate), 0.22, false);
  MixInto(s, Chime(0.5, MidiHz(95), 0.2), long(0.26 * kRate), 0.18, false);
  return Finish("unlock", s, -5);
}

Clip HideSound() {
  const double len = 0.7;
  Rng rng(71);
  Biquad bp, soft;
  soft.Set(Kind::LowPass, 3500, 0.7, kRate);
  auto s = Render(len, [&](double t) {
    // Rises from 400 to 1500 Hz at 0.2 s and returns by 0.4 s. The min holds it there: unclamped,
    // the sine would reach -1 at 0.6 s and ask for a centre of -700 Hz.
    const double sweep = 400 + 1100 * std::sin(kPi * std::min(t / 0.4, 1.0));
    bp.Set(Kind::BandPass, sweep, 1.5, kRate);
    return soft.Process(bp.Process(float(rng.Noise())) * float(Gate(t, 0.12, 0.2, 0.4)));
  });
  // The knock starts while the swish is fading, in the last 0.08 s before its gate closes.
  const long knock = long(0.32 * kRate);
  MixInto(s, Thump(0.3, 150, 105, 0.02, 0.05), knock, 0.8, false);
  MixInto(s, FilteredNoise(0.1, Kind::BandPass, 320, 2, 72, [](double t) { return Pluck(t, 0.001, 0.03); }), knock, 0.5,
          false);
  return Finish("hide", s, -6, 0.005, 0.02);
}

// A wailing two-second siren loop: the sweep and every harmonic complete whole cycles.
Clip SirenSound() {
  const int rate = kRate;
  const double len = 2.0;
  const size_t n = size_t(len * rate);
  std::vector<double> hz(n);
  double cycles = 0;
  for (size_t i = 0; i < n; ++i) {
    // Sweeps between 460 and 1100 Hz once a second, starting at the lowest point. `len` must
    // therefore be a whole number of seconds for the sweep to join up.
    hz[i] = 780 + 320 * std::sin(kTwoPi * double(i) / rate - kPi / 2);
    cycles += hz[i] / rate;
  }
  // Scales the pitch so that the loop holds a whole number of cycles. A centre of 780.3 Hz would
  // give 1560.6 cycles; scaling by 1561 / 1560.6 closes the loop with a change too small to hear.
  const double tune = std::round(cycles) / cycles;
  std::vector<float> s(n);
  double phase = 0;
  Biquad lp;
  lp.Set(Kind::LowPass, 3500, 0.7, rate);
  for (int pass = 0; pass < 2; ++pass)  // the second pass starts with the filter settled on the loop
    for (size_t i = 0; i < n; ++i) {
      phase += hz[i] * tune / rate;
      phase -= std::floor(phase);
      double v = 0;
      // Odd harmonics 1, 3, 5 and 7 with weights 1, 1/5, 1/13 and 1/25.
      for (int h = 1; h <= 7; h += 2) v += std::sin(kTwoPi * h * phase) / (h * h * 0.5 + 0.5);
      s[i] = lp.Process(float(v));
    }
  Normalise(s, -6);
  return Clip{"siren", rate, std::move(s), -6, true};
}

}  // namespace

// The clips come back in the order listed. Successive hits start lower (140, 125, 110 Hz), ring
// longer and take more grit.
std::vector<Clip> MakeEffects() {
  return {
      ClickSound(),
      GrabSound(),
      ItemCollectSound(),
      WrongSound(),
      FootstepSound({"footstep_left", 95, 700, 2200, 0.03, 81}),
      FootstepSound({"footstep_right", 80, 900, 2900, 0.022, 83}),
      CrouchSound(),
      JumpSound(),
      LandSound(),
      StandUpSound(),
      HitSound("hit", 140, 55, 0.09, 0.2),
      HitSound("hit_2", 125, 48, 0.11, 0.35),
      HitSound("hit_3", 110, 42, 0.14, 0.5),
      DeathSound(),
      DoorOpenSound(),
      DoorCloseSound(),
      UnlockSound(),
      HideSound(),
      SirenSound(),
  };
}

}  // namespace soundgen
