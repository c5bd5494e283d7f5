#pragma once
// Small synthesis toolkit of the sound generator: a repeatable random
// source, envelopes, filters and mixing into a sample buffer.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// xorshift64*: the same numbers on every machine, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  double Uniform() { return double(Next() >> 11) / double(1ull << 53); }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  double Noise() { return 2 * Uniform() - 1; }  // white, [-1, 1)

 private:
  uint64_t state_;
};

// A finished sound: mono samples in [-1, 1] at `rate`.
struct Clip {
  std::string name;
  int rate = 44100;
  std::vector<float> samples;
  double peakDb = -3;  // level its peak is normalised to
  bool loops = false;
};

double MidiHz(double note);
double DbGain(double db);

// Raised-cosine rise over `attack` seconds, then exponential decay with time constant `tau`.
double Pluck(double t, double attack, double tau);
// Rise over `attack`, hold at 1, fall over `release` to reach 0 at `length`.
double Gate(double t, double attack, double release, double length);

// RBJ biquad; coefficients may be recomputed per sample for sweeps.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  void Set(Kind kind, double hz, double q, int rate);
  float Process(float x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds `part` into `into` at `start`; with `wrap`, samples past the end
// come round to the beginning (how loop tails reach the loop's start).
void MixInto(std::vector<float>& into, const std::vector<float>& part, long start, double gain, bool wrap);

// Fades in over `inSeconds` and out over `outSeconds` to exact silence, so a clip never clicks.
void FadeEnds(std::vector<float>& s, int rate, double inSeconds, double outSeconds);
double PeakOf(const std::vector<float>& s);
void Normalise(std::vector<float>& s, double peakDb);

}  // namespace soundgen
