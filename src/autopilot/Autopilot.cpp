#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "autopilot/RoutePlanner.h"
#include "guards/CameraLookout.h"
#include "guards/EnemyAI.h"
#include "guards/GuardSight.h"
#include "guards/HidableItem.h"
#include "guards/StateManager.h"
#include "items/DoorItem.h"
#include "items/IInteractable.h"
#include "items/Inventory.h"
#include "items/LockTimedItem.h"
#include "levels/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchControls.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/CollectController.h"
#include "player/HealthSystem.h"
#include "player/PlayerController.h"
#include "ui/UIManager.h"

namespace lf {

using platform::GameObject;
using platform::Runtime;
using platform::Vec2;
using platform::Vec3;

namespace {

// How a careful player moves and judges.
constexpr float kArrive = 0.3f;           // at a corner or a stand point
constexpr float kTurnRate = 540;          // degrees per second at most
constexpr float kAimTolerance = 2.5f;     // degrees
constexpr float kLookAhead = 3.0f;        // units of the way ahead checked for sight
constexpr float kErrandReach = 5.5f;      // units from a goal within which the whole errand is reckoned
constexpr float kTakeTime = 0.9f;         // seconds at the stand point: the aim and the take
constexpr float kWheelTime = 2.6f;        // seconds at a combination wheel
constexpr float kSprintReserve = 0.9f;    // seconds of stamina kept for a getaway
constexpr float kFleeCheck = 30.0f;       // units of a getaway that must keep away from the chase
constexpr float kFleeBerth = 2.5f;        // and keep this far from it
constexpr float kDoorTime = 1.2f;         // seconds a closed door on the way costs
constexpr float kDoorNear = 1.0f;         // a way this near a door's middle goes through it
constexpr float kLeafTouch = 0.7f;        // a leaf this near the body's middle holds it
constexpr float kWatchedGoalCost = 12;    // units added to a goal's way for each long wait it cost
constexpr float kCutShortCost = 10;       // units added to a goal's way for each recent try turned back,
constexpr float kCutShortFree = 4;        // beyond the first four (a few looks are only bad timing)
constexpr float kCommittedWatch = 0.5f;   // seconds looked ahead for a look about to fall on the player
constexpr float kErrandSlack = 0.4f;      // seconds of an errand's reckoning either side of each point
constexpr float kWalkSpeed = 3.5f;        // units per second of a walk (the controller's 0.5 x 7)
constexpr float kWatchedMargin = 0.75f;   // kept from watched floor (the body's width and a step)
constexpr float kLeafBerth = 0.5f;        // kept from an open door leaf (the body's width)
constexpr double kSurveyEvery = 0.5;      // seconds between looks round the level
constexpr double kAimPatience = 2.5;      // seconds of aiming before a goal is put aside
constexpr double kBlockedFor = 4;         // seconds a goal that could not be done is left alone
constexpr double kStuckAfter = 1.0;       // seconds without progress
constexpr double kHiddenCalm = 2.5;       // seconds of quiet before leaving a hiding spot
constexpr double kWaitPatience = 25;      // seconds of waiting before another goal is tried
constexpr float kCrumbSpacing = 0.75f;
constexpr size_t kCrumbsKept = 120;
constexpr long kEndScreenPatience = 1200;  // frames to wait for the end screen's buttons

float Wrap180(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

float YawOf(const Vec3& v) { return glm::degrees(std::atan2(v.x, -v.z)); }

float PlanDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// One decimal, for the log.
float Tenths(double v) { return float(std::round(v * 10) / 10); }

// An active, enabled, interactable button named `name` under `root`.
GameObject* ButtonUnder(GameObject* root, const std::string& name) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (root->name() == name)
    if (auto* b = root->GetComponent<platform::Button>(); b && b->enabled() && b->IsInteractable()) return root;
  for (size_t i = 0; GameObject* c = root->child(i); ++i)
    if (GameObject* found = ButtonUnder(c, name)) return found;
  return nullptr;
}


int ToolsHeld() {
  int n = 0;
  if (Inventory* inv = Inventory::ins.get())
    for (const auto& record : inv->items) n += std::max(record.amount, 0);
  return n;
}

float NearestGuard(Runtime& rt, const Vec3& p) {
  float best = std::numeric_limits<float>::infinity();
  for (EnemyAI* ai : rt.FindAll<EnemyAI>())
    if (ai->gameObject().activeInHierarchy() && ai->enabled())
      best = std::min(best, PlanDistance(ai->transform().position(), p));
  return best;
}

}  // namespace

Autopilot::Autopilot(Style style, int mode, int progression, std::string reportFile)
    : style_(style), reportFile_(std::move(reportFile)) {
  report_.style = StyleName(style);
  report_.mode = mode;
  report_.progression = progression;
}

// ---- the frame --------------------------------------------------------------------

void Autopilot::BeginFrame(Runtime& rt) {
  auto* controls = rt.Get<platform::TouchControls>();
  if (!controls || finished_) return;
  controls_ = controls;
  ++frame_;
  PilotInput in;
  if (!Screens(rt) && started_ && !ended_) Play(rt, in);
  if (started_ && !ended_) Observe(rt);
  in.ApplyTo(*controls, crouchHeld_);
}

// Through the controls, like a script's press, so that a recording keeps it.
bool Autopilot::Press(GameObject* button) { return button && controls_ && controls_->PressButton(button); }

void Autopilot::SceneUnloading(Runtime&) {
  // The level is going: whatever comes next is not its business.
  if (ended_) finished_ = true;
}

// The panels a player deals with by pressing their buttons. True while one
// of them holds the play up.
bool Autopilot::Screens(Runtime& rt) {
  // Dialogs over the game: a full-screen house ad's close button once it can
  // be pressed, the consent form's decline (personalised ads are not this
  // player's business).
  for (platform::Button* b : rt.FindAll<platform::Button>()) {
    const std::string& name = b->gameObject().name();
    if ((name == "Close" || name == "Decline") && b->gameObject().activeInHierarchy() && b->IsInteractable()) {
      Press(&b->gameObject());
      return true;
    }
  }
  UIManager* ui = UIManager::ins.get();
  GameManager* gm = GameManager::ins.get();
  if (!ui || !gm) return true;
  if (ended_) {
    // The end screen's buttons come after its banner and ads; then on to the
    // menu (the only menu button showing then).
    if (Press(ButtonUnder(&ui->gameObject(), "MenuButton"))) finished_ = true;
    else if (++endFrames_ > kEndScreenPatience) finished_ = true;
    return true;
  }
  if (ui->gameEnded) {
    Conclude(rt, ui->WinCanvas && ui->WinCanvas->activeInHierarchy());
    return true;
  }
  if (ui->StartCanvas && ui->StartCanvas->activeInHierarchy()) {
    if (frame_ % 5 == 0) Press(ButtonUnder(ui->StartCanvas.get(), "StartButton"));
    return true;
  }
  if (!started_) {
    started_ = true;
    startTime_ = rt.time().time;
    player_ = gm->playerController;
    if (PlayerController* pc = player_.get()) {
      if (auto* health = pc->GetComponent<HealthSystem>()) livesAtStart_ = health->totalLives;
      if (auto* nav = rt.Get<platform::Navigation>()) {
        Vec3 feet;
        if (nav->NearestPoint(pc->transform().position(), &feet, Vec3(0.5f, 2.5f, 0.5f)))
          centreLift_ = pc->transform().position().y - feet.y;
      }
      if (pc->cameraTransform) eyeLift_ = pc->cameraTransform->transform().position().y - pc->transform().position().y;
      if (auto* collect = pc->GetComponent<CollectController>()) rayRange_ = collect->rayRange;
    }
    report_.target = ui->targetCash;
    lastTally_ = ui->tarAchieved;
    lastTools_ = ToolsHeld();
    if (size_t(report_.mode - 1) < gm->modes.size()) {
      const ModeData& m = gm->modes[size_t(report_.mode - 1)];
      report_.level = m.modeName;
      if (size_t(report_.progression - 1) < m.progressions.size())
        report_.level += " " + m.progressions[size_t(report_.progression - 1)].progressionName;
    }
  }
  // An offer (golden loot, a lock without its tool) or the pause: declined, resumed.
  for (GameObject* panel : {ui->GoldCashItemCanvas.get(), ui->RequireItemCanvas.get()})
    if (panel && panel->activeInHierarchy()) {
      Press(ButtonUnder(panel, "DeclineButton"));
      return true;
    }
  if (ui->PauseCanvas && ui->PauseCanvas->activeInHierarchy()) {
    Press(ButtonUnder(ui->PauseCanvas.get(), "ResumeButton"));
    return true;
  }
  return false;
}

void Autopilot::Conclude(Runtime& rt, bool won) {
  ended_ = true;
  report_.result = won ? AutopilotReport::Result::Won : AutopilotReport::Result::Lost;
  report_.gameTime = rt.time().time - startTime_;
  if (UIManager* ui = UIManager::ins.get()) report_.cash = ui->tarAchieved;
  WriteReport();
}

bool Autopilot::WriteReport(std::string* error) {
  if (reportWritten_) return true;
  reportWritten_ = true;
  if (report_.result == AutopilotReport::Result::Unfinished && report_.note.empty())
    report_.note = started_ ? "the frames ran out before the level ended" : "the level never started";
  if (!ended_) {
    if (UIManager* ui = UIManager::ins.get()) report_.cash = ui->tarAchieved;
    if (started_)
      if (Runtime* rt = Runtime::CurrentOrNull()) report_.gameTime = rt->time().time - startTime_;
  }
  const std::string line = report_.Line() + "\n";
  if (reportFile_.empty()) {
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    return true;
  }
  std::ofstream out(reportFile_, std::ios::app);
  out << line;
  out.flush();
  if (out) return true;
  const std::string why = "--autopilot-report: cannot write " + reportFile_;
  platform::Log::Error("{}", why);
  if (error) *error = why;
  return false;
}

// What happened since the last frame: pickups, hits, guards and cameras
// that took notice.
void Autopilot::Observe(Runtime& rt) {
  if (UIManager* ui = UIManager::ins.get()) {
    if (ui->tarAchieved > lastTally_) ++report_.pickups;
    lastTally_ = ui->tarAchieved;
    report_.cash = ui->tarAchieved;
  }
  const int tools = ToolsHeld();
  if (tools > lastTools_) report_.pickups += tools - lastTools_;
  lastTools_ = tools;
  if (PlayerController* pc = player_.get())
    if (auto* health = pc->GetComponent<HealthSystem>(); health && livesAtStart_ >= 0)
      report_.hitsTaken = livesAtStart_ - health->totalLives;

  auto edge = [&](std::vector<std::pair<platform::Ref<GameObject>, bool>>& seen, GameObject& o, bool now) {
    for (auto& [ref, was] : seen)
      if (ref.get() == &o) {
        if (now && !was) ++report_.timesSeen;
        was = now;
        return;
      }
    if (now) ++report_.timesSeen;
    seen.emplace_back(&o, now);
  };
  for (EnemyAI* ai : rt.FindAll<EnemyAI>()) {
    StateManager* m = ai->stateManager.get();
    if (!m || !ai->gameObject().activeInHierarchy()) continue;
    const bool chasing = m->current() == &m->chaseState || m->current() == &m->attackState;
    const int before = report_.timesSeen;
    edge(guardsChasing_, ai->gameObject(), chasing);
    if (report_.timesSeen > before) {
      const Vec3 g = ai->transform().position(), f = Floor();
      platform::Log::Debug("autopilot: {}s: seen by {} at {}, {} (player at {}, {})", Tenths(rt.time().time - startTime_),
                           ai->gameObject().name(), Tenths(g.x), Tenths(g.z), Tenths(f.x), Tenths(f.z));
    }
  }
  for (CameraLookout* cam : rt.FindAll<CameraLookout>())
    if (cam->gameObject().activeInHierarchy()) edge(camerasFired_, cam->gameObject(), cam->alarmUpdated);
}

// ---- play -------------------------------------------------------------------------

Vec3 Autopilot::Floor() const {
  const PlayerController* pc = player_.get();
  return pc ? pc->transform().position() - Vec3(0, centreLift_, 0) : Vec3(0);
}

bool Autopilot::Safe(const Vec3& floor, float from, float to) const {
  return !watch_.Threatened(floor + Vec3(0, centreLift_, 0), from, to);
}

void Autopilot::Play(Runtime& rt, PilotInput& in) {
  PlayerController* pc = player_.get();
  if (!pc || !pc->isControllable || !pc->enabled()) return;
  const double now = rt.time().time;
  const bool patient = style_ == Style::Patient;
  if (surveyedAt_ < 0 || now - surveyedAt_ >= kSurveyEvery) {
    survey_.Take(rt);
    surveyedAt_ = now;
  }
  if (patient) {
    GuardWatch::Caution caution;
    caution.horizon = watchHorizon_;
    watch_.Update(rt, caution);
  }

  const Vec3 floor = Floor();
  if (crumbs_.empty() || PlanDistance(crumbs_.back(), floor) >= kCrumbSpacing) {
    crumbs_.push_back(floor);
    if (crumbs_.size() > kCrumbsKept) crumbs_.erase(crumbs_.begin());
  }

  if (pc->isHiding || task_ == Task::Hidden) {
    StayHidden(rt, in);
    return;
  }
  // On an errand reckoned clear only a look about to fall on the player
  // turns it back; else one coming soon.
  if (patient && task_ != Task::Retreat && task_ != Task::Hide &&
      (watch_.alarmed() || !Safe(floor, 0, committed_ ? kCommittedWatch : 1.2f)))
    StartEvading(rt);

  switch (task_) {
    case Task::Retreat:
      if (!Walk(rt, in, false, true)) {
        // There: wait until it is quiet, then carry on.
        if (watch_.alarmed() || !Safe(floor, 0, 1.2f)) {
          if (now - evadedAt_ > 0.5) StartEvading(rt);
        } else {
          task_ = Task::None;
        }
      }
      safeSince_ = Safe(floor, 0, 1.2f) ? (safeSince_ < 0 ? now : safeSince_) : -1;
      return;
    case Task::Hide: {
      HidableItem* spot = spot_.get();
      if (!spot) {
        task_ = Task::None;
        return;
      }
      if (Walk(rt, in, false, true)) return;
      if (AimAt(rt, ColliderMiddle(spot->gameObject()), in) && Aimed(spot->gameObject())) {
        in.interact = true;
        hiddenFrom_ = floor;
        task_ = Task::Hidden;
        safeSince_ = -1;
      } else if (aimingSince_ >= 0 && now - aimingSince_ > kAimPatience) {
        task_ = Task::None;
      }
      return;
    }
    case Task::None:
    case Task::Goal:
      Pursue(rt, in);
      return;
    case Task::Hidden:
      return;
  }
}

// Away from a guard's coming look: a hiding spot near by when a guard is
// after the player, else back the way it came to the nearest place out of view.
void Autopilot::StartEvading(Runtime& rt) {
  auto* nav = rt.Get<platform::Navigation>();
  if (!nav) return;
  const Vec3 floor = Floor();
  aimingSince_ = -1;
  safeSince_ = -1;
  committed_ = false;
  evadedAt_ = rt.time().time;
  // A try at a goal turned back by a look: that goal gives way for a while.
  if (task_ == Task::Goal && goal_.object) cutShort_.CutShort(goal_.object.get(), rt.time().time);
  const EnemyAI* threat = watch_.Threat(floor + Vec3(0, centreLift_, 0), 0, 1.2f);
  platform::Log::Debug("autopilot: {}s: evading at {}, {}{}{}", Tenths(rt.time().time - startTime_), Tenths(floor.x),
                       Tenths(floor.z), watch_.alarmed() ? " (alarm)" : "",
                       threat ? " from " + threat->gameObject().name() : std::string());
  if (watch_.alarmed()) {
    // Chased: to the nearest hiding spot whose way leads away from the
    // guards after the player, else as far from them as the floor allows.
    float best = std::numeric_limits<float>::infinity();
    HidableItem* chosen = nullptr;
    Vec3 chosenStand;
    for (auto& ref : survey_.hidingSpots) {
      HidableItem* spot = ref.get();
      if (!spot || spot->occupied() || IsBlocked(&spot->gameObject(), rt.time().time)) continue;
      Vec3 stand;
      if (!FindStand(rt, spot->gameObject(), ColliderMiddle(spot->gameObject()), stand)) continue;
      std::vector<Vec3> way;
      if (!nav->FindPath(floor, stand, way) || !AwayFromPursuers(way)) continue;
      const float n = RoutePlanner::Length(way);
      if (n < best) {
        best = n;
        chosen = spot;
        chosenStand = stand;
      }
    }
    if (chosen && PlanTo(rt, chosenStand)) {
      spot_ = chosen;
      task_ = Task::Hide;
      return;
    }
    if (Flee(rt)) return;
  }
  // Back along the crumbs, newest first, to one out of view for a while.
  for (size_t i = crumbs_.size(); i-- > 0;) {
    const Vec3& c = crumbs_[i];
    if (PlanDistance(c, floor) < 1.0f) continue;
    if (!Safe(c, 0, 3.2f)) continue;
    if (PlanTo(rt, c)) {
      task_ = Task::Retreat;
      return;
    }
  }
  // Nowhere better: stand still and hope.
  way_.clear();
  task_ = Task::Retreat;
}

// Whether the first stretch of `way` keeps its distance from every guard
// after the player (a way past one is no way out).
bool Autopilot::AwayFromPursuers(const std::vector<Vec3>& way) const {
  if (way.empty()) return false;
  const Vec3 from = way.front();
  float walked = 0;
  for (size_t i = 1; i < way.size() && walked < kFleeCheck; ++i) {
    const float leg = PlanDistance(way[i - 1], way[i]);
    for (float s = 0; s <= leg && walked + s < kFleeCheck; s += 0.5f) {
      const Vec3 p = glm::mix(way[i - 1], way[i], leg > 0 ? s / leg : 1.0f);
      for (const Vec3& g : watch_.pursuers()) {
        const float now = PlanDistance(from, g);
        if (PlanDistance(p, g) < std::min(now - 0.3f, kFleeBerth)) return false;
      }
    }
    walked += leg;
  }
  return true;
}

// Away from the guards after the player, to the floor farthest from them
// within a run, better still out of their sight.
bool Autopilot::Flee(Runtime& rt) {
  auto* nav = rt.Get<platform::Navigation>();
  auto* physics = rt.Get<platform::Physics>();
  if (!nav || watch_.pursuers().empty()) return false;
  const Vec3 floor = Floor();
  float bestScore = -1;
  std::vector<Vec3> bestWay;
  std::vector<Vec3> way;
  for (float r : {4.0f, 7.0f, 10.0f})
    for (int k = 0; k < 12; ++k) {
      const float a = glm::radians(30.0f * float(k));
      Vec3 p;
      if (!nav->NearestPoint(floor + Vec3(std::cos(a) * r, 0, std::sin(a) * r), &p, Vec3(1.0f, 2.5f, 1.0f))) continue;
      if (!nav->FindPath(floor, p, way) || RoutePlanner::Length(way) > 2.5f * r || !AwayFromPursuers(way)) continue;
      float score = std::numeric_limits<float>::infinity();
      bool hidden = true;
      for (const Vec3& g : watch_.pursuers()) {
        score = std::min(score, PlanDistance(p, g));
        if (physics && GuardSight::LineClear(*physics, g + Vec3(0, centreLift_ + eyeLift_, 0),
                                            p + Vec3(0, centreLift_, 0), ~0u))
          hidden = false;
      }
      if (hidden) score += 4;
      if (score > bestScore) {
        bestScore = score;
        bestWay = way;
      }
    }
  if (bestWay.empty()) return false;
  way_ = bestWay;
  wayIndex_ = 1;
  progressAt_ = rt.time().time;
  progressFrom_ = floor;
  task_ = Task::Retreat;
  return true;
}

void Autopilot::StayHidden(Runtime& rt, PilotInput& in) {
  PlayerController* pc = player_.get();
  const double now = rt.time().time;
  if (!pc->isHiding) {
    // Out again (or the way in failed).
    if (task_ == Task::Hidden && aimingSince_ >= 0 && now - aimingSince_ > 1.2) task_ = Task::None;
    if (aimingSince_ < 0) aimingSince_ = now;
    return;
  }
  task_ = Task::Hidden;
  const bool quiet = !watch_.alarmed() && Safe(hiddenFrom_, 0, 3.2f);
  if (!quiet) {
    safeSince_ = -1;
    return;
  }
  if (safeSince_ < 0) safeSince_ = now;
  if (now - safeSince_ < kHiddenCalm) return;
  HidableItem* spot = spot_.get();
  if (!spot) return;
  // The way out is the spot itself, in front of the eyes.
  if (AimAt(rt, ColliderMiddle(spot->gameObject()), in) && Aimed(spot->gameObject())) {
    in.interact = true;
    aimingSince_ = now;
  }
}

bool Autopilot::IsBlocked(const GameObject* o, double now) const {
  for (const Blocked& b : blocked_)
    if (b.object.get() == o && b.until > now) return true;
  return false;
}

void Autopilot::BlockGoal(Runtime& rt, double seconds) {
  if (GameObject* o = goal_.object.get()) {
    blocked_.push_back({o, rt.time().time + seconds});
    platform::Log::Debug("autopilot: {}s: {} put aside", Tenths(rt.time().time - startTime_), o->path());
  }
  task_ = Task::None;
  committed_ = false;
  way_.clear();
}

// The floor to keep off: what the cameras watch (for the patient) and the
// open door leaves that have stood in the way.
std::vector<WatchedFloor> Autopilot::KeepOut() const {
  std::vector<WatchedFloor> out;
  if (style_ == Style::Patient) out = survey_.watched;
  for (const auto& ref : leaves_)
    if (DoorItem* door = ref.get(); door && door->isOpened && !door->startMoving)
      if (auto* box = door->GetComponent<platform::BoxCollider>()) {
        WatchedFloor w = PlanOf(*box);
        w.grow = kLeafBerth - kWatchedMargin;
        w.hard = false;
        out.push_back(w);
      }
  return out;
}

bool Autopilot::PlanTo(Runtime& rt, const Vec3& floorTarget) {
  auto* nav = rt.Get<platform::Navigation>();
  if (!nav) return false;
  const std::vector<WatchedFloor> keepOut = KeepOut();
  RoutePlanner planner(*nav, keepOut, kWatchedMargin);
  std::vector<Vec3> way;
  if (!planner.Route(Floor(), floorTarget, way)) return false;
  way_ = way;
  wayIndex_ = 1;
  progressAt_ = rt.time().time;
  progressFrom_ = Floor();
  return true;
}

// A place on the floor from which the interaction ray reaches `target` first.
bool Autopilot::FindStand(Runtime& rt, const GameObject& target, const Vec3& aim, Vec3& stand) {
  auto* nav = rt.Get<platform::Navigation>();
  auto* physics = rt.Get<platform::Physics>();
  if (!nav || !physics) return false;
  const Vec3 floor = Floor();
  const std::vector<WatchedFloor> keepOut = KeepOut();
  RoutePlanner planner(*nav, keepOut, kWatchedMargin);
  struct Candidate {
    Vec3 at;
    float straight;
  };
  std::vector<Candidate> found;
  for (float r : {0.9f, 1.3f, 1.8f, 2.3f})
    for (int k = 0; k < 16; ++k) {
      const float a = glm::radians(22.5f * float(k));
      const Vec3 probe(aim.x + std::cos(a) * r, floor.y, aim.z + std::sin(a) * r);
      Vec3 f;
      if (!nav->NearestPoint(probe, &f, Vec3(0.25f, 2.5f, 0.25f))) continue;
      if (PlanDistance(f, probe) > 0.3f || std::abs(f.y - floor.y) > 0.6f) continue;
      if (std::any_of(badStands_.begin(), badStands_.end(), [&](const Vec3& b) { return PlanDistance(b, f) < 0.6f; }))
        continue;
      if (planner.Watched(f)) continue;
      const Vec3 eye = f + Vec3(0, centreLift_ + eyeLift_, 0);
      const float d = glm::distance(eye, aim);
      if (d <= 0 || d > rayRange_ - 0.25f) continue;
      if (std::abs(glm::degrees(std::asin((aim.y - eye.y) / d))) > 55) continue;
      platform::RaycastHit hit;
      if (!physics->Raycast(eye, (aim - eye) / d, rayRange_, &hit) || &hit.collider->attachedObject() != &target)
        continue;
      found.push_back({f, PlanDistance(f, floor)});
    }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.straight < b.straight; });
  float best = std::numeric_limits<float>::infinity();
  std::vector<Vec3> way;
  for (size_t i = 0; i < found.size() && i < 8; ++i) {
    if (!planner.Route(floor, found[i].at, way)) continue;
    const float n = RoutePlanner::Length(way);
    if (n < best) {
      best = n;
      stand = found[i].at;
    }
  }
  return best < std::numeric_limits<float>::infinity();
}

