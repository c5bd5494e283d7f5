// Which lamps light a mesh.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/LampChoice.h"

namespace lf::platform {
namespace {

LampSetup Lamp(float x, float range = 5, float intensity = 1) {
  LampSetup l;
  l.position = {x, 0, 0};
  l.range = range;
  l.intensity = intensity;
  return l;
}

TEST(LampChoice, NearestReachingLampsFirstAtMostMax) {
  struct Case {
    const char* name;
    std::vector<LampSetup> lamps;
    float radius;
    int max;
    std::vector<int> want;  // indices into lamps, in order
  };
  // A lamp counts when its reach meets the ball: a distance of 6 is beyond 5 + 0.5 but within 5 +
  // 1.5. In the full-list case the lamps at 4 and 3 come first and could fill both places, yet
  // those at 2 and 1 must replace them, giving {3, 2}.
  const std::vector<Case> cases = {
      {"none", {}, 1, 4, {}},
      {"one in reach", {Lamp(3)}, 0.5f, 4, {0}},
      {"out of reach", {Lamp(6, 5)}, 0.5f, 4, {}},
      // 6 away with a ball of 1.5: the lamp's reach of 5 touches the ball.
      {"reach touches the ball", {Lamp(6, 5)}, 1.5f, 4, {0}},
      {"sorted by distance", {Lamp(4), Lamp(-1), Lamp(2.5f), Lamp(-3)}, 0, 4, {1, 2, 3, 0}},
      {"the farthest fall off", {Lamp(4), Lamp(-1), Lamp(2.5f), Lamp(-3), Lamp(0.5f), Lamp(3.5f)}, 0, 3, {4, 1, 2}},
      {"a near lamp after a full list still gets in", {Lamp(4), Lamp(3), Lamp(2), Lamp(1)}, 0, 2, {3, 2}},
      {"dark lamps are left out", {Lamp(1, 5, 0), Lamp(2)}, 0, 4, {1}},
      {"max zero", {Lamp(1)}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // NearestLamps gives back pointers to the lamps passed in, so the check compares addresses and
    // c.lamps has to outlive out. A case must not ask for a max above 8, the length of out.
    const LampSetup* out[8] = {};
    const int n = NearestLamps(c.lamps, {0, 0, 0}, c.radius, out, c.max);
    ASSERT_EQ(n, int(c.want.size()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], &c.lamps[size_t(c.want[size_t(i)])]) << "place " << i;
  }
}

}  // namespace
}  // namespace lf::platform
