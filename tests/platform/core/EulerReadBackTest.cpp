#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace lf::platform {
namespace {

// Angles in the reported form come back exactly from a rotation built from
// them, so a motion can compare what it reached with its target.
TEST(EulerReadBack, ReportedFormAnglesComeBackExactly) {
  const Vec3 cases[] = {{0, 0, 0},     {0, 90, 0},     {0, 180, 0},   {0, 270, 0},  {0, 359.5f, 0},
                        {0, 37.3f, 0}, {15, 200, 0},   {350, 45, 0},  {0, 0.001f, 0}, {30, 120.25f, 10}};
  for (Vec3 e : cases) {
    const Vec3 back = EulerFromQuat(QuatFromEuler(e));
    EXPECT_EQ(back, e) << e.x << "," << e.y << "," << e.z << " came back as " << back.x << "," << back.y << ","
                       << back.z;
  }
}

// Slerp towards a pose ends on it, and the angles read back exactly.
TEST(EulerReadBack, ASlerpThatArrivesReadsAsItsTarget) {
  for (float from : {0.0f, 90.0f, 180.0f, 270.0f}) {
    for (float turn : {90.0f, -90.0f, 180.0f}) {
      const Vec3 target(0, std::fmod(from + turn + 360.0f, 360.0f), 0);
      Quat q = QuatFromEuler({0, from, 0});
      q = glm::slerp(q, QuatFromEuler(target), 0.5f);
      q = glm::slerp(q, QuatFromEuler(target), 1.0f);
      EXPECT_EQ(EulerFromQuat(q), target) << from << " turned by " << turn;
    }
  }
}

}  // namespace
}  // namespace lf::platform
