// What every guard needs to sense, touch and strike the player, and to walk
// a round.
#include <algorithm>

#include "guards/EnemyAI.h"
#include "levels/GameManager.h"
#include "levels/validate/FieldRead.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/SceneWalk.h"
#include "levels/validate/ValidatedScene.h"
#include "guards/StateManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "player/Damager.h"
#include "player/GameLayers.h"
#include "player/PlayerController.h"

namespace lf {

using namespace platform;

namespace {

std::string Guard(const EnemyAI& ai) { return "guard \"" + ai.gameObject().path() + "\""; }

// The layer the guards' eyes must find: the player's own.
int PlayerLayer(ValidatedScene& s) {
  // The first player found decides the layer; the constant serves scenes that have no player.
  for (PlayerController* p : s.All<PlayerController>()) return p->gameObject().layer;
  return GameLayer::Player;
}

// Looks at the object's own colliders and not at its children, so a trigger on a child does not
// count.
bool HasTrigger(const GameObject& o) {
  for (Collider* c : o.GetComponents<Collider>())
    if (c->isTrigger) return true;
  return false;
}

}  // namespace

void CheckGuardSenses(ValidatedScene& s) {
  const int playerLayer = PlayerLayer(s);
  // A layer without a name is shown by its number in the messages.
  const std::string layerName = Layers::Name(playerLayer).empty() ? std::to_string(playerLayer) : Layers::Name(playerLayer);
  for (EnemyAI* ai : s.All<EnemyAI>()) {
    if (!ai->eyes()) s.Report(s.Where(*ai, "fovOriginTransform"), Guard(*ai) + " has no eyes");
    for (const char* mask : {"targetMask", "obstacleMask"}) {
      // A mask field that does not exist reads as an empty list: for targetMask that is reported
      // below as leaving out the player, for obstacleMask it passes.
      const std::vector<std::string> names = ReadTextList(*ai, mask).value_or(std::vector<std::string>{});
      for (size_t i = 0; i < names.size(); ++i)
        if (!Layers::FromName(names[i]))
          s.Report(s.Where(*ai, std::string(mask) + "/" + std::to_string(i)), Guard(*ai) + ": there is no layer \"" + names[i] + "\"");
      // Layers are compared by number after the name lookup, so an unknown name, reported just
      // above, never matches the player.
      const bool hasPlayer = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        auto l = Layers::FromName(n);
        return l && *l == playerLayer;
      });
      // The same membership test has opposite meanings for the two masks: the player's layer must
      // be in targetMask and must not be in obstacleMask. Wrapping the literal in std::string
      // compares the text; two bare char pointers would compare addresses.
      if (mask == std::string("targetMask") && !hasPlayer)
        s.Report(s.Where(*ai, mask), Guard(*ai) + " looks for the player on layers that leave out the player's layer \"" + layerName + "\"");
      if (mask == std::string("obstacleMask") && hasPlayer)
        s.Report(s.Where(*ai, mask), Guard(*ai) + "'s sight is blocked by the player's own layer \"" + layerName + "\"");
    }
    if (!HasTrigger(ai->gameObject()))
      s.Report(s.Where(ai->gameObject(), "components"), Guard(*ai) + " has no trigger volume, so walking into it starts no chase");
    GameObject* hit = ai->damager.get();
    // The null test comes first because the branch after it reads the object. The Damager and the
    // trigger must both sit on the damager object itself.
    if (!hit) s.Report(s.Where(*ai, "damager"), Guard(*ai) + " has no damager volume, so its attacks cost no life");
    else if (!hit->GetComponent<Damager>() || !HasTrigger(*hit))
      s.Report(s.Where(*ai, "damager"), Guard(*ai) + ": its damager \"" + hit->path() + "\" needs a Damager and a trigger volume");
  }
}

void CheckGuardWaypoints(ValidatedScene& s) {
  for (EnemyAI* ai : s.All<EnemyAI>()) {
    // Empty entries still count towards the size tested below: a list of two with one empty entry
    // gives a finding for that entry but none for being too short.
    for (size_t i = 0; i < ai->waypoints.size(); ++i)
      if (!ai->waypoints[i]) s.Report(s.Where(*ai, "waypoints/" + std::to_string(i)), Guard(*ai) + ": waypoint " + std::to_string(i) + " is empty");
    // An empty list is reported for any guard found, while a single waypoint matters just for
    // guards on duty.
    if (ai->waypoints.empty()) s.Report(s.Where(*ai, "waypoints"), Guard(*ai) + " has no waypoints");
    else if (ai->waypoints.size() < 2 && s.OnDuty(ai->gameObject()))
      s.Report(s.Where(*ai, "waypoints"), Guard(*ai) + " has fewer than two waypoints and never patrols");
  }
}

