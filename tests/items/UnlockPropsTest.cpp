// The small props that unlock events drive: sliding and turning parts,
// objects shown on cue, lamps switched on.
#include <gtest/gtest.h>

// Before the game's headers: they name MethodTable.
#include "platform/core/ComponentRegistry.h"

#include "items/LampSwitch.h"
#include "items/Mover.h"
#include "items/Reveal.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/MeshRenderer.h"

namespace lf::test {
namespace {

using namespace lf::platform;

// A bare runtime is enough here, with no player or level: the props react to scene events and to
// frames of 0.02 s.
class Props : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02f);
  }
  // Fires a scene event with one call, as an unlock event does.
  void Fire(GameObject* target, const char* method) {
    SceneEvent e;
    e.calls.push_back(SceneCall{target, "", method, {}});
    // The call has to take effect at once. The reveal and lamp tests check the result straight
    // after Fire(), with no frame between.
    e.Invoke();
  }
  Runtime rt;
};

struct MoveCase {
  const char* name;
  Vec3 offset;
  Vec3 turn;
  Vec3 endPosition;
  Vec3 endForward;
};

class MoverCases : public Props, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoverCases, OpensToItsOffsetPoseOverItsDurationAndClosesBack) {
  const MoveCase& c = GetParam();
  GameObject* drawer = rt.CreateObject("Drawer");
  // This is the closed pose: openOffset is added to it, and Close has to bring the drawer back to
  // it.
  drawer->transform().SetLocalPosition({1, 0.5f, 2});
  auto* mover = drawer->AddComponent<Mover>();
  mover->openOffset = c.offset;
  mover->openRotation = c.turn;
  mover->duration = 1;
  Frames(1);
  Fire(drawer, "Open");
  Frames(25);
  const Vec3 half = drawer->transform().localPosition();
  // Half of the one-second duration is 25 frames. The tolerance leaves room for a few frames
  // either way: the slide covers 0.4 in 50 frames, on average 0.008 a frame.
  EXPECT_NEAR(glm::length(half - (Vec3(1, 0.5f, 2) + c.offset * 0.5f)), 0, 0.03f) << "halfway after half the time";
  EXPECT_TRUE(mover->moving());
  // With the 25 before, 51 frames make 1.02 s, one frame more than the duration, so that rounding
  // in the summed time cannot leave the move unfinished.
  Frames(26);
  EXPECT_FALSE(mover->moving());
  EXPECT_NEAR(glm::length(drawer->transform().localPosition() - c.endPosition), 0, 1e-4);
  EXPECT_NEAR(glm::length(drawer->transform().forward() - c.endForward), 0, 1e-4);
  EXPECT_TRUE(mover->isOpen);
  Fire(drawer, "Close");
  Frames(51);
  EXPECT_NEAR(glm::length(drawer->transform().localPosition() - Vec3(1, 0.5f, 2)), 0, 1e-4);
  EXPECT_NEAR(glm::length(drawer->transform().forward() - kForward), 0, 1e-4);
}

// End positions are the start plus the offset: 2 + 0.4 = 2.4 for Slide and 0.5 + 0.3 = 0.8 for
// Lift. Swing has no offset, so its turn shows only in the forward vector, here compared with the
// same rotation applied to kForward.
INSTANTIATE_TEST_SUITE_P(Cases, MoverCases,
                         ::testing::Values(MoveCase{"Slide", {0, 0, 0.4f}, {0, 0, 0}, {1, 0.5f, 2.4f}, kForward},
                                           MoveCase{"Swing", {0, 0, 0}, {0, 90, 0}, {1, 0.5f, 2}, QuatFromEuler({0, 90, 0}) * kForward},
                                           MoveCase{"Lift", {0, 0.3f, 0}, {-60, 0, 0}, {1, 0.8f, 2}, QuatFromEuler({-60, 0, 0}) * kForward}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Props, AMoverStandsStillWhileTimeDoes) {
  GameObject* door = rt.CreateObject("SafeDoor");
  auto* mover = door->AddComponent<Mover>();
  mover->openOffset = {1, 0, 0};
  Frames(1);
  // Opening is requested while time still runs, but no frame passes before it stops. The 100
  // stopped frames must therefore leave the door exactly where it was.
  mover->Open();
  rt.time().timeScale = 0;
  Frames(100);
  EXPECT_EQ(door->transform().localPosition(), Vec3(0, 0, 0));
  rt.time().timeScale = 1;
  // 60 frames are 1.2 s, enough for a mover left at its default duration. The exact comparison
  // that follows requires it to land on the end pose and not merely close to it.
  Frames(60);
  EXPECT_EQ(door->transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(Props, AMoverOnAnObjectNeverActiveYetKeepsItsClosedPose) {
  GameObject* room = rt.CreateObject("Room");
  // The room is switched off before the lid is made, so the lid has not been active in the scene
  // by the time Open() is called.
  room->SetActive(false);
  GameObject* lid = rt.CreateObject("Lid", room);
  lid->transform().SetLocalPosition({0, 1, 0});
  auto* mover = lid->AddComponent<Mover>();
  mover->openOffset = {0, 0.5f, 0};
  mover->Open();
  room->SetActive(true);
  Frames(60);
  // 1 + 0.5 = 1.5. If the mover took the origin for its closed pose, the lid would end at 0.5
  // instead.
  EXPECT_NEAR(glm::length(lid->transform().localPosition() - Vec3(0, 1.5f, 0)), 0, 1e-4);
}

TEST_F(Props, RevealShowsAndHidesItsTargets) {
  GameObject* a = rt.CreateObject("A");
  GameObject* b = rt.CreateObject("B");
  a->SetActive(false);
  b->SetActive(false);
  GameObject* box = rt.CreateObject("Box");
  auto* reveal = box->AddComponent<Reveal>();
  // The null entry stands for a target that is not set; both Show and Hide must pass over it and
  // still reach the others.
  reveal->targets = {a, b, nullptr};
  Fire(box, "Show");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  Fire(box, "Hide");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(Props, ALampSwitchLightsEveryMeshUnderIt) {
  GameObject* lamp = rt.CreateObject("Lamp");
  auto* shade = lamp->AddComponent<MeshRenderer>();
  auto* bulb = rt.CreateObject("Bulb", lamp)->AddComponent<MeshRenderer>();
  // Both meshes start out glowing, so the black found after the first frame must come from the
  // switch. One mesh is on the lamp itself and the other on a child, which covers both places the
  // switch has to search.
  shade->emissive = bulb->emissive = Vec3(0.5f);
  auto* lampSwitch = lamp->AddComponent<LampSwitch>();
  lampSwitch->litEmissive = {0.9f, 0.8f, 0.6f};
  Frames(1);
  EXPECT_EQ(bulb->emissive, Vec3(0)) << "off until switched on";
  Fire(lamp, "SwitchOn");
  EXPECT_EQ(shade->emissive, Vec3(0.9f, 0.8f, 0.6f));
  EXPECT_EQ(bulb->emissive, Vec3(0.9f, 0.8f, 0.6f));
  // The lamp is on at this point, so toggling has to bring it back to black.
  Fire(lamp, "Toggle");
  EXPECT_EQ(bulb->emissive, Vec3(0));
}

}  // namespace
}  // namespace lf::test
