// Loot, locks and targets: every progression can be won with what the
// building holds, without a rewarded offer.
#include <algorithm>
#include <map>
#include <set>

#include "items/CashItem.h"
#include "items/InventoryItem.h"
#include "items/LockRequireItem.h"
#include "items/LockTimedItem.h"
#include "levels/GameManager.h"
#include "levels/validate/LevelChecks.h"
#include "levels/validate/SceneWalk.h"
#include "levels/validate/ReachableFloor.h"
#include "levels/validate/ValidatedScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace lf {

using namespace platform;

namespace {

std::string TargetAt(size_t m, size_t p) { return ProgressionPath(m, p) + "/targetCash"; }

// Whether `o` is kept inside lockable furniture: some object above it, below
// the building, holds a lock.
bool LockedAway(const GameObject& o, const GameObject& building) {
  for (const GameObject* p = o.parent(); p && p != &building; p = p->parent())
    if (!p->GetComponentsInChildren<LockRequireItem>(true).empty() ||
        !p->GetComponentsInChildren<LockTimedItem>(true).empty())
      return true;
  return false;
}

}  // namespace

// The ordinary loot, at its least, covers every target; targets grow
// through a mode, which has more progressions than the highest progress
// the level upgrade stores.
void CheckTargets(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  for (size_t m = 0; m < gm->modes.size(); ++m) {
    ModeData& mode = gm->modes[m];
    if (!mode.environment) continue;
    int least = 0;
    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true))
      if (!item->isGoldenItem) least += item->minValue;
    int previous = -1;
    for (size_t pi = 0; pi < mode.progressions.size(); ++pi) {
      const ModeProgression& p = mode.progressions[pi];
      const std::string name = mode.modeName + " " + p.progressionName;
      if (p.targetCash > least)
        s.Report(s.Where(*gm, TargetAt(m, pi)), name + ": the target " + std::to_string(p.targetCash) +
                                                    " is more than all the ordinary loot is worth at least (" + std::to_string(least) + ")");
      if (p.targetCash <= previous)
        s.Report(s.Where(*gm, TargetAt(m, pi)), name + ": the target does not grow from the progression before");
      previous = p.targetCash;
    }
    if (mode.progressions.size() < 4)
      s.Report(s.Where(*gm, "modes/" + std::to_string(m) + "/progressions"),
               mode.modeName + " has " + std::to_string(mode.progressions.size()) + " progressions; the level upgrade counts on four");
  }
}

// Plays each building as a player without rewarded ads would: every loot
// item in plain reach is aimed at; then take every tool in reach, open
// every lock in reach that a held tool (or holding interact) opens, let the
// opened furniture move, and go round again. Every lock must open this way,
// everything it kept must then be in reach, and the loot had so must meet
// every target of the mode.
void CheckLootReach(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  Runtime& rt = s.runtime();
  for (size_t m = 0; m < gm->modes.size(); ++m) {
    ModeData& mode = gm->modes[m];
    if (!mode.environment || mode.progressions.empty() || !mode.progressions.front().playerStartPoint) continue;
    GameObject& building = *mode.environment;
    s.Only(mode);
    const std::vector<Vec3> floor = ReachableFloor(s.physics(), mode.progressions.front().playerStartPoint->transform().position());
    if (floor.size() <= 100) {
      s.Report(s.Where(*mode.progressions.front().playerStartPoint, "position"), mode.modeName + ": the start point is boxed in");
      continue;
    }
    const std::vector<Vec3> eyes = EyesOver(floor);
    std::set<const CashItem*> had;
    for (CashItem* item : building.GetComponentsInChildren<CashItem>(true)) {
      // Loot kept behind a lock is looked at once the lock is open (below).
      if (LockedAway(item->gameObject(), building)) continue;
      if (Aimable(s.physics(), eyes, item->GetComponent<Collider>(), item->transform().position() + Vec3(0, 0.05f, 0)))
        had.insert(item);
      else
        s.Report(s.Where(item->gameObject(), "position"), mode.modeName + ": \"" + item->gameObject().path() + "\" cannot be reached and aimed at");
    }

    // Only the building moves now: no level set-up, no player, no HUD.
    std::vector<GameObject*> switchedOff;
    for (const auto& root : rt.roots())
      if (root.get() != &building && root->activeSelf()) {
        root->SetActive(false);
        switchedOff.push_back(root.get());
      }
    auto toolLocks = building.GetComponentsInChildren<LockRequireItem>(true);
    auto timedLocks = building.GetComponentsInChildren<LockTimedItem>(true);
    auto tools = building.GetComponentsInChildren<InventoryItem>(true);
    if (toolLocks.size() < 4)
      s.Report(s.Where(building, "children"), mode.modeName + " has " + std::to_string(toolLocks.size()) + " tool locks; it needs four or more");
    std::set<int> kinds;
    for (InventoryItem* t : tools) kinds.insert(int(t->type));
    if (kinds.size() != 4) s.Report(s.Where(building, "children"), mode.modeName + ": not every kind of tool lies somewhere");
    int hidden = 0;
    for (InventoryItem* t : tools) hidden += LockedAway(t->gameObject(), building);
    if (hidden < 1) s.Report(s.Where(building, "children"), mode.modeName + ": every tool is in plain sight");

    std::map<ItemTypes, int> held;
    std::set<const Component*> used;
    for (bool progress = true; progress;) {
      progress = false;
      s.physics().SyncTransforms();
      for (InventoryItem* t : tools)
        if (!used.count(t) && Aimable(s.physics(), eyes, t->GetComponent<Collider>(), t->transform().position() + Vec3(0, 0.04f, 0))) {
          used.insert(t);
          ++held[t->type];
          progress = true;
        }
      for (LockRequireItem* lock : toolLocks) {
        if (used.count(lock) || held[lock->requireItem] == 0) continue;
        Collider* c = lock->GetComponent<Collider>();
        if (!c || !Aimable(s.physics(), eyes, c, lock->transform().position())) continue;
        used.insert(lock);
        --held[lock->requireItem];
        c->SetEnabled(false);
        lock->onUnlockEvent.Invoke();
        progress = true;
      }
      for (LockTimedItem* lock : timedLocks) {
        Collider* c = lock->GetComponent<Collider>();
        if (used.count(lock) || !c || !Aimable(s.physics(), eyes, c, lock->transform().position())) continue;
        used.insert(lock);
        c->SetEnabled(false);
        lock->onUnlockEvent.Invoke();
        progress = true;
      }
      if (progress)
        for (int i = 0; i < 100; ++i) rt.Frame(0.02f);  // the doors, drawers and hoods open
    }
    for (LockRequireItem* lock : toolLocks)
      if (!used.count(lock))
        s.Report(s.Where(lock->gameObject(), "position"), mode.modeName + ": \"" + lock->gameObject().path() +
                                                               "\" cannot be opened with the tools the building holds");
    for (LockTimedItem* lock : timedLocks)
      if (!used.count(lock))
        s.Report(s.Where(lock->gameObject(), "position"), mode.modeName + ": \"" + lock->gameObject().path() + "\" cannot be reached");
    int kept = 0;
    for (CashItem* item : building.GetComponentsInChildren<CashItem>(true)) {
      if (!LockedAway(item->gameObject(), building)) continue;
      ++kept;
      if (Aimable(s.physics(), eyes, item->GetComponent<Collider>(), item->transform().position() + Vec3(0, 0.05f, 0)))
        had.insert(item);
      else
        s.Report(s.Where(item->gameObject(), "position"), mode.modeName + ": \"" + item->gameObject().path() +
                                                               "\" cannot be had once its lock is open");
    }
    if (kept < 4) s.Report(s.Where(building, "children"), mode.modeName + ": only " + std::to_string(kept) + " loot items are kept behind locks");

    // Golden loot is paid for with an ad; the rest that could be had counts at its least.
    int worth = 0;
    for (const CashItem* item : had)
      if (!item->isGoldenItem) worth += item->minValue;
    for (size_t pi = 0; pi < mode.progressions.size(); ++pi)
      if (mode.progressions[pi].targetCash > worth)
        s.Report(s.Where(*gm, TargetAt(m, pi)), mode.modeName + " " + mode.progressions[pi].progressionName + ": the target " +
                                                    std::to_string(mode.progressions[pi].targetCash) + " is more than the loot had without a rewarded offer (" +
                                                    std::to_string(worth) + ")");
    for (GameObject* root : switchedOff) root->SetActive(true);
  }
}

