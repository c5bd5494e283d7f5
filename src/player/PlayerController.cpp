/*
 * Turns touch input into the player's looking, walking, sprinting, crouching and jumping, with
 * their sounds. Update reads the buttons each frame into flags and turns the view; FixedUpdate
 * acts on those flags each physics step through PlayerMovement. There the direction and speed are
 * chosen, SprintUpdate and CrouchUpdate settle moveSpeed in that order, the capsule moves, and the
 * sound methods look at the result. Clearing isControllable stops both paths.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "audio/SFX.h"
#include "levels/DB.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/CharacterController.h"
#include "ui/UIManager.h"

namespace lf {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

LF_REGISTER_COMPONENT(PlayerController)

namespace {

// Grounded movement is this many times the speed factor; in the air it is
// the factor alone (slow air control, weak pull down).
constexpr float kGroundBoost = 7;
constexpr float kJumpLift = 25;
constexpr float kFallPull = -10;
constexpr float kFootstepWindow = 0.02f;
constexpr float kTutorialMoveTime = 1;
// Timers sum float step times, which fall a hair short of the exact value
// (fifty 0.02 s steps make 0.9999996 s), so a threshold counts as reached
// within this slack; it is far below one step.
constexpr float kTimeSlack = 1e-4f;

bool Reached(float timer, float threshold) { return timer >= threshold - kTimeSlack; }

// A list that is too short gives null, which SetActive ignores, so a scene without these tutorial
// objects still plays.
GameObject* Element(const std::vector<platform::Ref<GameObject>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void SetActive(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

void PlayerController::Reflect(platform::Fields& f) {
  LF_FIELD(f, controller);
  LF_FIELD(f, cameraTransform);
  LF_FIELD(f, moveSpeed);
  LF_FIELD(f, oldSpeed);
  LF_FIELD(f, stepTimer);
  LF_FIELD(f, rightFoodClip);
  LF_FIELD(f, leftFoodClip);
  LF_FIELD(f, stepSoundInterval);
  LF_FIELD(f, rotSensitivity);
  LF_FIELD(f, rotClampValue);
  LF_FIELD(f, rotation);
  LF_FIELD(f, sprintSpeed);
  LF_FIELD(f, sprintConsumeSpeed);
  LF_FIELD(f, sprintFillSpeed);
  LF_FIELD(f, crouchHeight);
  LF_FIELD(f, crouchTransitionSpeed);
  LF_FIELD(f, crouchMoveSpeed);
  LF_FIELD(f, crouchSprintSpeed);
  LF_FIELD(f, currentHeight);
  LF_FIELD(f, standingHeight);
  LF_FIELD(f, initialCameraPos);
  LF_FIELD(f, crouchSound);
  LF_FIELD(f, jumpSound);
  LF_FIELD(f, landSound);
  LF_FIELD(f, standUpSound);
  LF_FIELD(f, landAfterAirTime);
  LF_FIELD(f, airTime);
  LF_FIELD(f, isControllable);
  LF_FIELD(f, isSprinting);
  LF_FIELD(f, isCrouching);
  LF_FIELD(f, isHiding);
  LF_FIELD(f, isJumping);
  LF_FIELD(f, prevGrounded);
}

platform::TouchControls* PlayerController::controls() const {
  return gameObject().runtime().Get<platform::TouchControls>();
}

void PlayerController::PlayEffect(const platform::SoundClip& clip) {
  if (SFX::ins) SFX::ins->Play(clip);
}

void PlayerController::Start() {
  controller = GetComponent<platform::CharacterController>();
  // moveSpeed is overwritten on each movement step, so the walking speed is kept here to go back
  // to.
  oldSpeed = moveSpeed;
  if (controller) currentHeight = standingHeight = controller->height;
  if (cameraTransform) initialCameraPos = cameraTransform->transform().localPosition();
}

// ---- per frame -----------------------------------------------------------------

void PlayerController::Update() {
  if (!isControllable) return;
  platform::TouchControls* input = controls();
  if (!input) return;

  UpdateFlag(isSprinting, input->GetButton("SprintBtn"));
  // Inside a hiding spot the spot holds the body and the view where it put
  // them: crouching there would drop the camera through the spot.
  if (input->GetButtonDown("CrouchBtn") && !isHiding) {
    const bool wasCrouching = isCrouching;
    // UpdateFlag ignores a press in mid-air. Comparing with the old value keeps a standing player
    // from playing the stand-up sound then.
    UpdateFlag(isCrouching, !isCrouching);
    if (UIManager::ins) UIManager::ins->PlayerStateUpdate(isCrouching, "Hidden", platform::Color(0, 1, 0, 1));
    if (isCrouching) PlayEffect(crouchSound);
    else if (wasCrouching) PlayEffect(standUpSound);
  }
  // Held in a flag because the press is seen in a frame but acted on in a physics step;
  // PlayerMovement clears it.
  if (input->GetButtonDown("JumpBtn") && controller && controller->isGrounded()) isJumping = true;
  const Vec2 look = input->GetAxis("Touchpad");
  PlayerRotation(look.x, look.y);
}

// In the air a flag keeps its value, so a sprint begun on the ground lasts until landing even if
// the button is let go.
void PlayerController::UpdateFlag(bool& flag, bool value) {
  if (controller && controller->isGrounded()) flag = value;
}

// Yaw turns the whole body, and with it the walking direction; pitch tilts only the camera. The
// pitch is summed in its own field, so the clamp works on a plain signed number and not on angles
// read back from the transform.
void PlayerController::PlayerRotation(float horizontal, float vertical) {
  if (DB::TutorialStep() == 0 && (horizontal != 0 || vertical != 0) && UIManager::ins) {
    SetActive(Element(UIManager::ins->TutorialObjs, 0), false);
    SetActive(Element(UIManager::ins->Tut_OrigianlObjs, 0), true);
  }
  transform().RotateYaw(rotSensitivity * horizontal);
  rotation = std::clamp(rotation + rotSensitivity * vertical, -rotClampValue, rotClampValue);
  if (cameraTransform) {
    platform::Transform& cam = cameraTransform->transform();
    cam.SetLocalEulerAngles(Vec3(-rotation, cam.localEulerAngles().y, 0));
  }
}

// ---- per physics step ------------------------------------------------------------

void PlayerController::FixedUpdate() {
  if (!isControllable) return;
  platform::TouchControls* input = controls();
  // Without controls the stick counts as centred, but the movement step still runs, so the
  // downward pull and the crouch transition go on.
  const Vec2 move = input ? input->GetAxis("Joystick") : Vec2(0, 0);
  PlayerMovement(move.x, move.y);
}

void PlayerController::PlayerMovement(float horizontal, float vertical) {
  const float dt = gameObject().runtime().time().deltaTime;
  UIManager* ui = UIManager::ins.get();

  // Only steps with the stick pushed add to the timer, so standing still does not advance this
  // part of the tutorial.
  if (DB::TutorialStep() == 0 && (horizontal != 0 || vertical != 0) && ui) {
    ui->tutTimer += dt;
    SetActive(Element(ui->TutorialObjs, 1), false);
    if (Reached(ui->tutTimer, kTutorialMoveTime)) {
      if (GameObject* original = Element(ui->Tut_OrigianlObjs, 0))
        if (auto* stick = original->GetComponentInChildren<platform::Joystick>(true)) stick->SetEnabled(false);
      SetActive(Element(ui->Tut_OrigianlObjs, 1), true);
    }
  }

  // Taken before the move: it picks the ground or air strength of this step, and BodySoundUpdate
  // compares it with the state afterwards to detect a landing.
  const bool grounded = controller && controller->isGrounded();
  Vec3 forward = transform().forward();
  Vec3 right = transform().right();
  forward.y = 0;
  right.y = 0;

  Vec3 direction;
  float speed = oldSpeed;
  float staminaRate = sprintFillSpeed;
  if (isSprinting) {
    // Sprint runs forward whatever the joystick says.
    direction = forward;
    // Without a HUD stamina counts as available. When it has run out, the player still runs
    // forward, but at walking speed.
    const bool stamina = !ui || ui->playerHasStamina;
    speed = stamina ? (isCrouching ? crouchSprintSpeed : sprintSpeed) : oldSpeed;
    staminaRate = -sprintConsumeSpeed;
  } else {
    // Not normalised: a partly pushed stick walks slower.
    direction = forward * vertical + right * horizontal;
  }
  // The order matters: SprintUpdate sets moveSpeed, then CrouchUpdate may lower it for a crouched
  // walk. Swapped, the crouch speed would be lost before Move uses it.
  SprintUpdate(staminaRate, speed);
  CrouchUpdate();

  const bool jump = isJumping;
  // Cleared even when the controller is disabled, so an old press cannot fire a jump later.
  isJumping = false;
  if (controller && controller->enabled()) {
    controller->Move(StepMotion(direction, moveSpeed, jump, grounded, dt));
    StepsSoundUpdate(horizontal, vertical);
    if (jump) PlayEffect(jumpSound);
    BodySoundUpdate(grounded, dt);
  }
  prevGrounded = grounded;
}

// The speed factor scales the vertical part as well. With a factor of 1 and a step of 0.02 s, a
// jump from the ground moves 25 * 7 * 0.02 = 3.5 up, a grounded step presses 1.4 down, and a step
// in the air sinks 0.2.
Vec3 PlayerController::StepMotion(Vec3 direction, float speedFactor, bool jump, bool grounded, float dt) {
  float lift = jump ? kJumpLift : kFallPull;
  if (grounded) {
    direction *= kGroundBoost;
    lift *= kGroundBoost;
  }
  return Vec3(direction.x, lift, direction.z) * speedFactor * dt;
}

// A landing is heard when the capsule comes down after long enough in the
// air: a jump or a fall, not the stride over a step's edge.
void PlayerController::BodySoundUpdate(bool groundedBefore, float dt) {
  if (!controller) return;
  if (!controller->isGrounded()) {
    airTime += dt;
    return;
  }
  if (!groundedBefore && Reached(airTime, landAfterAirTime)) PlayEffect(landSound);
  airTime = 0;
}

// The HUD gets a signed stamina rate: negative drains while sprinting, positive refills otherwise.
void PlayerController::SprintUpdate(float uiValue, float speedValue) {
  if (UIManager::ins) UIManager::ins->PlayerSprinting(uiValue);
  moveSpeed = speedValue;
}

void PlayerController::CrouchUpdate() {
  const float dt = gameObject().runtime().time().deltaTime;
  const float target = isCrouching ? crouchHeight : standingHeight;
  // Covers a share of the remaining distance each step, so the change starts fast and eases out;
  // the clamp keeps a long step from overshooting.
  currentHeight = platform::Lerp(currentHeight, target, platform::Clamp01(crouchTransitionSpeed * dt));
  if (cameraTransform) {
    Vec3 p = initialCameraPos;
    // Worked out from the starting position each time, so no error builds up. Standing at 2 with a
    // current height of 1.2 lowers the camera by 0.4.
    p.y -= 0.5f * (standingHeight - currentHeight);
    cameraTransform->transform().SetLocalPosition(p);
  }
  if (controller) controller->SetHeight(currentHeight);
  if (UIManager::ins) UIManager::ins->PlayerCrouching(isCrouching);
  // A crouched sprint already has its own speed from PlayerMovement and must keep it.
  if (isCrouching && !isSprinting) moveSpeed = crouchMoveSpeed;
}

// One timer covers a pair of steps: right foot at the start, left after one interval, restart
// after two. With stepSoundInterval 1 and a speed of 5 the interval is 0.6 s, so in 0.02 s steps
// the right foot sounds at 0.02, the left at 0.6, and the timer restarts at 1.2. Standing still
// resets it, so walking off begins with the right foot.
void PlayerController::StepsSoundUpdate(float hor, float ver) {
  if (hor == 0 && ver == 0 && !isSprinting) {
    stepTimer = 0;
    return;
  }
  stepTimer += gameObject().runtime().time().deltaTime;
  const float speed = controller ? glm::length(controller->velocity()) : 0.0f;
  const float interval = std::clamp(stepSoundInterval * std::abs(6 - speed) * 0.6f, 0.3f, 1.2f);
  if (stepTimer < kFootstepWindow + kTimeSlack) {  // at most one window in
    PlayEffect(rightFoodClip);
  } else if (Reached(stepTimer, interval) && !Reached(stepTimer, interval + kFootstepWindow)) {
    PlayEffect(leftFoodClip);
  } else if (Reached(stepTimer, 2 * interval)) {
    stepTimer = 0;  // the next step is the right foot again
  }
}

}  // namespace lf