bool Autopilot::PickGoal(Runtime& rt) {
  auto* nav = rt.Get<platform::Navigation>();
  if (!nav) return false;
  const double now = rt.time().time;
  const Vec3 floor = Floor();
  const std::vector<WatchedFloor> keepOut = KeepOut();
  RoutePlanner planner(*nav, keepOut, kWatchedMargin);
  struct Option {
    const PilotGoal* goal;
    float length;
  };
  std::vector<Option> options;
  std::vector<Vec3> way;
  for (const PilotGoal& g : survey_.goals) {
    if (!LevelSurvey::Pending(g) || IsBlocked(g.object.get(), now)) continue;
    Vec3 near;
    if (!nav->NearestPoint(Vec3(g.aim.x, floor.y, g.aim.z), &near, Vec3(2.5f, 2.5f, 2.5f))) continue;
    if (!nav->FindPath(floor, near, way)) continue;
    float cost = RoutePlanner::Length(way) + PlanDistance(near, g.aim);
    // The careless thief makes for the guarded loot first: what lies nearest a guard.
    if (auto it = watchedFor_.find(g.object.get()); it != watchedFor_.end()) cost += kWatchedGoalCost * float(it->second);
    cost += kCutShortCost * std::max(0.0f, cutShort_.Weight(g.object.get(), now) - kCutShortFree);
    if (style_ == Style::Careless) cost = NearestGuard(rt, g.aim);
    options.push_back({&g, cost});
  }
  std::sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.length < b.length; });
  for (const Option& o : options) {
    Vec3 stand;
    if (FindStand(rt, *o.goal->object, o.goal->aim, stand) && PlanTo(rt, stand)) {
      goal_ = *o.goal;
      stand_ = stand;
      platform::Log::Debug("autopilot: {}s: to {} (stand {}, {}; way {})", Tenths(now - startTime_),
                           o.goal->object->path(), Tenths(stand.x), Tenths(stand.z), Tenths(o.length));
      task_ = Task::Goal;
      committed_ = false;
      aimingSince_ = -1;
      waitingSince_ = -1;
      return true;
    }
    blocked_.push_back({o.goal->object, now + kBlockedFor});
  }
  return false;
}

