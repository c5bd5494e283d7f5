/*
 * Sums seconds and draw counts over a run and divides them by the number of finished frames when
 * asked. Add and AddDraws may run several times within a frame, but FrameDone has to run once per
 * frame, or the averages no longer describe one frame.
 */
#include "platform/core/FrameSplit.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Format.h"

namespace lf::platform {

const char* FrameSplit::Name(Part part) {
  switch (part) {
    case Logic: return "logic";
    case SceneLists: return "scene lists";
    case GlCalls: return "GL calls";
    case GlWait: return "GL wait";
    default: return "?";
  }
}

void FrameSplit::Add(Part part, double seconds) {
  if (part < 0 || part >= kParts || !std::isfinite(seconds) || seconds <= 0) return;
  seconds_[size_t(part)] += seconds;
}

void FrameSplit::AddDraws(int meshDraws, int meshBatches, int culledDraws, int hiddenByRooms) {
  hiddenByRooms_ += hiddenByRooms;
  meshDraws_ += meshDraws;
  meshBatches_ += meshBatches;
  culledDraws_ += culledDraws;
}

double FrameSplit::MeanMilliseconds(Part part) const {
  if (frames_ <= 0 || part < 0 || part >= kParts) return 0;
  // For example, 0.5 seconds over 100 frames gives 5 ms.
  return 1000.0 * seconds_[size_t(part)] / double(frames_);
}

std::string FrameSplit::Report() const {
  char buffer[160];
  std::string out = Format("frame-stats: {} frames", frames_);
  double total = 0;
  for (int p = 0; p < kParts; ++p) {
    const double ms = MeanMilliseconds(Part(p));
    total += ms;
    std::snprintf(buffer, sizeof buffer, ", %s %.2f ms", Name(Part(p)), ms);
    out += buffer;
  }
  // Before the first finished frame the divisor is 1, so the draw counts print as raw sums while
  // the times print as 0.
  const double n = frames_ > 0 ? double(frames_) : 1.0;
  std::snprintf(buffer, sizeof buffer, ", total %.2f ms; mesh draws %.0f in %.0f batches, %.0f culled, %.0f in unseen rooms",
                total, meshDraws_ / n, meshBatches_ / n, culledDraws_ / n, hiddenByRooms_ / n);
  return out + buffer;
}

}  // namespace lf::platform
