// soundgen: synthesises every sound of Lightfingers into content/sounds.
//
// Re-run after changing a sound, then commit the WAVs it writes:
//   cmake --build <build dir> --target soundgen
//   <build dir>/tools/soundgen [--out DIR] [--check-only]
// Without --out it writes to the repository's content/sounds. After
// writing it reads every file back and checks it: peak below -1 dBFS,
// effects starting and ending in silence, loops joining without a jump
// (the step across the seam no larger than the loop's ordinary steps).
// Output is deterministic: the same source writes the same bytes.
//
// Every clip is 16-bit mono at 44.1 kHz, the rate the game mixes at, so
// loading one is a copy and never a resampling.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "Wav.h"

namespace {

using namespace soundgen;

double Db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

struct Report {
  double seconds, peakDb, rmsDb, seamRatio;
  bool ok;
};

// The jump across the seam compared with the loop's 99.9th-percentile step.
double SeamRatio(const std::vector<float>& s) {
  std::vector<double> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
  const double p999 = steps[steps.size() * 999 / 1000];
  return std::fabs(s.front() - s.back()) / std::max(p999, 1e-9);
}

Report Check(const std::string& path, bool loops) {
  int rate = 0;
  std::vector<float> s;
  std::string error;
  if (!ReadWav(path, rate, s, error) || s.empty()) {
    std::fprintf(stderr, "soundgen: %s\n", error.c_str());
    return {0, 0, 0, 0, false};
  }
  double peak = 0, sum = 0;
  for (float v : s) {
    peak = std::max(peak, double(std::fabs(v)));
    sum += double(v) * v;
  }
  Report r{double(s.size()) / rate, Db(peak), Db(std::sqrt(sum / double(s.size()))), 0, true};
  r.ok = r.peakDb < -1.0;
  if (loops) {
    r.seamRatio = SeamRatio(s);
    r.ok = r.ok && r.seamRatio <= 1.0;
  } else {
    const float lsb = 4.0f / 32768;  // dither leaves a few steps of noise at most
    r.ok = r.ok && std::fabs(s.front()) <= lsb && std::fabs(s.back()) <= lsb;
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = SOUNDGEN_DEFAULT_OUT;
  bool write = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--check-only") write = false;
    else {
      std::fprintf(stderr, "usage: soundgen [--out DIR] [--check-only]\n");
      return 2;
    }
  }
  std::vector<Clip> clips = MakeEffects();
  clips.push_back(MakeNormalMusic());
  clips.push_back(MakeAlertMusic());
  clips.push_back(MakeMenuMusic());

  bool allOk = true;
  std::printf("%-16s %8s %9s %9s %6s\n", "clip", "seconds", "peak dB", "rms dB", "seam");
  for (const Clip& c : clips) {
    const std::string path = out + "/" + c.name + ".wav";
    std::string error;
    if (write && !WriteWav(path, c, error)) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
    const Report r = Check(path, c.loops);
    allOk = allOk && r.ok;
    std::printf("%-16s %8.3f %9.2f %9.2f %6s %s\n", c.name.c_str(), r.seconds, r.peakDb, r.rmsDb,
                c.loops ? std::to_string(r.seamRatio).substr(0, 5).c_str() : "-", r.ok ? "ok" : "FAILED");
  }
  return allOk ? 0 : 1;
}
