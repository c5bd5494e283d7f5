#pragma once
// A bot that plays the level in front of it the way a player would, through
// the touch controls and the presses of on-screen buttons only: it presses
// start, walks the navigation mesh to the loot (and to the tools and locks
// the loot needs), aims the interaction ray and holds interact, and at the
// end screen presses on. The patient kind keeps out of the guards' sight
// and the cameras' watched floor, waits, backs off or hides when a guard
// comes; the careless kind walks the shortest way and meets what it meets.
// At the end it writes a one-line report.
//
// Install it before the touch controls, so that what it holds counts in
// the same frame.
#include <map>
#include <string>
#include <vector>

#include "autopilot/AutopilotReport.h"
#include "autopilot/GoalBackOff.h"
#include "autopilot/GuardWatch.h"
#include "autopilot/LevelSurvey.h"
#include "autopilot/PilotInput.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace lf::platform {
class GameObject;
class Navigation;
class TouchControls;
}  // namespace lf::platform

namespace lf {

class DoorItem;
class PlayerController;
class HidableItem;
class RoutePlanner;

class Autopilot : public platform::Subsystem {
 public:
  enum class Style { Patient, Careless };
  // `reportFile` empty: the report goes to standard output.
  Autopilot(Style style, int mode, int progression, std::string reportFile = "");

  void BeginFrame(platform::Runtime& rt) override;
  void SceneUnloading(platform::Runtime& rt) override;

  // The level has ended and the end screen was dealt with.
  bool finished() const { return finished_; }
  const AutopilotReport& report() const { return report_; }
  // Writes the report if it was not written yet (a run cut short by its
  // frame budget reports itself unfinished); false when the file cannot be written.
  bool WriteReport(std::string* error = nullptr);

  static const char* StyleName(Style s) { return s == Style::Patient ? "patient" : "careless"; }

 private:
  enum class Task { None, Goal, Retreat, Hide, Hidden };
  struct Blocked {
    platform::Ref<platform::GameObject> object;
    double until = 0;
  };

  bool Screens(platform::Runtime& rt);
  bool Press(platform::GameObject* button);
  void Play(platform::Runtime& rt, PilotInput& in);
  void Observe(platform::Runtime& rt);
  void Conclude(platform::Runtime& rt, bool won);

  bool PickGoal(platform::Runtime& rt);
  bool PlanTo(platform::Runtime& rt, const platform::Vec3& floorTarget);
  bool FindStand(platform::Runtime& rt, const platform::GameObject& target, const platform::Vec3& aim,
                 platform::Vec3& stand);
  void Pursue(platform::Runtime& rt, PilotInput& in);
  void StartEvading(platform::Runtime& rt);
  void StayHidden(platform::Runtime& rt, PilotInput& in);
  bool AwayFromPursuers(const std::vector<platform::Vec3>& way) const;
  bool Flee(platform::Runtime& rt);
  // Walks the way; false once at its end. `careful` looks ahead for guards.
  bool Walk(platform::Runtime& rt, PilotInput& in, bool careful, bool hurry);
  bool OpenDoorAhead(platform::Runtime& rt, PilotInput& in, const platform::Vec3& toward);
  DoorItem* DoorAhead(platform::Runtime& rt, const platform::Vec3& toward) const;
  DoorItem* LeafAhead(platform::Runtime& rt, const platform::Vec3& toward) const;
  DoorItem* LeafBeside(const platform::Vec3& floor) const;
  std::vector<WatchedFloor> KeepOut() const;
  // Turns the view towards `point`; true once the crosshair is on it.
  bool AimAt(platform::Runtime& rt, const platform::Vec3& point, PilotInput& in);
  void TurnTo(float yawDegrees, float pitchDegrees, PilotInput& in);
  bool Aimed(const platform::GameObject& target) const;
  void BlockGoal(platform::Runtime& rt, double seconds);
  bool IsBlocked(const platform::GameObject* o, double now) const;

  platform::Vec3 Floor() const;  // the player's feet on the mesh
  bool Safe(const platform::Vec3& floor, float from, float to) const;
  std::vector<platform::Vec3> WayAhead(const platform::Vec3& floor) const;
  bool WayClear(const std::vector<platform::Vec3>& way, float speed, float start, float early, float late,
                float length, platform::Vec3& seenAt) const;
  bool StretchClear(const std::vector<platform::Vec3>& ahead, platform::Vec3& seenAt) const;
  bool ErrandClear(const std::vector<platform::Vec3>& ahead, bool sprint, platform::Vec3& seenAt) const;
  float SprintSpeed() const;
  int ClosedDoorsOn(const std::vector<platform::Vec3>& way) const;
  float SprintLeft() const;

  Style style_;
  std::string reportFile_;
  AutopilotReport report_;
  bool reportWritten_ = false;
  bool finished_ = false;
  bool ended_ = false;
  bool started_ = false;
  double startTime_ = 0;
  long endFrames_ = 0;
  long frame_ = 0;
  bool crouchHeld_ = false;
  platform::TouchControls* controls_ = nullptr;

  // The player, as the pilot sees it.
  platform::Ref<PlayerController> player_;
  float centreLift_ = 1.08f;  // the body's reference point above the floor
  float eyeLift_ = 0.65f;     // the camera above the reference point
  float rayRange_ = 3;
  int livesAtStart_ = -1;
  int lastTally_ = 0;
  int lastTools_ = 0;
  std::vector<std::pair<platform::Ref<platform::GameObject>, bool>> guardsChasing_;
  std::vector<std::pair<platform::Ref<platform::GameObject>, bool>> camerasFired_;

  // What it is doing.
  LevelSurvey survey_;
  double surveyedAt_ = -1;
  GuardWatch watch_;
  Task task_ = Task::None;
  PilotGoal goal_;
  platform::Vec3 stand_{0, 0, 0};
  std::vector<platform::Vec3> way_;
  size_t wayIndex_ = 0;
  double aimingSince_ = -1;
  double progressAt_ = 0;
  platform::Vec3 progressFrom_{0, 0, 0};
  std::map<const platform::GameObject*, int> stuckOn_;  // times stuck on the way to each goal
  std::map<const platform::GameObject*, int> watchedFor_;  // long waits on the way to each goal
  GoalBackOff cutShort_;  // tries at each goal that a guard's look turned back, fading
  std::vector<platform::Ref<DoorItem>> leaves_;          // open doors that stood in the way
  std::vector<platform::Vec3> badStands_;  // places it got stuck on the way to
  double waitingSince_ = -1;
  bool committed_ = false;                // set off on an errand reckoned clear
  bool errandSprint_ = false;             // and runs it
  mutable float fullBar_ = 0;             // the stamina bar's width when full
  std::vector<platform::Vec3> errandBack_;  // its way out again
  float watchHorizon_ = 4.8f;
  double safeSince_ = -1;
  double evadedAt_ = -1;
  std::vector<Blocked> blocked_;
  std::vector<platform::Vec3> crumbs_;  // where it has walked, newest last
  platform::Ref<HidableItem> spot_;
  platform::Vec3 hiddenFrom_{0, 0, 0};
};

}  // namespace lf
