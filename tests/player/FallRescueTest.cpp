#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/core/Log.h"
#include "player/FallRescue.h"

namespace lf::test {
namespace {

// The player on a 4 x 4 platform at the origin, walking forward (-z) off
// its edge towards whatever lies beyond.
struct FallCase {
  const char* name;
  bool lowerFloor;     // a second floor 3 units down beyond the edge
  bool placedInVoid;   // the level put the player where there is no ground
  bool rescued;
};

class Falling : public PlayerFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, BelowTheLowestGroundThePlayerIsPutBackWhereItLastStood) {
  const FallCase& c = GetParam();
  rt.Find("Floor")->SetActive(false);
  GameObject* platform = rt.CreateObject("Platform");
  platform->transform().SetPosition({0, -0.5f, 0});
  platform->AddComponent<BoxCollider>()->size = {4, 1, 4};
  if (c.lowerFloor) {
    GameObject* lower = rt.CreateObject("Lower");
    lower->transform().SetPosition({0, -3.5f, -12});
    lower->AddComponent<BoxCollider>()->size = {20, 1, 20};
  }
  auto* rescue = player->AddComponent<FallRescue>();
  if (c.placedInVoid) {
    // As the level set-up places the player: off, moved, on again.
    player->SetActive(false);
    player->transform().SetPosition({30, 1.08f, 0});
    player->SetActive(true);
  }
  Log::Clear();
  Settle();
  input.SetAxis("Joystick", {0, 1});
  Frames(40);  // off the edge
  input.SetAxis("Joystick", {0, 0});
  Frames(150);
  const Vec3 p = player->transform().position();
  EXPECT_EQ(rescue->rescues > 0, c.rescued);
  EXPECT_EQ(Log::Contains(LogLevel::Warning, "fell out of the level"), c.rescued);
  if (c.placedInVoid) {
    EXPECT_NEAR(p.x, 30, 1e-3) << "put back where it was placed";
    EXPECT_GT(p.y, -5.5f);
  } else if (c.rescued) {
    EXPECT_EQ(rescue->rescues, 1);
    EXPECT_TRUE(cc->isGrounded()) << "back on the platform, by its edge";
    EXPECT_NEAR(p.y, 1.08f, 0.05f);
    EXPECT_LT(std::abs(p.z), 2.0f) << "with the platform under its centre";
  } else {
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(p.y, 1.08f - 3, 0.05f) << "landed on the lower floor";
    EXPECT_NEAR(rescue->lowestGround, -3, 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Falling,
                         ::testing::Values(FallCase{"OffTheEdgeIntoTheVoid", false, false, true},
                                           FallCase{"OntoALowerFloor", true, false, false},
                                           FallCase{"PlacedOverTheVoid", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf::test