void Autopilot::Pursue(Runtime& rt, PilotInput& in) {
  const double now = rt.time().time;
  if (task_ == Task::Goal && !LevelSurvey::Pending(goal_)) {
    task_ = Task::None;
    if (committed_) {
      // Taken: out again the way it came, as reckoned.
      committed_ = false;
      way_ = errandBack_;
      wayIndex_ = 1;
      progressAt_ = now;
      progressFrom_ = Floor();
      task_ = Task::Retreat;
      return;
    }
  }
  if (task_ != Task::Goal) {
    if (!PickGoal(rt)) return;  // nothing to do yet: locks opening, goals set aside
  }
  const bool patient = style_ == Style::Patient;
  if (Walk(rt, in, patient, false)) return;
  // At the stand point: aim, then use it.
  GameObject* target = goal_.object.get();
  if (!target) {
    task_ = Task::None;
    return;
  }
  if (aimingSince_ < 0) aimingSince_ = now;
  if (AimAt(rt, goal_.aim, in) && Aimed(*target)) {
    in.interact = true;
    if (goal_.kind != PilotGoal::Kind::Wheel) aimingSince_ = now;  // one use each frame until it takes
    if (goal_.kind == PilotGoal::Kind::Wheel) aimingSince_ = now;
  } else if (now - aimingSince_ > kAimPatience) {
    // Something came between (a door leaf opened on the way): that stand
    // is no good, another one may be.
    platform::Log::Debug("autopilot: {}s: cannot aim at {} from {}, {}", Tenths(now - startTime_), target->path(),
                         Tenths(Floor().x), Tenths(Floor().z));
    badStands_.push_back(stand_);
    BlockGoal(rt, kBlockedFor);
  }
}

