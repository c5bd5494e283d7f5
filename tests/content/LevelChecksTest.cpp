// Each rule of the level validator, shown a scene that breaks it in one
// place: it names that place (file and JSON path) and what is wrong there.
// The unbroken scenes are clean (see ShippedContentTest for the level).
#include <gtest/gtest.h>

#include <functional>

#include "SceneEdits.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/LevelValidator.h"

namespace lf::test {
namespace {

// One row of the table below: how to build a scene, which single check to run on it, and the
// pieces of text that one finding must contain. NamesTheBrokenPlace runs each row as a test of its
// own, and EveryCheckHasABrokenScene reads the same rows to see that no check is left out.
struct BrokenScene {
  const char* name;
  // The only check asked for when the row runs, so a scene may break other rules too. The
  // hand-made guard relies on this: it serves four rows under three different checks.
  const char* check;
  // A function rather than a finished document, so the scene is built when its test runs and not
  // while the table is being initialised.
  std::function<json()> scene;
  // Matched as a substring, so it may leave out the file name, and a short path also matches
  // longer ones that contain it. The numbers are positions in the scenes' arrays: putting an
  // object in front of another in a scene shifts them, and the rows must follow.
  const char* where;  // in the finding's file and JSON path
  const char* what;   // in its message; null: the scene keeps the rule
};

// GoogleTest prints a failing test's parameter with this. It is found through the argument's
// namespace, so it has to stay in the same one as BrokenScene.
std::ostream& operator<<(std::ostream& os, const BrokenScene& c) { return os << c.name; }

// Edits a document of its own and hands it back by value, so one row's change cannot reach
// another. The room has four top-level objects, which is why whatever a row appends is reported
// from /objects/4 on.
json Room(std::function<void(json&)> edit) {
  json doc = RoomDoc();
  edit(doc);
  return doc;
}
// The same for the whole level. In its paths modes/0 is the flat, whose progressions/0 and /1 are
// reported as "Flat Easy" and "Flat Medium".
json Level(std::function<void(json&)> edit) {
  json doc = LevelDoc();
  edit(doc);
  return doc;
}
// Gives a reference into the document, so assigning through it changes the scene. Don't hold it
// across a push_back to the objects array, which may move the elements.
json& Guard(json& doc) { return Component(Object(doc, "Watchman"), "EnemyAI"); }
// A guard put together by hand: eyes and a round, nothing else.
json BareGuard() {
  // Its stops are the room's own Stops/A and Stops/B, so it belongs in Room scenes only. EnemyAI
  // is its sole component: a missing component is reported at /components as a whole, a missing
  // field below /components/0.
  return json::parse(R"({"name": "Bare", "position": [0, 0, -5], "layer": "Guard",
    "components": [{"type": "EnemyAI", "fovOriginTransform": "./Eyes", "targetMask": ["Player"],
                    "waypoints": ["Stops/A", "Stops/B"]}],
    "children": [{"name": "Eyes", "position": [0, 1.7, 0]}]})");
}
// Somewhere the level's easy flat guard walks by.
json& EasyFlat(json& doc) { return Progression(doc, 0, 0); }

// The first string of a row becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
const BrokenScene kCases[] = {
    {"TheRoomIsClean", "guard-senses", [] { return RoomDoc(); }, "", nullptr},
    {"GuardWithoutEyes", "guard-senses", [] { return Room([](json& d) { Guard(d)["fovOriginTransform"] = nullptr; }); },
     "Edited.json: /objects/1/components/0/fovOriginTransform", "guard \"Watchman\" has no eyes"},
    {"GuardBlindToThePlayersLayer", "guard-senses",
     [] { return Room([](json& d) { Guard(d)["targetMask"] = {"Default"}; }); }, "/objects/1/components/0/targetMask",
     "leave out the player's layer \"Player\""},
    {"GuardWhoseSightThePlayerBlocks", "guard-senses",
     [] { return Room([](json& d) { Guard(d)["obstacleMask"] = {"Default", "Player"}; }); },
     "/objects/1/components/0/obstacleMask", "blocked by the player's own layer"},
    {"GuardWithAMisspeltLayer", "guard-senses",
     [] { return Room([](json& d) { Guard(d)["obstacleMask"] = {"Default", "Enviroment"}; }); },
     "/objects/1/components/0/obstacleMask/1", "there is no layer \"Enviroment\""},
    {"GuardWithoutATouchTrigger", "guard-senses", [] { return Room([](json& d) { d["objects"].push_back(BareGuard()); }); },
     "/objects/4/components", "\"Bare\" has no trigger volume"},
    {"GuardWithoutADamager", "guard-senses", [] { return Room([](json& d) { d["objects"].push_back(BareGuard()); }); },
     "/objects/4/components/0/damager", "\"Bare\" has no damager volume"},
    {"GuardWithoutWaypoints", "guard-waypoints", [] { return Room([](json& d) { Guard(d)["waypoints"] = json::array(); }); },
     "/objects/1/components/0/waypoints", "has no waypoints"},
    {"GuardWithOneWaypoint", "guard-waypoints", [] { return Room([](json& d) { Guard(d)["waypoints"] = {"Stops/A"}; }); },
     "/objects/1/components/0/waypoints", "fewer than two waypoints"},
    {"GuardPutTogetherByHand", "guard-parts", [] { return Room([](json& d) { d["objects"].push_back(BareGuard()); }); },
     "/objects/4/components", "\"Bare\" has no NavMeshAgent"},
    {"GuardWhoseAnimatorCannotAttack", "guard-parts",
     [] {
       return Room([](json& d) {
         json& anim = Component(Object(d, "Watchman"), "Animator");
         // Attack is still there by name but has the same type as Walk and Run, so the row shows
         // that the check looks at a parameter's kind and not just its name.
         anim["parameters"] = json::parse(R"([{"name": "Walk", "type": 0}, {"name": "Run", "type": 0}, {"name": "Attack", "type": 0}])");
       });
     },
     "/objects/1/components/1/parameters", "'s Animator has no trigger \"Attack\""},
    {"ProgressionWithoutGuards", "guard-bodies", [] { return Level([](json& d) { EasyFlat(d)["activeGuards"] = json::array(); }); },
     "/objects/2/components/0/modes/0/progressions/0/activeGuards", "Flat Easy has no guards"},
    {"GuardWithoutABody", "guard-bodies", [] { return Room([](json& d) { d["objects"].push_back(BareGuard()); }); },
     "/objects/4/components", "\"Bare\" has no solid body"},
    {"WaypointOffTheFloor", "guard-rounds",
     [] { return Room([](json& d) { Object(d, "Stops/B")["position"] = {30, 0, -4}; }); },
     "/objects/1/components/0/waypoints/1", "is off the walkable floor"},
    {"AlarmSpotInsideTheCoffeeTable", "guard-rounds",
     [] { return Level([](json& d) { Object(d, "Flat/SecurityCams/HardCam1/Lookout")["position"] = {0, 0, -3.4}; }); },
     "/objects/7/children/8/children/0/children/1/components/1/alertGuards/0", "alarm spot of \"Flat/SecurityCams/HardCam1/Lookout\""},
    {"StartPointOnTheGuardsWay", "guard-sight",
     [] {
       return Level([](json& d) {
         // A copy, not a reference: raising it to 1.08 must not lift the waypoint off the floor as
         // well. The start point ends up right on a stop of the easy guard's round.
         json at = Object(d, "Flat/Waypoints/East1")["position"];
         at[1] = 1.08;  // where the capsule's centre goes
         Object(d, "Flat/StartPoints/Start1")["position"] = at;
       });
     },
     "/objects/7/children/6/children/0/components/0/waypoints", "Flat Easy: \"Flat/Guards/EasyEastGuard\" sees the start point"},
    // Walking, the guard faces away; turning about at its stop, it swings
    // round through the doorway to the hall and the player standing there.
    {"StartPointInViewOfATurnAtAStop", "guard-sight",
     [] { return Level([](json& d) { Object(d, "Flat/Waypoints/Back1")["position"] = {-0.5, 0, -2.6}; }); },
     "/objects/7/children/6/children/4/components/0/waypoints",
     "Flat Expert: \"Flat/Guards/ExpertBackGuard\" sees the start point from (-0.5, -2.6)"},
    // The study guard's stop moved next to the back-room guard's: the two
    // come to rest short of their stops and give way to one another.
    {"GuardStopsTooCloseTogether", "guard-stops",
     [] { return Level([](json& d) { Object(d, "Flat/Waypoints/West1")["position"] = {-4.2, 0, -1.6}; }); },
     "/objects/7/children/6/children/3/components/0/waypoints/1",
     "Flat Hard: \"Flat/Guards/HardWestGuard\" stops at (-4.2, -1.6), 0.824621 from \"Flat/Guards/HardBackGuard\"'s stop at (-5, -1.8)"},
    {"TargetOnlyLootOnTheRoundsCovers", "loot-off-rounds", [] { return Level([](json& d) { EasyFlat(d)["targetCash"] = 50000; }); },
     "/objects/2/components/0/modes/0/progressions/0/targetCash", "the loot off the guards' rounds is worth only"},
    {"CamerasWithoutASecurityManager", "camera-guards",
     [] {
       return Room([](json& d) {
         // The trigger box comes first and the lookout second, hence components/1 in the expected
         // path. The guard it calls does exist in the room, so only the manager is lacking.
         d["objects"].push_back(json::parse(R"({"name": "Cam", "components": [{"type": "BoxCollider", "isTrigger": true},
           {"type": "CameraLookout", "alertGuards": ["Watchman"]}]})"));
       });
     },
     "/objects/4/components/1", "no SecurityManager"},
    {"CameraCallingAGuardOffDuty", "camera-guards",
     [] {
       return Level([](json& d) {
         // Appended behind the two guards already listed, so the odd one is alertGuards/2. The
         // camera belongs to Flat Hard, while the added guard walks in Flat Easy.
         Component(Object(d, "Flat/SecurityCams/HardCam1/Lookout"), "CameraLookout")["alertGuards"].push_back("Flat/Guards/EasyEastGuard");
       });
     },
     "/objects/7/children/8/children/0/children/1/components/1/alertGuards/2",
     "Flat Hard: camera \"Flat/SecurityCams/HardCam1\" calls guard \"Flat/Guards/EasyEastGuard\", which is not on duty"},
    {"CameraForgettingAGuardOnDuty", "camera-guards",
     [] {
       return Level([](json& d) {
         // Replaces the whole list with one name. The finding is therefore about a guard that is
         // absent, and points at the list rather than at an entry.
         Component(Object(d, "Flat/SecurityCams/HardCam1/Lookout"), "CameraLookout")["alertGuards"] = {"Flat/Guards/HardBackGuard"};
       });
     },
     "/objects/7/children/8/children/0/children/1/components/1/alertGuards", "does not call guard \"Flat/Guards/HardWestGuard\""},
    {"CameraWatchingTheStartPoint", "camera-watch",
     [] {
       return Level([](json& d) {
         // Copied so that the start point keeps its height while the lookout gets the same x and z
         // at height 0. The finding names the size of the lookout's volume, component 0, not its
         // position.
         json start = Object(d, "Flat/StartPoints/Start3")["position"];
         start[1] = 0;
         Object(d, "Flat/SecurityCams/HardCam1/Lookout")["position"] = start;
       });
     },
     "/objects/7/children/8/children/0/children/1/components/0/size", "Flat Hard: \"Flat/SecurityCams/HardCam1\" watches the start point"},
    {"WardrobeWithACoatRailInTheWay", "hiding-spots",
     [] { return ReadJson(std::string(LF_TEST_DIR) + "/content/scenes/EyelessGuardAndBlockedWardrobe.json"); },
     "Edited.json: /objects/2 (HidableItem from ", "hiding spot \"Wardrobe\" cannot be left standing: the interaction ray from the hide point hits \"Wardrobe/CoatRail\" first"},
    {"WardrobeFacingAWall", "hiding-spots",
     [] {
       return Room([](json& d) {
         // Pushed before the wall so that the wardrobe is /objects/4, the place the finding must
         // name. The wall, 0.2 deep around z 2.1, reaches to z 2.2 for a unit box, which leaves
         // 0.8 to the wardrobe's origin at z 3.
         d["objects"].push_back(json::parse(R"({"name": "Wardrobe", "prefab": "Wardrobe", "position": [3, 0, 3]})"));
         d["objects"].push_back(json::parse(R"({"name": "Wall", "position": [3, 1.2, 2.1], "scale": [3, 2.4, 0.2],
                                                "components": [{"type": "BoxCollider"}]})"));
       });
     },
     "/objects/4", "\"Wardrobe\" has no room to stand in front of it"},
    {"DoorPoseOutsideTheReportedForm", "door-poses",
     [] {
       return Room([](json& d) {
         // -90 and 270 are the same turn, but only 270 is in the reported form. The back pose of
         // 90 is within the range, so the front one alone is at fault.
         d["objects"].push_back(json::parse(R"({"name": "Door", "prefab": "SwingDoor",
           "components": [{"type": "DoorItem", "openRotationFront": [0, -90, 0], "openRotationBack": [0, 90, 0]}]})"));
       });
     },
     "/objects/4/components/0/openRotationFront", "(0, -90, 0) is not in the 0..360 form local angles are reported in"},
    {"DoorOpenInItsClosedPose", "door-poses",
     [] {
       return Room([](json& d) {
         // Both open poses are in the 0..360 form here, so the row differs from the one before:
         // isOpened is set, yet nothing turns the door to either pose.
         d["objects"].push_back(json::parse(R"({"name": "Door", "prefab": "SwingDoor",
           "components": [{"type": "DoorItem", "isOpened": true, "openRotationFront": [0, 90, 0], "openRotationBack": [0, 270, 0]}]})"));
       });
     },
     "/objects/4/components/0/isOpened", "door \"Door\" is open (isOpened true) but stands turned to"},
    {"DoorThatOpensIntoTheWall", "doorways",
     [] {
       return Level([](json& d) {
         json& door = Component(Object(d, "Flat/Doors/Door_Bedroom_Living"), "DoorItem");
         // With the open pose equal to the closed one, the leaf stays in its own doorway when
         // opened, so the door is named as the thing that blocks itself.
         door["openRotationFront"] = door["closeRotation"];
       });
     },
     "/objects/7/children/10/children/0/components/0/openRotationFront",
     "door \"Flat/Doors/Door_Bedroom_Living\" open (openRotationFront): the way is blocked by \"Flat/Doors/Door_Bedroom_Living\""},
    {"DoorStartingOpen", "doorways",
     [] { return Level([](json& d) { Component(Object(d, "Flat/Doors/Door_Study_Hall"), "DoorItem")["isOpened"] = true; }); },
     "/objects/7/children/10/children/1/components/0/isOpened", "\"Flat/Doors/Door_Study_Hall\" starts open"},
    {"LoadingScreenWithTwoTips", "loading-screens",
     [] {
       return Room([](json& d) {
         d["objects"].push_back(json::parse(R"({"name": "Loading", "prefab": "LoadingScreen", "active": false,
           "components": [{"type": "Loading", "instructions": ["One", "Two"]}]})"));
       });
     },
     "/objects/4/components/0/instructions", "has 2 tips"},
    {"LoadingScreenToNowhere", "loading-screens",
     [] {
       return Room([](json& d) {
         // The scene name is misspelt on purpose; corrected, it would leave the row with nothing
         // to find.
         d["objects"].push_back(json::parse(R"({"name": "Loading", "prefab": "LoadingScreen", "active": false,
           "components": [{"type": "Loading", "SceneToLoad": "Levle"}]})"));
       });
     },
     "/objects/4/components/0/SceneToLoad", "loads \"Levle\", and there is no such scene"},
    {"LevelLeavingThroughAScreenThatLoadsNothing", "loading-screens",
     [] { return Level([](json& d) { Component(Object(d, "HUD/LoadingCanvas"), "Loading")["loadScene"] = false; }); },
     "/objects/1/children/0/components/0/loadScene", "but loadScene is false"},
    {"LevelWithAModeTheMenuDoesNotOffer", "menu-modes",
     [] {
       return Level([](json& d) {
         json& modes = Component(Object(d, "GameManager"), "GameManager")["modes"];
         // The copy is a complete mode, so only the count is off: three modes become four, the two
         // numbers in the expected message.
         modes.push_back(modes[0]);
       });
     },
     "/objects/2/components/0/modes", "the menu offers 3 modes, the level builds 4"},
    {"PlayerWithoutItsTag", "player-body", [] { return Room([](json& d) { Object(d, "Player")["tag"] = "Untagged"; }); },
     "/objects/3/tag", "is tagged \"Untagged\", not \"Player\""},
    {"LevelWithoutAPlayer", "player-body",
     [] { return Level([](json& d) { Component(Object(d, "GameManager"), "GameManager")["playerController"] = nullptr; }); },
     "/objects/2/components/0/playerController", "the level manager has no player"},
    {"FewerHitSoundsThanLives", "hit-sounds",
     [] { return Room([](json& d) { Component(Object(d, "Player"), "HealthSystem")["getHitSounds"] = {"hit"}; }); },
     "/objects/3/components/0/getHitSounds", "has 3 lives but 1 hit sounds"},
    {"NearPlaneReachingPastTheCapsule", "near-plane",
     [] { return Room([](json& d) { Component(Object(d, "Player/Camera"), "Camera")["nearClipPlane"] = 0.4; }); },
     "/objects/3/children/0/components/0/nearClipPlane", "the near plane's corners"},
    {"StartPointInTheAir", "start-points",
     [] { return Level([](json& d) { Object(d, "Flat/StartPoints/Start2")["position"][1] = 6; }); },
     "/objects/7/children/9/children/1/position", "Flat Medium: no floor under the start point"},
    {"PlantInADoorway", "decorations",
     [] {
       return Level([](json& d) {
         const json lintel = Object(d, "Flat/Shell/WallX1_0_lintel0")["position"];
         // Nested braces turn into JSON by shape: a list made up of pairs that start with a string
         // becomes an object, other lists become arrays. The extra pair around the component keeps
         // "components" an array with one object in it.
         json plant = {{"name", "Plant"}, {"position", {lintel[0], 0.5, lintel[2]}}, {"scale", {0.3, 0.8, 0.3}},
                       {"components", {{{"type", "MeshRenderer"}, {"mesh", "Box"}}}}};
         // Lands behind the 28 pieces already there, hence children/28. Adding furniture to the
         // flat moves this number, here and in the shelf's row.
         Object(d, "Flat/Furniture")["children"].push_back(plant);
       });
     },
     "/objects/7/children/1/children/28/position", "Flat: \"Flat/Furniture/Plant\" stands in the doorway under \"Flat/Shell/WallX1_0_lintel0\""},
    // Solid furniture shown by a model keeps only its collider on its own object.
    {"ShelfColliderInADoorway", "decorations",
     [] {
       return Level([](json& d) {
         const json lintel = Object(d, "Flat/Shell/WallX1_0_lintel0")["position"];
         // The reverse of the plant: a collider and no renderer, so a check that looked only at
         // what is drawn would miss it. At height 1.0 and 2.0 tall, a unit box fills the doorway
         // from 0 to 2.
         json shelf = {{"name", "Shelf"}, {"position", {lintel[0], 1.0, lintel[2]}}, {"scale", {0.4, 2.0, 1.2}},
                       {"components", {{{"type", "BoxCollider"}}}}};
         Object(d, "Flat/Furniture")["children"].push_back(shelf);
       });
     },
     "/objects/7/children/1/children/28/position", "Flat: \"Flat/Furniture/Shelf\" stands in the doorway under \"Flat/Shell/WallX1_0_lintel0\""},
    {"RoofShorterThanTheBuilding", "sprint-jumps",
     [] { return Level([](json& d) { Object(d, "Flat/Shell/Ceiling")["scale"][0] = 4; }); },
     "/objects/7/children", "Flat: a sprint jump from"},
    {"TargetsThatDoNotGrow", "targets",
     [] { return Level([](json& d) { Progression(d, 0, 1)["targetCash"] = EasyFlat(d)["targetCash"]; }); },
     "/objects/2/components/0/modes/0/progressions/1/targetCash", "Flat Medium: the target does not grow"},
    {"LootUnderTheFloor", "loot-reach",
     [] { return Level([](json& d) { Object(d, "Flat/SmallItems/Small0")["position"] = {0.3, -1.0, -3.6}; }); },
     "/objects/7/children/2/children/0/position", "Flat: \"Flat/SmallItems/Small0\" cannot be reached and aimed at"},
    {"LootInsideABox", "loot-placement",
     [] {
       return Level([](json& d) {
         // The box hangs below the loot itself and so goes wherever the loot goes. If the item has
         // no "children" yet, the lookup adds a null, which push_back turns into an array.
         Object(d, "Flat/SmallItems/Small0")["children"].push_back(
             {{"name", "Box"}, {"position", {0, 0.06, 0}}, {"components", {{{"type", "BoxCollider"}}}}});
       });
     },
     "/objects/7/children/2/children/0/position", "\"Flat/SmallItems/Small0\" lies inside \"Flat/SmallItems/Small0/Box\""},
    {"ProgressionNoHarderThanTheOneBefore", "pickups",
     [] { return Level([](json& d) { Progression(d, 0, 1)["targetCash"] = EasyFlat(d)["targetCash"].get<int>() + 1; }); },
     "/objects/2/components/0/modes/0/progressions/1/targetCash", "no more work than the progression before"},
};

