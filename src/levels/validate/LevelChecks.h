#pragma once
// The rules a scene must keep for the game to work as designed, one
// function per rule, each in the file of its subject. A check reports every
// break it finds through ValidatedScene::Report and leaves the scene as it
// found it only where later work in the same scene needs it: every check
// runs on a freshly loaded copy.
#include <string_view>
#include <vector>

namespace lf {

class ValidatedScene;

struct LevelCheck {
  const char* name;  // for --validate's messages and the tests
  const char* rule;  // what it asks of the scene, in a line
  void (*run)(ValidatedScene&);
};

const std::vector<LevelCheck>& LevelChecks();
const LevelCheck* FindLevelCheck(std::string_view name);

// Guards (GuardChecks.cpp).
void CheckGuardSenses(ValidatedScene& s);
void CheckGuardWaypoints(ValidatedScene& s);
void CheckGuardParts(ValidatedScene& s);
void CheckGuardBodies(ValidatedScene& s);
// Guards on the navigation mesh (GuardRouteChecks.cpp).
void CheckGuardRounds(ValidatedScene& s);
void CheckGuardSight(ValidatedScene& s);
void CheckGuardStops(ValidatedScene& s);
void CheckLootOffRounds(ValidatedScene& s);
// Security cameras (CameraChecks.cpp).
void CheckCameraGuards(ValidatedScene& s);
void CheckCameraWatch(ValidatedScene& s);
// Hiding spots (HidingSpotChecks.cpp).
void CheckHidingSpots(ValidatedScene& s);
// Doors (DoorChecks.cpp).
void CheckDoorPoses(ValidatedScene& s);
void CheckDoorways(ValidatedScene& s);
// Loading screens and the menu (ScreenChecks.cpp).
void CheckLoadingScreens(ValidatedScene& s);
void CheckMenuModes(ValidatedScene& s);
// The player (PlayerChecks.cpp).
void CheckPlayerBody(ValidatedScene& s);
void CheckHitSounds(ValidatedScene& s);
void CheckNearPlane(ValidatedScene& s);
// Buildings (BuildingChecks.cpp).
void CheckStartPoints(ValidatedScene& s);
void CheckDecorations(ValidatedScene& s);
void CheckSprintJumps(ValidatedScene& s);
// Loot, locks and targets (LootChecks.cpp).
void CheckTargets(ValidatedScene& s);
void CheckLootReach(ValidatedScene& s);
void CheckLootPlacement(ValidatedScene& s);
void CheckPickups(ValidatedScene& s);

}  // namespace lf