bool Autopilot::Walk(Runtime& rt, PilotInput& in, bool careful, bool hurry) {
  PlayerController* pc = player_.get();
  const double now = rt.time().time;
  const Vec3 floor = Floor();
  while (wayIndex_ < way_.size() && PlanDistance(way_[wayIndex_], floor) < kArrive &&
         wayIndex_ + 1 < way_.size())
    ++wayIndex_;
  if (wayIndex_ >= way_.size() || (wayIndex_ + 1 == way_.size() && PlanDistance(way_.back(), floor) < kArrive))
    return false;

  if (careful && !committed_) {
    // Near the goal the whole errand is reckoned at once: in, the take, and
    // back out the same way; farther off, the stretch of way ahead.
    const std::vector<Vec3> ahead = WayAhead(floor);
    const bool errand = task_ == Task::Goal && RoutePlanner::Length(ahead) <= kErrandReach;
    Vec3 seenAt;
    // An errand short enough for the stamina left is run.
    const bool sprint = errand && 2 * RoutePlanner::Length(ahead) / SprintSpeed() < SprintLeft() - kSprintReserve;
    const bool clear = errand ? ErrandClear(ahead, sprint, seenAt) : StretchClear(ahead, seenAt);
    if (!clear) {
      if (waitingSince_ < 0) {
        waitingSince_ = now;
        if (const EnemyAI* g = watch_.Threat(seenAt + Vec3(0, centreLift_, 0), 0, watchHorizon_))
          platform::Log::Debug("autopilot: {}s: waits at {}, {}: {} ({} at {}, {}) would see {}, {}{}",
                               Tenths(now - startTime_), Tenths(floor.x), Tenths(floor.z), g->gameObject().name(),
                               g->stateManager && g->stateManager->current() ? g->stateManager->current()->name() : "?",
                               Tenths(g->transform().position().x), Tenths(g->transform().position().z),
                               Tenths(seenAt.x), Tenths(seenAt.z), errand ? " (errand)" : "");
      }
      if (now - waitingSince_ > kWaitPatience) {
        // Watched too long: the goal counts as that much farther from now on.
        ++watchedFor_[goal_.object.get()];
        BlockGoal(rt, kBlockedFor * 2);
      }
      progressAt_ = now;
      TurnTo(YawOf(way_[wayIndex_] - floor), 0, in);
      return true;
    }
    if (errand) {
      committed_ = true;
      errandSprint_ = sprint;
      errandBack_ = ahead;
      std::reverse(errandBack_.begin(), errandBack_.end());
      platform::Log::Debug("autopilot: {}s: sets off from {}, {} to {}", Tenths(now - startTime_), Tenths(floor.x),
                           Tenths(floor.z), goal_.object ? goal_.object->path() : std::string("?"));
    }
  }
  waitingSince_ = -1;

  const Vec3 next = way_[wayIndex_];
  if (OpenDoorAhead(rt, in, next)) {
    progressAt_ = now;
    return true;
  }
  const float want = YawOf(next - floor);
  const float off = std::abs(Wrap180(want - YawOf(pc->transform().forward())));
  TurnTo(want, 0, in);
  in.move = Vec2(0, off < 15 ? 1.0f : off < 45 ? 0.5f : 0.0f);
  in.sprint = (hurry || (committed_ && errandSprint_)) && off < 15;

  // Going nowhere: a fresh way, and in the end another goal.
  if (PlanDistance(progressFrom_, floor) > 0.25f) {
    progressFrom_ = floor;
    progressAt_ = now;
  } else if (now - progressAt_ > kStuckAfter) {
    progressAt_ = now;
    // An open door leaf the mesh does not know about, ahead or at the
    // body's side: go round it.
    DoorItem* leaf = LeafAhead(rt, next);
    auto known = [&](DoorItem* d) { return std::find(leaves_.begin(), leaves_.end(), d) != leaves_.end(); };
    if (!leaf || known(leaf)) leaf = LeafBeside(floor);
    if (leaf && !known(leaf)) {
      leaves_.push_back(leaf);
      if (PlanTo(rt, way_.back())) return true;
    }
    platform::Log::Debug("autopilot: {}s: stuck at {}, {} on the way to {}, {}", Tenths(now - startTime_),
                         Tenths(floor.x), Tenths(floor.z), Tenths(next.x), Tenths(next.z));
    if (task_ == Task::Hide && spot_ && ++stuckOn_[&spot_->gameObject()] > 1) {
      // Held on the way to a hiding spot: another way out, while there is time.
      blocked_.push_back({&spot_->gameObject(), now + kBlockedFor * 2});
      stuckOn_.erase(&spot_->gameObject());
      StartEvading(rt);
    } else if (task_ != Task::Hide && ++stuckOn_[goal_.object.get()] > 2) {
      // Whatever holds it there is not on the mesh (a door leaf, a chair):
      // that place is no good.
      badStands_.push_back(way_.back());
      if (task_ == Task::Goal) BlockGoal(rt, 0.5);
      else way_.clear();
    } else {
      PlanTo(rt, way_.back());
      in.move = Vec2(frame_ % 2 ? 1.0f : -1.0f, 0.3f);  // a side step off whatever holds it
    }
  }
  return true;
}

