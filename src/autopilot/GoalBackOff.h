#pragma once
// How much a goal has been given up on lately: each try at it that a
// guard's look cut short adds one, and what has built up halves every
// `halfLife` seconds. The bot weighs a goal that much farther, so a goal
// whose watchers keep turning it back gives way to the rest of the level
// for a while and is tried again once they have moved on.
#include <map>

namespace lf {

class GoalBackOff {
 public:
  explicit GoalBackOff(double halfLife = 60, double together = 1) : halfLife_(halfLife), together_(together) {}

  // A try at `goal` was cut short at `now`. Cuts within `together` seconds
  // of the last counted one are the same try (the bot turning back twice
  // on one getaway).
  void CutShort(const void* goal, double now);
  // What has built up for `goal` by `now` (0 for a goal never cut short).
  float Weight(const void* goal, double now) const;

 private:
  struct Tally {
    float weight = 0;
    double at = 0;  // when it was last counted
  };
  float Faded(const Tally& t, double now) const;

  double halfLife_;
  double together_;
  std::map<const void*, Tally> tallies_;
};

}  // namespace lf
