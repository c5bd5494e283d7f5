/*
 * Checks tools from pickup to inventory, then the tool prefabs themselves. Pressing Interact turns
 * a tool's collider off and sends it flying to the camera; the inventory records it when it
 * arrives, unlike cash, which counts at the press. The prefab tests use no player: each loads one
 * prefab into a runtime of its own and compares its type, icon and aiming parts with a table row.
 */
#include <gtest/gtest.h>

#include "ToolFixture.h"
#include "items/InventoryItem.h"
#include "items/Highlightable.h"
#include "player/GameLayers.h"

namespace lf::test {
namespace {

class Pickup : public ToolFixture {
 protected:
  // A tool at eye height, `distance` ahead of the camera.
  InventoryItem* Tool(ItemTypes type, const char* icon, float distance = 2) {
    GameObject* o = rt.CreateObject("Tool");
    o->transform().SetPosition({0, 1.88f, -distance});
    o->AddComponent<BoxCollider>()->size = {0.3f, 0.1f, 0.2f};
    auto* tool = o->AddComponent<InventoryItem>();
    tool->type = type;
    tool->icon = Icon(icon);
    return tool;
  }
};

TEST_F(Pickup, TheToolFliesToTheCameraAndCountsOnlyOnArrival) {
  InventoryItem* tool = Tool(ItemTypes::Crowbar, "crowbar");
  Ref<GameObject> object(&tool->gameObject());
  input.SetButton("Interact", true);
  Frames(1);
  input.SetButton("Interact", false);
  EXPECT_TRUE(tool->moveNow);
  EXPECT_FALSE(tool->GetComponent<Collider>()->enabled());
  EXPECT_EQ(PlaysOf("grab"), 1);
  EXPECT_EQ(Records(), "") << "nothing is held while it flies";

  const Vec3 cam = camera->transform().position();
  const Vec3 p0 = tool->transform().position();
  Frames(1);
  // The same flight as loot: 0.02 x 20 of the way per frame.
  EXPECT_NEAR(glm::length(tool->transform().position() - glm::mix(p0, cam, 0.4f)), 0, 1e-4);
  EXPECT_NEAR(tool->distance, glm::length(cam - tool->transform().position()), 1e-4);
  Frames(10);
  EXPECT_FALSE(object);
  // Records are written as type value and count: one crowbar gives "1:1", and two keys give "3:2"
  // in the next test.
  EXPECT_EQ(Records(), "1:1");
  EXPECT_EQ(Shown(0), "crowbar x1");
  EXPECT_FALSE(emptyText->activeSelf());
  // The two sounds mark the two ends of the flight: "grab" at the press and "itemCollect" on
  // arrival.
  EXPECT_EQ(PlaysOf("itemCollect"), 1);
  EXPECT_EQ(PlaysOf("grab"), 1);
}

TEST_F(Pickup, HoldingInteractOnTwoToolsOneBehindTheOtherTakesBoth) {
  Tool(ItemTypes::Key, "key", 1.5f);
  Tool(ItemTypes::Key, "key", 2.5f);
  input.SetButton("Interact", true);
  // Enough for both flights, as the second key can be taken while the first is still flying. Both
  // are of one type, so they share a slot and the second slot stays empty.
  Frames(20);
  EXPECT_EQ(Records(), "3:2");
  EXPECT_EQ(Shown(0), "key x2");
  EXPECT_EQ(Shown(1), "");
  EXPECT_EQ(PlaysOf("itemCollect"), 2);
}

// One row of the prefab table: the prefab to load, and the tool type and icon name it must carry.
struct ToolPrefab {
  const char* prefab;
  ItemTypes type;
  const char* icon;
};

class ToolPrefabs : public ::testing::TestWithParam<ToolPrefab> {};

TEST_P(ToolPrefabs, GivesItsToolWithItsIconAndCanBeAimedAt) {
  Runtime::SetContentRoot(LF_CONTENT_DIR);
  Runtime rt;
  rt.Install(std::make_unique<Physics>(rt));
  // The prefab name is spliced into the JSON, so the row for Key loads an object "T" built from
  // the prefab "Key".
  const std::string scene = std::string(R"({"objects": [{"name": "T", "prefab": ")") + GetParam().prefab + "\"}]}";
  std::string error;
  ASSERT_TRUE(rt.LoadSceneText("Check", scene, &error)) << error;
  GameObject* o = rt.Find("T");
  ASSERT_NE(o, nullptr);
  auto* tool = o->GetComponent<InventoryItem>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->type, GetParam().type);
  EXPECT_EQ(tool->icon.name(), GetParam().icon);
  EXPECT_TRUE(tool->icon);
  EXPECT_NE(o->GetComponent<Collider>(), nullptr);
  EXPECT_NE(o->GetComponent<Highlightable>(), nullptr);
  // Aiming needs the layer as well as the collider, so a prefab moved to another layer fails here.
  EXPECT_EQ(o->layer, GameLayer::Interactable);
}

// The last argument names each case after its prefab. GoogleTest wants such names unique and made
// of letters, digits or underscores, so a new row's prefab name must fit that.
INSTANTIATE_TEST_SUITE_P(All, ToolPrefabs,
                         ::testing::Values(ToolPrefab{"LockPick", ItemTypes::LockPick, "lockpick"},
                                           ToolPrefab{"Crowbar", ItemTypes::Crowbar, "crowbar"},
                                           ToolPrefab{"Hammer", ItemTypes::Hammer, "hammer"},
                                           ToolPrefab{"Key", ItemTypes::Key, "key"}),
                         [](const auto& info) { return std::string(info.param.prefab); });

}  // namespace
}  // namespace lf::test