// The rest of the way from where the player stands.
std::vector<Vec3> Autopilot::WayAhead(const Vec3& floor) const {
  std::vector<Vec3> ahead{floor};
  for (size_t i = wayIndex_; i < way_.size(); ++i) ahead.push_back(way_[i]);
  return ahead;
}

// Each point of `way` (from its start, at a walk, `start` seconds from now)
// out of view from `early` seconds before the player is there until `late`
// after; `length` limits how much of the way is looked at. False with the
// first point that is not.
bool Autopilot::WayClear(const std::vector<Vec3>& way, float speed, float start, float early, float late,
                         float length, Vec3& seenAt) const {
  float walked = 0;
  for (size_t i = 1; i < way.size() && walked < length; ++i) {
    const float leg = PlanDistance(way[i - 1], way[i]);
    for (float s = std::min(0.5f, leg); s <= leg + 1e-4f && walked + s <= length + 1e-4f; s += 0.5f) {
      const Vec3 p = glm::mix(way[i - 1], way[i], leg > 0 ? s / leg : 1.0f);
      const float at = start + (walked + s) / speed;
      if (!Safe(p, std::max(0.0f, at - early), at + late)) {
        seenAt = p;
        return false;
      }
    }
    walked += leg;
  }
  return true;
}

bool Autopilot::StretchClear(const std::vector<Vec3>& ahead, Vec3& seenAt) const {
  return WayClear(ahead, kWalkSpeed, 0, 0.8f, 1.6f, kLookAhead, seenAt);
}

