#include "platform/audio/Resample.h"

#include <cmath>
#include <cstdint>
#include <numeric>

namespace lf::platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kZeroCrossings = 16;  // per side, at the lower of the two rates

double Sinc(double x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }
double Blackman(double x) { return 0.42 + 0.5 * std::cos(kPi * x) + 0.08 * std::cos(2 * kPi * x); }

// One set of taps per fractional position; the positions of output frames
// repeat with period `phases` because the rates are integers.
struct Kernel {
  int halfWidth = 0;
  int phases = 0;
  std::vector<float> taps;  // phases x (2 * halfWidth)

  Kernel(int64_t from, int64_t to) {
    const int64_t g = std::gcd(from, to);
    phases = int(to / g);
    const double cutoff = std::min(1.0, double(to) / double(from));
    halfWidth = int(std::ceil(kZeroCrossings / cutoff));
    const int width = 2 * halfWidth;
    taps.resize(size_t(phases) * size_t(width));
    for (int q = 0; q < phases; ++q) {
      const double frac = double(q) / phases;
      float* row = &taps[size_t(q) * size_t(width)];
      double sum = 0;
      for (int k = 0; k < width; ++k) {
        const double d = frac - double(k - halfWidth + 1);  // distance from tap to the output position
        const double w = cutoff * Sinc(cutoff * d) * Blackman(d / halfWidth);
        row[k] = float(w);
        sum += w;
      }
      for (int k = 0; k < width; ++k) row[k] = float(row[k] / sum);  // unit gain at DC for every phase
    }
  }
};

}  // namespace

std::vector<float> ResampleLooped(const std::vector<float>& in, int channels, int fromRate, int toRate) {
  if (fromRate == toRate || in.empty() || channels < 1) return in;
  const int64_t n = int64_t(in.size()) / channels;
  const int64_t from = fromRate, to = toRate;
  const int64_t g = std::gcd(from, to);
  const int64_t m = std::max<int64_t>(1, (n * to + from / 2) / from);
  Kernel kernel(from, to);
  const int width = 2 * kernel.halfWidth;
  std::vector<float> out(size_t(m) * size_t(channels));
  // Output frame j sits at input position j * from / to: its whole part
  // `base` and its fraction (the kernel's phase, in units of 1 / phases)
  // step on per frame, without a division.
  int64_t base = 0, phase = 0;
  const int64_t stepWhole = from / to, stepPhase = (from % to) / g, phases = kernel.phases;
  for (int64_t j = 0; j < m; ++j) {
    const float* row = &kernel.taps[size_t(phase) * size_t(width)];
    const int64_t first = base - kernel.halfWidth + 1;
    // Away from the ends the taps read straight through; only the first and
    // last few frames wrap round (the same sums either way).
    const bool inside = first >= 0 && first + width <= n;
    for (int c = 0; c < channels; ++c) {
      double acc = 0;
      if (inside) {
        const float* src = &in[size_t(first * channels + c)];
        for (int k = 0; k < width; ++k) acc += double(row[k]) * src[size_t(k * channels)];
      } else {
        int64_t i = first % n;  // once per frame near the ends; then stepped
        if (i < 0) i += n;
        for (int k = 0; k < width; ++k) {
          acc += double(row[k]) * in[size_t(i * channels + c)];
          if (++i == n) i = 0;
        }
      }
      out[size_t(j * channels + c)] = float(acc);
    }
    base += stepWhole;
    phase += stepPhase;
    if (phase >= phases) {
      phase -= phases;
      ++base;
    }
  }
  return out;
}

}  // namespace lf::platform
