#pragma once
// An animation controller configured in the scene: states that play clips,
// bool and trigger parameters, and transitions between the states. The
// AnimationSystem advances every active animator in the frame's animation
// phase (scaled time unless `unscaledTime`), then runs the IK pass.
//
//   {"type": "Animator", "defaultState": "NoAim",
//    "states": [{"name": "Aim", "clip": "aim"}, {"name": "NoAim", "clip": "noAim"}],
//    "parameters": [{"name": "Show", "type": 0}],
//    "transitions": [{"from": "any", "to": "Aim", "conditions": [{"parameter": "Show"}]}],
//    "clips": [{"name": "aim", "tracks": [...]}, ...]}
//
// A transition with a `duration` fades the old state's pose into the new
// one. Characters also have inverse kinematics: during the IK pass the
// object's components set goals for the hands and feet (OnAnimatorIK), and
// the animator then turns the limb bones named in `leftHandBone` and the
// like so each limb reaches its goal.
//
// Unknown state or parameter names are logged once per animator and name;
// nothing else happens.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorState.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/WatchedList.h"

namespace lf::platform {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// The properties an animator sets on a transform itself, told apart once
// per track rather than by name every frame; Other goes to components.
enum class AnimatedProperty : unsigned char { Position, Scale, Rotation, Quaternion, Active, Other };
AnimatedProperty AnimatedPropertyOf(std::string_view name);

template <class T>
class MethodTable;

class AnimatedProperties;
class Skeleton;

class Animator : public Behaviour {
  LF_COMPONENT(Animator)
 public:
  std::string defaultState;  // empty: the first state
  // Each animator plays a compiled form of these lists (states, transitions
  // and conditions by index, the tracks bound to their objects), made again
  // after any of them is edited: see WatchedList for what counts as an edit.
  WatchedList<AnimatorState> states;
  WatchedList<AnimatorParameter> parameters;
  WatchedList<AnimatorTransition> transitions;
  WatchedList<AnimationClip> clips;
  bool unscaledTime = false;  // for menus that move while the game is paused
  float speed = 1;
  // Calls OnAnimatorIK(0) on the components of this object after animating.
  bool ikPass = true;
  // Plays gaits (states with a moveSpeed) at the pace of this object's
  // ground speed, measured from how far it moves between frames.
  bool matchMotion = false;
  // The end bones of the limbs IK goals move, as paths below this object.
  // Each one's parent is the limb's middle joint (elbow, knee) and its
  // grandparent the root joint (shoulder, hip).
  std::string leftHandBone, rightHandBone, leftFootBone, rightFootBone;

  void Reflect(Fields& f) override;
  static void Methods(MethodTable<Animator>& m);

  // Enters `state` from its beginning, also when it is the current one.
  // With `restart` false the current state goes on where it is (for calls
  // made every frame, such as a crosshair's "Aim").
  void Play(std::string_view state, bool restart = true);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Whether a trigger is set and not yet used by a transition.
  bool IsTriggerSet(std::string_view name) const;

  const std::string& currentState() const { return current_; }
  bool IsInState(std::string_view state) const { return current_ == state; }
  // How many times the lists above were compiled, for tests of what an edit rebuilds.
  uint64_t compiledCount() const { return compiledCount_; }
  // Seconds played in the current state (times its speed).
  float stateTime() const { return time_; }
  // Fraction of the current clip played; counts past 1 in looping states.
  float normalizedTime() const;

  // Clips shared by many animators (a model's, for every character showing
  // it), kept once in memory. A state plays every shared clip of its clip's
  // name and then the animator's own clip of that name, so scene tracks
  // can join a model's clip and win where both key the same thing.
  void AddSharedClips(std::shared_ptr<const std::vector<AnimationClip>> shared);
  // The clips a state naming `name` plays, shared ones first.
  std::vector<const AnimationClip*> ClipsNamed(std::string_view name) const;

  // A skeleton below this object (a model's bones): tracks and limb solves
  // that move its bones write its arrays, and it poses them in one pass.
  void AddSkeleton(std::shared_ptr<Skeleton> skeleton);
  const std::vector<std::shared_ptr<Skeleton>>& skeletons() const { return skeletons_; }
  // For code about to read a bone's transform: keeps `node` (and what is
  // above it) following the pose in the scene. Anything else is left alone.
  void KeepInScene(GameObject& node);
  // Where a bone a skeleton of this animator poses stands in the world, as
  // of the last pose, read from the skeleton's arrays. False for other objects.
  bool PoseOf(const GameObject& node, Vec3& position, Quat& rotation) const;

