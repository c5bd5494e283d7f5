/*
 * Shapes and mixes mono float sample buffers: envelopes give a gain for a time in seconds, a
 * two-pole filter runs sample by sample, and buffer helpers add, fade and scale whole sounds in
 * place. Only the filter keeps state between calls, so it needs Set before Process and its samples
 * in order.
 */
#include "Dsp.h"

#include <algorithm>

namespace soundgen {

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
double DbGain(double db) { return std::pow(10.0, db / 20.0); }

double Pluck(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
  return std::exp(-(t - attack) / tau);
}

double Gate(double t, double attack, double release, double length) {
  // The end is exclusive, and where attack and release overlap their gains multiply, so a short
  // note never reaches 1.
  if (t < 0 || t >= length) return 0;
  double g = 1;
  if (t < attack) g = 0.5 - 0.5 * std::cos(kPi * t / attack);
  const double left = length - t;
  if (left < release) g *= 0.5 - 0.5 * std::cos(kPi * left / release);
  return g;
}

void Biquad::Set(Kind kind, double hz, double q, int rate) {
  // Stays below half the sample rate, where the filter would break down: at 48000 the ceiling is
  // 21600.
  hz = std::clamp(hz, 10.0, rate * 0.45);
  const double w = kTwoPi * hz / rate;
  const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  double b0, b1, b2;
  switch (kind) {
    case Kind::LowPass: b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2; break;
    case Kind::HighPass: b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2; break;
    default: b0 = alpha, b1 = 0, b2 = -alpha; break;
  }
  const double a0 = 1 + alpha;
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
  a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Older values shift first, or both delays would hold the same sample.
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return float(y);
}

void MixInto(std::vector<float>& into, const std::vector<float>& part, long start, double gain, bool wrap) {
  const long n = long(into.size());
  if (n == 0) return;
  for (size_t i = 0; i < part.size(); ++i) {
    long at = start + long(i);
    // C++ remainders keep the sign, hence the second step: with n = 100, -3 becomes 97.
    if (wrap) at = ((at % n) + n) % n;
    else if (at < 0 || at >= n) continue;
    into[size_t(at)] += float(gain * part[i]);
  }
}

void FadeEnds(std::vector<float>& s, int rate, double inSeconds, double outSeconds) {
  // Capped at half the buffer so the two fades never overlap.
  const size_t in = std::min(s.size() / 2, size_t(inSeconds * rate));
  const size_t out = std::min(s.size() / 2, size_t(outSeconds * rate));
  for (size_t i = 0; i < in; ++i) s[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
  if (!s.empty()) s.front() = s.back() = 0;
}

double PeakOf(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::fabs(v)));
  return p;
}

void Normalise(std::vector<float>& s, double peakDb) {
  const double p = PeakOf(s);
  // Silence has no peak to divide by and stays as it is.
  if (p <= 0) return;
  const double g = DbGain(peakDb) / p;
  for (float& v : s) v = float(v * g);
}

}  // namespace soundgen