// The guard's legs, mind and moves: a navigation agent, a state machine,
// and an animation controller with the bools "Walk" and "Run", the trigger
// "Attack" and a state of each name, which the states play by name.
void CheckGuardParts(ValidatedScene& s) {
  for (EnemyAI* ai : s.All<EnemyAI>()) {
    GameObject& g = ai->gameObject();
    if (!g.GetComponent<NavMeshAgent>()) s.Report(s.Where(g, "components"), Guard(*ai) + " has no NavMeshAgent to walk with");
    if (!g.GetComponent<StateManager>()) s.Report(s.Where(g, "components"), Guard(*ai) + " has no StateManager");
    Animator* anim = g.GetComponent<Animator>();
    if (!anim) {
      s.Report(s.Where(g, "components"), Guard(*ai) + " has no Animator");
      // Without an Animator there are no parameters or states to look through, so the rest is
      // skipped for this guard.
      continue;
    }
    struct Move {
      const char* name;
      AnimatorParameterType type;
    };
    for (const Move& m : {Move{"Walk", AnimatorParameterType::Bool}, Move{"Run", AnimatorParameterType::Bool},
                          Move{"Attack", AnimatorParameterType::Trigger}}) {
      // Name and type must both match, so a bool called "Attack" still counts as a missing
      // trigger.
      const bool parameter = std::any_of(anim->parameters.begin(), anim->parameters.end(),
                                         [&](const AnimatorParameter& p) { return p.name == m.name && p.type == m.type; });
      // States are checked apart from parameters, since having one does not imply the other. An
      // Animator with neither yields six findings, two for each of the three moves.
      const bool state = std::any_of(anim->states.begin(), anim->states.end(),
                                     [&](const AnimatorState& st) { return st.name == m.name; });
      if (!parameter)
        s.Report(s.Where(*anim, "parameters"), Guard(*ai) + "'s Animator has no " +
                                                   (m.type == AnimatorParameterType::Bool ? "bool" : "trigger") + " \"" + m.name + "\"");
      if (!state) s.Report(s.Where(*anim, "states"), Guard(*ai) + "'s Animator has no state \"" + std::string(m.name) + "\"");
    }
  }
}

// Guards are bodies the player bumps into, not ghosts the camera ends up
// inside.
void CheckGuardBodies(ValidatedScene& s) {
  for (EnemyAI* ai : s.All<EnemyAI>()) {
    if (!s.OnDuty(ai->gameObject())) continue;
    bool solid = false;
    // Children are searched too, so the solid body may be a child's collider. Triggers do not
    // count, which means the chase volume that CheckGuardSenses asks for cannot stand in for a
    // body.
    for (Collider* c : ai->gameObject().GetComponentsInChildren<Collider>(true)) solid = solid || !c->isTrigger;
    if (!solid) s.Report(s.Where(ai->gameObject(), "components"), Guard(*ai) + " has no solid body");
  }
  // A listed guard that is not there.
  if (GameManager* gm = s.level())
    for (size_t m = 0; m < gm->modes.size(); ++m)
      for (size_t p = 0; p < gm->modes[m].progressions.size(); ++p) {
        const ModeProgression& prog = gm->modes[m].progressions[p];
        // An empty list gets its own finding because the loop over entries below would pass over
        // it in silence.
        if (prog.activeGuards.empty())
          s.Report(s.Where(*gm, ProgressionPath(m, p) + "/activeGuards"),
                   gm->modes[m].modeName + " " + prog.progressionName + " has no guards");
        for (size_t g = 0; g < prog.activeGuards.size(); ++g) {
          // The index goes into the path, so the third entry is reported at a place ending in
          // "/activeGuards/2".
          const std::string at = ProgressionPath(m, p) + "/activeGuards/" + std::to_string(g);
          if (!prog.activeGuards[g]) s.Report(s.Where(*gm, at), "a listed guard is missing");
          else if (!prog.activeGuards[g]->GetComponent<EnemyAI>())
            s.Report(s.Where(*gm, at), "\"" + prog.activeGuards[g]->path() + "\" is listed as a guard but has no EnemyAI");
        }
      }
}

}  // namespace lf
