/*
 * Loads small scenes, written as JSON by each test, that use the game's real prefabs, and checks
 * that the resulting objects are built as the game code needs them. The loot suite checks value
 * range, collider and look for each kind, one test checks the player's parts, and the last plays a
 * whole pickup from aiming to the loot being gone. The content root and the current key-value
 * store are process-wide, so SetUp() redirects both and TearDown() must put them back for whatever
 * test runs next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "items/CashItem.h"
#include "items/Highlightable.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "player/CollectController.h"
#include "player/GameLayers.h"
#include "player/PlayerController.h"

namespace lf::test {
namespace {

using namespace lf::platform;
namespace fs = std::filesystem;

// The game's prefabs, sounds and models under a content root of our own, so a
// scene written here can use them.
class Prefabs : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyValueStore::SetCurrent(store.get());
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the name, so each needs TearDown() to have removed the directory: creating a link that
    // already exists throws.
    root = fs::temp_directory_path() / ("lf_prefabs_" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    // Links bring in the real content without copying it, while the scenes directory stays a plain
    // one that Load() can write to.
    fs::create_directory_symlink(fs::path(LF_CONTENT_DIR) / "prefabs", root / "prefabs");
    fs::create_directory_symlink(fs::path(LF_CONTENT_DIR) / "sounds", root / "sounds");
    fs::create_directory_symlink(fs::path(LF_CONTENT_DIR) / "models", root / "models");
    Runtime::SetContentRoot(root.string());
  }
  void TearDown() override {
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    // Removes the links themselves and does not follow them, so the real content is left alone.
    fs::remove_all(root);
    // The store is a member and dies after this, so the global pointer has to be cleared first.
    KeyValueStore::SetCurrent(nullptr);
  }
  void Load(const std::string& objects) {
    // Takes the scene's objects as JSON, separated by commas. The stream is a temporary that
    // closes at the end of this statement, so the file is complete before the scene is loaded.
    std::ofstream(root / "scenes" / "Check.json") << "{\"objects\": [" << objects << "]}";
    std::string error;
    // A failure here returns from Load() only, and the test body goes on. That is why the tests
    // check the result of Find() before using it.
    ASSERT_TRUE(rt.LoadSceneNow("Check", &error)) << error;
  }

  // Declared before the runtime, so it is destroyed after it.
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(":memory:");
  fs::path root;
  Runtime rt;
  // Refers to the object that the runtime owns. It must stay below the runtime, since members are
  // initialized in the order of declaration.
  Physics& physics = rt.Install(std::make_unique<Physics>(rt));
};

struct LootCase {
  const char* prefab;
  int lowest;
  int highest;
  bool golden;
};

class Loot : public Prefabs, public ::testing::WithParamInterface<LootCase> {};

TEST_P(Loot, IsACashItemWithItsColliderAndALook) {
  const LootCase& c = GetParam();
  Load(std::string("{\"name\": \"Item\", \"prefab\": \"") + c.prefab + "\"}");
  GameObject* o = rt.Find("Item");
  ASSERT_NE(o, nullptr);
  auto* item = o->GetComponent<CashItem>();
  ASSERT_NE(item, nullptr);
  auto* box = o->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);  // on the item's own object, where the ray looks
  EXPECT_FALSE(box->isTrigger);
  EXPECT_EQ(o->layer, GameLayer::Interactable);
  EXPECT_EQ(item->minValue, c.lowest);
  // The upper bound is stored one past the highest value: 60 for the CashStack means a maxValue of
  // 61.
  EXPECT_EQ(item->maxValue - 1, c.highest);
  EXPECT_EQ(item->isGoldenItem, c.golden);
  EXPECT_NE(o->GetComponent<Highlightable>(), nullptr);
  EXPECT_NE(o->GetComponentInChildren<MeshRenderer>(), nullptr);
  // It stands on its origin: the collider's bottom is at the object's feet.
  EXPECT_NEAR(box->center.y - box->size.y / 2, 0, 1e-4);
  RaycastHit hit;
  // The ray starts 2 in front of the item at half the collider's height and runs back along z, so
  // it passes through the origin where the item stands.
  ASSERT_TRUE(physics.Raycast({0, box->center.y, 2}, {0, 0, -1}, 5, &hit));
  EXPECT_EQ(hit.collider, box);
}

// The prefab's name also names the test, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, Loot,
                         ::testing::Values(LootCase{"CashStack", 20, 60, false}, LootCase{"CashBundle", 100, 300, false},
                                           LootCase{"GoldBar", 300, 600, false}, LootCase{"Jewel", 300, 600, false},
                                           LootCase{"CashGolden", 300, 600, true}),
                         [](const auto& info) { return std::string(info.param.prefab); });

TEST_F(Prefabs, ThePlayerIsWiredUp) {
  // The floor box is 1 high and centred at -0.5, which puts its top at y = 0, the level from which
  // the eye height below is judged.
  Load(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
          {"name": "Player", "prefab": "Player", "position": [0, 1.08, 0]})");
  GameObject* player = rt.Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->tag, "Player");
  EXPECT_EQ(player->layer, GameLayer::Player);
  // Fetched by position, so the camera has to remain the prefab's first child.
  GameObject* camera = player->child(0);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name(), "Camera");
  EXPECT_NE(camera->GetComponent<Camera>(), nullptr);

  auto* cc = player->GetComponent<CharacterController>();
  ASSERT_NE(cc, nullptr);
  EXPECT_FLOAT_EQ(cc->height, 2);
  EXPECT_FLOAT_EQ(cc->radius, 0.4f);
  EXPECT_FLOAT_EQ(cc->stepOffset, 0.35f);
  EXPECT_FLOAT_EQ(cc->slopeLimit, 45);

  auto* pc = player->GetComponent<PlayerController>();
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->cameraTransform.get(), camera);
  EXPECT_EQ(pc->rightFoodClip.name(), "footstep_right");
  EXPECT_TRUE(pc->rightFoodClip);
  EXPECT_TRUE(pc->leftFoodClip);
  EXPECT_TRUE(pc->crouchSound);

  auto* collector = player->GetComponent<CollectController>();
  ASSERT_NE(collector, nullptr);
  EXPECT_EQ(collector->fpsCamera.get(), camera);
  EXPECT_NEAR(collector->rayRange, 3, 0.5);

  // Standing, the capsule rests on the floor with the eye well above it.
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_GT(camera->transform().position().y, 1.5f);
  EXPECT_LT(camera->transform().position().y, 2.0f);
}

TEST_F(Prefabs, ThePlayerPicksUpLootFromATable) {
  // The table is scaled to 0.76 high and centred at 0.38, so its top is at 0.76, exactly where the
  // loot is placed.
  Load(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
          {"name": "Table", "position": [0, 0.38, -1.5], "scale": [1, 0.76, 0.8],
           "components": [{"type": "BoxCollider"}]},
          {"name": "Loot", "prefab": "CashStack", "position": [0, 0.76, -1.5]},
          {"name": "Player", "prefab": "Player", "position": [0, 1.08, 0]},
          {"name": "GameManager", "components": [{"type": "GameManager", "playerController": "Player"}]})");
  auto& input = rt.Install(std::make_unique<TouchControls>());
  RecordingAudioDevice::InstallIn(rt);
  // The reference turns false once the object is destroyed; a raw pointer would be left dangling
  // and could not be tested at the end.
  Ref<GameObject> loot(rt.Find("Loot"));
  auto* pc = rt.Find("Player")->GetComponent<PlayerController>();
  auto* collector = rt.Find("Player")->GetComponent<CollectController>();
  rt.Frame(0.02f);
  // Look down at the table: the pitch that aims at the stack's middle.
  const Vec3 eye = rt.Find("Player/Camera")->transform().position();
  // The stack is 1.5 away and the aim point lies 0.035 above the table top. An eye at 1.75, for
  // example, would look down by atan(0.955 / 1.5), about 32.5 degrees.
  const float down = glm::degrees(std::atan2(eye.y - 0.795f, 1.5f));
  // Dividing by the sensitivity cancels the controller's own scaling, so one frame turns the view
  // by exactly the wanted angle. The axis is zeroed right after that frame, or the view would keep
  // turning.
  input.SetAxis("Touchpad", {0, -down / pc->rotSensitivity});
  rt.Frame(0.02f);
  input.SetAxis("Touchpad", {0, 0});
  rt.Frame(0.02f);
  // Checked before the button is pressed, so a failure in aiming is not mistaken for one in
  // collecting.
  ASSERT_EQ(collector->interactiveObject.get(), loot->GetComponent<CashItem>());
  input.SetButton("Interact", true);
  // 30 frames give the loot 0.6 s to fly to the camera and be destroyed.
  for (int i = 0; i < 30; ++i) rt.Frame(0.02f);
  EXPECT_FALSE(loot);  // flew to the camera and is gone
}

}  // namespace
}  // namespace lf::test