// Loot stands on furniture or the floor, never inside it: the base of every
// loot placement of every group is clear of solid things.
void CheckLootPlacement(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  for (ModeData& mode : gm->modes) {
    if (!mode.environment) continue;
    s.Only(mode);
    int checked = 0;
    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true)) {
      const Vec3 base = item->transform().position() + Vec3(0, 0.06f, 0);
      for (Collider* c : s.physics().OverlapSphere(base, 0.05f, PlayerSolids(), false))
        s.Report(s.Where(item->gameObject(), "position"), mode.modeName + ": \"" + item->gameObject().path() + "\" lies inside \"" + c->gameObject().path() + "\"");
      ++checked;
    }
    if (checked <= 10) s.Report(s.Where(*mode.environment, "children"), mode.modeName + " holds only " + std::to_string(checked) + " loot items");
  }
}

// The cheapest win of each progression, counted in pickups: the fewest
// ordinary loot items that reach the target even at their best values.
// Easy takes a few finds, each level more, and Expert close to half the
// building. (Golden loot, paid for with an ad, is left out.)
void CheckPickups(ValidatedScene& s) {
  GameManager* gm = s.level();
  if (!gm) return;
  for (size_t m = 0; m < gm->modes.size(); ++m) {
    ModeData& mode = gm->modes[m];
    if (!mode.environment || mode.progressions.empty()) continue;
    std::vector<int> best;
    for (CashItem* item : mode.environment->GetComponentsInChildren<CashItem>(true))
      if (!item->isGoldenItem) best.push_back(item->maxValue - 1);  // the draw excludes maxValue
    std::sort(best.rbegin(), best.rend());
    auto fewest = [&](int target) {
      int sum = 0;
      for (size_t k = 0; k < best.size(); ++k)
        if ((sum += best[k]) >= target) return int(k + 1);
      return int(best.size()) + 1;  // out of reach
    };
    int previous = 0;
    for (size_t pi = 0; pi < mode.progressions.size(); ++pi) {
      const ModeProgression& p = mode.progressions[pi];
      const int n = fewest(p.targetCash);
      if (n <= previous)
        s.Report(s.Where(*gm, TargetAt(m, pi)), mode.modeName + " " + p.progressionName + ": won with " + std::to_string(n) +
                                                    " pickups, no more work than the progression before");
      previous = n;
    }
    if (fewest(mode.progressions.front().targetCash) < 3)
      s.Report(s.Where(*gm, TargetAt(m, 0)), mode.modeName + ": the first progression is won by one or two finds");
    if (10 * fewest(mode.progressions.back().targetCash) < 4 * int(best.size()))
      s.Report(s.Where(*gm, TargetAt(m, mode.progressions.size() - 1)),
               mode.modeName + ": the last progression takes less than four tenths of the loot");
  }
}

}  // namespace lf