class LevelChecksTest : public ::testing::TestWithParam<BrokenScene> {};

// Builds the row's scene, runs its one check and looks for the expected place and message among
// the findings.
TEST_P(LevelChecksTest, NamesTheBrokenPlace) {
  const BrokenScene& c = GetParam();
  // Stops a row with a misspelt check name before its scene is built, and prints the name.
  ASSERT_NE(FindLevelCheck(c.check), nullptr) << c.check;
  const std::vector<Finding> found = ValidateScene(Source(c.scene()), {c.check});
  // Gathered up front because both outcomes below print it: what was found instead is the quickest
  // way to correct a row whose path has shifted.
  std::string all;
  for (const Finding& f : found) all += "\n  " + f.check + ": " + f.Line();
  // A row that keeps the rule must yield no finding at all. Returning here also keeps the null
  // pointer from reaching the find() call below, which needs a real string.
  if (!c.what) {
    EXPECT_TRUE(found.empty()) << all;
    return;
  }
  bool named = false;
  // One and the same finding has to match in check, place and message; the right place in one and
  // the right words in another don't count. Further findings are allowed, since one edit can upset
  // several things.
  for (const Finding& f : found) named = named || (f.check == c.check && f.where.find(c.where) != std::string::npos &&
                                                   f.what.find(c.what) != std::string::npos);
  EXPECT_TRUE(named) << "expected at " << c.where << ": " << c.what << "\nfound:" << all;
}