  // Fades from the current state into `state` over `seconds`.
  void CrossFade(std::string_view state, float seconds);
  // Whether a fade between two states is running.
  bool inTransition() const { return fade_.active; }

  // One step of `seconds` (before speeds): transitions, then the pose.
  void Advance(float seconds);
  // Asks the memory for what the next Advance reads, so a pass over many
  // animators can ask for the next one's while it works on this one.
  void Prefetch() const;
  // Asks only for the animator's own memory, reading none of it: for the
  // one after the next, so that Prefetch finds it there.
  void PrefetchSelf() const;

  // The object's ground speed as measured for matchMotion (units per second).
  float groundSpeed() const { return groundSpeed_; }
  // How fast the current state plays: speed x the state's speed x the gait match.
  float currentRate() const;

  // ---- inverse kinematics ----------------------------------------------------
  // Goals in world space, set during OnAnimatorIK. Weights (0..1) blend from
  // the animated pose to the goal; every pass starts with them at 0.
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[size_t(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[size_t(goal)].rotationWeight; }
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return ik_[size_t(goal)].position; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return ik_[size_t(goal)].rotation; }
  // The live components of this object whose class has OnAnimatorIK, in
  // their order, looked up again only after the scene's structure moved.
  const std::vector<Component*>& IKReceivers();
  // Called by the AnimationSystem around the OnAnimatorIK calls.
  void BeginIKPass();
  void ApplyIK();