// In to the stand point, the take, and out again by the same way to where
// the player stands now, which must stay out of view until it is back.
bool Autopilot::ErrandClear(const std::vector<Vec3>& ahead, bool sprint, Vec3& seenAt) const {
  const float speed = sprint ? SprintSpeed() : kWalkSpeed;
  const float in = RoutePlanner::Length(ahead) / speed;
  const Vec3& stand = ahead.back();
  // A closed door on the way is opened first: from it on, everything may
  // come that much later.
  const float late = kErrandSlack + kDoorTime * float(ClosedDoorsOn(ahead));
  // A wheel is held until its gauge fills.
  const float taken = in + (goal_.kind == PilotGoal::Kind::Wheel ? kWheelTime : kTakeTime);
  if (!WayClear(ahead, speed, 0, kErrandSlack, late, kErrandReach, seenAt)) return false;
  if (!Safe(stand, in, taken + late)) {
    seenAt = stand;
    return false;
  }
  std::vector<Vec3> back(ahead.rbegin(), ahead.rend());
  if (!WayClear(back, speed, taken, kErrandSlack, late, kErrandReach, seenAt)) return false;
  const float home = taken + in;
  if (!Safe(ahead.front(), home, std::min(home + late + 0.6f, watchHorizon_))) {
    seenAt = ahead.front();
    return false;
  }
  return true;
}