// Names each test after its row, as in
// Scenes/LevelChecksTest.NamesTheBrokenPlace/GuardWithoutEyes. By default the ending would be the
// row's index, which changes when rows are put in between.
INSTANTIATE_TEST_SUITE_P(Scenes, LevelChecksTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every check is shown at least one scene that breaks it.
TEST(LevelChecks, EveryCheckHasABrokenScene) {
  // Goes through the validator's own list, so a newly added check fails here until the table has a
  // row for it.
  for (const LevelCheck& check : LevelChecks()) {
    bool shown = false;
    // Rows without a message show a clean scene and don't count. The std::string makes this a
    // comparison of text, where two char pointers would be compared by address.
    for (const BrokenScene& c : kCases) shown = shown || (c.what && c.check == std::string(check.name));
    EXPECT_TRUE(shown) << check.name << " has no broken scene in this table";
  }
}

TEST(LevelChecks, ASceneThatDoesNotLoadIsOneFindingFromTheLoader) {
  // No checks are named in this call, unlike in the table's test. The component type "Nope" makes
  // loading fail, and a single finding is expected for it.
  const std::vector<Finding> found = ValidateScene({"Edited", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "Edited.json"});
  // Has to be an ASSERT: with an empty result the test must stop before found[0] is read.
  ASSERT_EQ(found.size(), 1u);
  // The loader's file and path are looked for in the message, not in `where` as for the table's
  // findings.
  EXPECT_NE(found[0].what.find("Edited.json: /objects/0/components/0/type"), std::string::npos) << found[0].what;
}

}  // namespace
}  // namespace lf::test
