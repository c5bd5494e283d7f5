/*
 * Keeps a fading weight per goal, recomputed from its age whenever needed.
 */
#include "autopilot/GoalBackOff.h"

#include <algorithm>
#include <cmath>

namespace lf {

float GoalBackOff::Faded(const Tally& t, double now) const {
  const double age = std::max(0.0, now - t.at);
  return t.weight * float(std::exp2(-age / halfLife_));
}

void GoalBackOff::CutShort(const void* goal, double now) {
  auto [it, fresh] = tallies_.try_emplace(goal);
  Tally& t = it->second;
  // A fresh tally's time is 0, so without the check a cut in the first moments would be dropped.
  if (!fresh && now - t.at < together_) return;
  // Fade before moving the time: weight 1, one half-life old, becomes 1.5.
  t.weight = Faded(t, now) + 1;
  t.at = now;
}

float GoalBackOff::Weight(const void* goal, double now) const {
  auto it = tallies_.find(goal);
  return it == tallies_.end() ? 0.0f : Faded(it->second, now);
}

}  // namespace lf