// Closed doors the way goes through.
int Autopilot::ClosedDoorsOn(const std::vector<Vec3>& way) const {
  int n = 0;
  for (const auto& ref : survey_.doors) {
    const DoorItem* door = ref.get();
    if (!door || door->isOpened) continue;
    const Vec2 d = Plan(ColliderMiddle(door->gameObject()));
    for (size_t i = 1; i < way.size(); ++i) {
      const Vec2 a = Plan(way[i - 1]), b = Plan(way[i]);
      const Vec2 ab = b - a;
      const float t = glm::dot(ab, ab) > 1e-6f ? std::clamp(glm::dot(d - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
      if (glm::length(a + ab * t - d) < kDoorNear) {
        ++n;
        break;
      }
    }
  }
  return n;
}

float Autopilot::SprintSpeed() const {
  const PlayerController* pc = player_.get();
  return pc && pc->oldSpeed > 0 ? kWalkSpeed * pc->sprintSpeed / pc->oldSpeed : kWalkSpeed;
}

// Seconds of sprint the stamina bar holds now, as the bar shows it: off the
// screen when full, else as wide as the stamina left.
float Autopilot::SprintLeft() const {
  UIManager* ui = UIManager::ins.get();
  const PlayerController* pc = player_.get();
  if (!ui || !pc || !ui->playerHasStamina || pc->sprintConsumeSpeed <= 0) return 0;
  const float perSecond = pc->sprintConsumeSpeed * 100;  // of the bar's width
  GameObject* bar = ui->gameObject().Find("HUDCanvas/PlayerStats/StaminaBar");
  GameObject* fill = bar ? bar->Find("Back/Bar") : nullptr;
  auto* rect = fill ? fill->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return 0;
  if (!bar->activeSelf()) fullBar_ = std::max(fullBar_, rect->width());
  return (bar->activeSelf() ? rect->width() : std::max(fullBar_, rect->width())) / perSecond;
}

// The door first met at chest height on the way towards `toward`, within reach.
DoorItem* Autopilot::DoorAhead(Runtime& rt, const Vec3& toward) const {
  const PlayerController* pc = player_.get();
  auto* physics = rt.Get<platform::Physics>();
  if (!physics || !pc || !pc->cameraTransform) return nullptr;
  const Vec3 eye = pc->cameraTransform->transform().position();
  Vec3 dir = toward - Floor();
  dir.y = 0;
  const float n = glm::length(dir);
  if (n < 1e-3f) return nullptr;
  platform::RaycastHit hit;
  if (!physics->Raycast(eye - Vec3(0, 0.6f, 0), dir / n, std::min(rayRange_ - 0.5f, 2.0f), &hit)) return nullptr;
  return hit.collider->attachedObject().GetComponent<DoorItem>();
}

// An open leaf, not yet gone round, that the body stands against.
DoorItem* Autopilot::LeafBeside(const Vec3& floor) const {
  for (const auto& ref : survey_.doors) {
    DoorItem* door = ref.get();
    if (!door || !door->isOpened || door->startMoving) continue;
    if (std::find(leaves_.begin(), leaves_.end(), door) != leaves_.end()) continue;
    if (auto* box = door->GetComponent<platform::BoxCollider>(); box && PlanOf(*box).Contains(Plan(floor), kLeafTouch))
      return door;
  }
  return nullptr;
}

DoorItem* Autopilot::LeafAhead(Runtime& rt, const Vec3& toward) const {
  DoorItem* door = DoorAhead(rt, toward);
  return door && door->isOpened && !door->startMoving ? door : nullptr;
}

// A closed door between the player and the next corner: aim at it and use it.
bool Autopilot::OpenDoorAhead(Runtime& rt, PilotInput& in, const Vec3& toward) {
  DoorItem* door = DoorAhead(rt, toward);
  if (!door) return false;
  GameObject& o = door->gameObject();
  if (door->startMoving) return true;  // on its way: wait for it
  if (door->isOpened) return false;
  if (AimAt(rt, ColliderMiddle(o), in) && Aimed(o)) {
    in.interact = true;
    platform::Log::Debug("autopilot: {}s: opens {}", Tenths(rt.time().time - startTime_), o.path());
  }
  return true;
}

void Autopilot::TurnTo(float yawDegrees, float pitchDegrees, PilotInput& in) {
  PlayerController* pc = player_.get();
  if (!pc || pc->rotSensitivity == 0) return;
  const float dt = float(pc->gameObject().runtime().time().deltaTime);
  const float maxTurn = kTurnRate * std::max(dt, 1e-3f);
  const float yawNow = YawOf(pc->transform().forward());
  const float dy = std::clamp(Wrap180(yawDegrees - yawNow), -maxTurn, maxTurn);
  float pitchNow = 0;
  if (pc->cameraTransform) pitchNow = glm::degrees(std::asin(std::clamp(pc->cameraTransform->transform().forward().y, -1.0f, 1.0f)));
  const float dp = std::clamp(pitchDegrees - pitchNow, -maxTurn, maxTurn);
  in.look = Vec2(dy, dp) / pc->rotSensitivity;
}

bool Autopilot::AimAt(Runtime&, const Vec3& point, PilotInput& in) {
  PlayerController* pc = player_.get();
  if (!pc || !pc->cameraTransform) return false;
  const Vec3 eye = pc->cameraTransform->transform().position();
  const Vec3 to = point - eye;
  const float flat = glm::length(Vec2(to.x, to.z));
  const float yaw = YawOf(to);
  const float pitch = glm::degrees(std::atan2(to.y, flat));
  TurnTo(yaw, pitch, in);
  const Vec3 f = pc->cameraTransform->transform().forward();
  const float off = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(f), glm::normalize(to)), -1.0f, 1.0f)));
  return off < kAimTolerance * 4;
}

bool Autopilot::Aimed(const GameObject& target) const {
  const PlayerController* pc = player_.get();
  if (!pc) return false;
  auto* collect = pc->GetComponent<CollectController>();
  if (!collect) return false;
  IInteractable* under = collect->interactiveObject.get();
  return under && under == target.GetComponent<IInteractable>();
}

}  // namespace lf