  // Where a property no component on the object takes can still go: the ui
  // module makes a CanvasGroup for "opacity", for example.
  using PropertyFallback = std::function<AnimatedProperties*(GameObject&)>;
  static void SetPropertyFallback(std::string_view property, PropertyFallback make);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  const AnimatorState* FindState(std::string_view name) const;
  int IndexOfState(std::string_view name) const;
  const AnimationClip* FindClip(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  // The value slot of a parameter found by FindParameter.
  unsigned char& ValueAt(const AnimatorParameter& p);

  // ---- the compiled machine ----------------------------------------------------
  // One track of a state's clips and the object it drives, found once and
  // kept: half a cache line, as a frame reads every one of a state's.
  struct Binding {
    const AnimationTrack* track = nullptr;
    GameObject* object = nullptr;  // read while known alive
    // The scene's structure version when the object was last found alive
    // with `takesValues` up to date: until the version moves, nothing has
    // died and no component came or went, so neither needs reading again.
    uint64_t checkedAt = 0;
    int16_t bone = -1;               // in the skeleton posing the object, if one does
    uint16_t key = 0;                // where the last sample fell among the track's keys
    uint8_t skeleton = 0;            // that skeleton: 1 + its place in skeletons_, or 0
    AnimatedProperty property = AnimatedProperty::Other;  // the track's
    bool takesValues = false;        // a component of the object takes animated values
  };
  // What a binding reads only when the scene's structure moved.
  struct BindingLife {
    Ref<GameObject> object;
    uint32_t components = ~0u;  // the object's component count when `takesValues` was read
  };
  struct StateCode {
    int first = 0;  // the first state of this name, which names find
    int clips = 0, clipCount = 0;  // the clips it plays together, in clipParts
    const AnimationClip* own = nullptr;  // the animator's own clip, whose events fire
    float duration = 0;                  // the longest of their lengths
    int moves = 0, moveCount = 0;        // the transitions tried from it, in order, in moves
    int bindings = 0, bindingCount = 0;  // its clips' tracks with keys, in bindings
    float speed = 1, moveSpeed = 0;
    bool loop = false;
    bool namesClip = false;  // it names a clip (which may be missing)
  };
  struct ConditionCode {
    int parameter = -1;  // -1: no parameter of that name
    int source = 0;      // its place in its transition's conditions
    bool value = true;
    bool trigger = false;
  };
  struct TransitionCode {
    int source = 0;  // its place in `transitions`
    int to = -1;     // -1: no state of that name
    int conditions = 0, conditionCount = 0;
    bool waits = false;  // for an exit time
    float exitAt = 1;
    float duration = 0;
  };
  struct Machine {
    uint64_t statesAt = 0, transitionsAt = 0, parametersAt = 0, clipsAt = 0;
    bool built = false;
    std::vector<StateCode> states;
    std::vector<TransitionCode> transitions;
    std::vector<int> moves;     // per state, then the "any" ones alone (for a current state gone from the list)
    int anyMoves = 0, anyMoveCount = 0;
    std::vector<ConditionCode> conditions;
    std::vector<const AnimationClip*> clipParts;
    std::vector<Binding> bindings;
    std::vector<BindingLife> lives;  // one per binding
  };
  // The compiled form of the lists, made again first when they changed.
  Machine& Compiled() const;
  void Compile();
  bool Holds(const TransitionCode& t) const;
  void ConsumeTriggers(const TransitionCode& t);
  bool TryTransitions();
  void Enter(int state, float fadeSeconds = 0);
  float RateOf(const StateCode& state) const;
  void MeasureMotion(float seconds);
  static float ClipTime(float duration, bool loop, float time);
  void ApplyPose();
  static Vec4 SampleOf(Binding& b, float time);
  GameObject* TargetOf(Binding& target, uint64_t version);
  void FindBone(Binding& target, GameObject& object) const;
  void Apply(GameObject& object, Binding& target, std::string_view property, const Vec4& value, uint64_t version);
  const std::string& BoneOf(AvatarIKGoal goal) const;
  void FireEvents();
  void ReportOnce(std::string_view what, std::string_view name) const;
  // Operations for scene events.
  void PlayNamed(std::string state) { Play(state); }
  void SetTriggerNamed(std::string name) { SetTrigger(name); }
  void ResetTriggerNamed(std::string name) { ResetTrigger(name); }

  mutable Machine machine_;
  uint64_t compiledCount_ = 0;
  // One per parameter, in their order: bools and whether triggers are set.
  std::vector<unsigned char> values_;
  std::vector<std::string> valueNames_;  // the parameters' names they were kept for
  std::string current_;
  int currentIndex_ = -1;  // current_ in the compiled states; -1 when no state has that name
  float time_ = 0;
  float eventsFrom_ = -1;  // events after this state time are still to fire
  bool entered_ = false;
  mutable std::set<std::string> reported_;

  struct Fade {
    std::string state;  // the state fading out
    int index = -1;     // and where it is in the compiled states
    float time = 0;     // its time, still running
    float elapsed = 0;
    float duration = 0;
    bool active = false;
  };
  Fade fade_;
  struct Sampled {
    GameObject* object;
    AnimatedProperty property;
    const std::string* name;  // the property's name, which tells apart the Other ones
    Vec4 value;
  };
  std::vector<Sampled> fadingPose_;
  std::vector<std::shared_ptr<const std::vector<AnimationClip>>> shared_;

  float groundSpeed_ = 0;
  Vec3 lastPosition_{0, 0, 0};
  bool hasLastPosition_ = false;

  struct IKGoal {
    float positionWeight = 0, rotationWeight = 0;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
  };
  std::array<IKGoal, 4> ik_;
  std::array<Ref<GameObject>, 4> ikBones_;
  std::array<uint64_t, 4> ikBonesAt_{};  // the structure version each was last found alive at
  // Each limb's three joints as last found, and their bones where a skeleton poses them.
  struct Limb {
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* end = nullptr;
    Skeleton* skeleton = nullptr;
    int rootBone = -1, midBone = -1, endBone = -1;
  };
  std::array<Limb, 4> limbs_;
  void FindLimb(size_t goal, const std::string& path, uint64_t version);
  void SolveInScene(AvatarIKGoal goal, const IKGoal& g, const Limb& limb);
  void SolveInSkeleton(AvatarIKGoal goal, const IKGoal& g, const Limb& limb);
  std::vector<std::shared_ptr<Skeleton>> skeletons_;
  struct PosedNode {
    const GameObject* node = nullptr;
    Skeleton* skeleton = nullptr;
    int bone = -1;
    uint64_t at = 0;  // the structure version it was found at
  };
  PosedNode FindPosed(const GameObject& node) const;
  mutable std::array<PosedNode, 2> posedNodes_;
  mutable size_t nextPosed_ = 0;
  std::vector<Component*> ikReceivers_;
  uint64_t ikReceiversAt_ = 0;
};

}  // namespace lf::platform
