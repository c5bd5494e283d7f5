/*
 * Pairs each rule's short name and one-line description with the function that tests it, and finds
 * a rule by name. The validator walks the table from top to bottom and calls each row's function
 * on a loaded scene, so the order of rows is also the order of findings within a scene. Lookup
 * hands out pointers into this same table.
 */
#include "levels/validate/LevelChecks.h"

namespace lf {

// The table is built on the first call and lives until the program ends, so references and
// pointers into it can be kept.
const std::vector<LevelCheck>& LevelChecks() {
  // A new check runs only once it has a row here; declaring it in the header is not enough. Each
  // row also costs one more load of every scene: 25 rows over 4 scenes make up to 100 loads. Where
  // a rule is split over two literals they join with nothing between, so the first must end in a
  // space.
  static const std::vector<LevelCheck> checks = {
      {"guard-senses", "guards have eyes, a target mask with the player's layer and an obstacle mask without it, "
                       "a touch trigger and a damager volume", CheckGuardSenses},
      {"guard-waypoints", "guards have waypoints, at least two for a guard on duty", CheckGuardWaypoints},
      {"guard-parts", "guards have a NavMeshAgent, a StateManager and an Animator with Walk, Run and Attack",
       CheckGuardParts},
      {"guard-bodies", "every guard on duty has a solid body", CheckGuardBodies},
      {"guard-rounds", "every waypoint and alarm spot lies on the navigation mesh and is reached from the guard",
       CheckGuardRounds},
      {"guard-sight", "no guard's round looks at the progression's start point", CheckGuardSight},
      {"guard-stops", "the stops of two guards on duty together leave room for both", CheckGuardStops},
      {"loot-off-rounds", "enough loot lies off the guards' rounds for the target", CheckLootOffRounds},
      {"camera-guards", "cameras call exactly the guards on duty where they are, and a SecurityManager exists",
       CheckCameraGuards},
      {"camera-watch", "cameras watch floor inside the building away from the start point, with their lamp",
       CheckCameraWatch},
      {"hiding-spots", "hiding spots can be got into, and left from both hide points", CheckHidingSpots},
      {"door-poses", "door poses are in the 0..360 form and the door's pose agrees with isOpened", CheckDoorPoses},
      {"doorways", "doors are solid, shut their doorway when closed and clear it when open", CheckDoorways},
      {"loading-screens", "loading screens have three tips or more, and load a scene where the game leaves "
                          "through them", CheckLoadingScreens},
      {"menu-modes", "the menu offers every mode of the level", CheckMenuModes},
      {"player-body", "the player's collider is tagged \"Player\"", CheckPlayerBody},
      {"hit-sounds", "getHitSounds holds a clip for every life", CheckHitSounds},
      {"near-plane", "the camera's near plane stays inside the player's capsule", CheckNearPlane},
      {"start-points", "every start point leaves room for the player and stands on a floor", CheckStartPoints},
      {"decorations", "decorations keep doorways clear", CheckDecorations},
      {"sprint-jumps", "no sprint jump leaves the building", CheckSprintJumps},
      {"targets", "targets grow through a mode and the ordinary loot covers them", CheckTargets},
      {"loot-reach", "every lock opens with tools found in the building, every loot item can be had, and the "
                     "loot had without a rewarded offer meets every target", CheckLootReach},
      {"loot-placement", "no loot lies inside furniture", CheckLootPlacement},
      {"pickups", "each progression needs more pickups than the one before", CheckPickups},
  };
  return checks;
}

// Compares the whole text, case included: "doorways" finds its row, "door" gives null. If two rows
// shared a name, the first would win.
const LevelCheck* FindLevelCheck(std::string_view name) {
  // Bound by reference because the address is returned; a copy's address would dangle.
  for (const LevelCheck& c : LevelChecks())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace lf
