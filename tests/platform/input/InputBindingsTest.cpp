/*
 * Checks the bindings that turn keys and gamepad buttons into named controls. The first test loads
 * the content file and looks up what the game relies on; the second feeds broken JSON to the
 * parser and expects an error naming the entry, with the target object left as it was.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/Runtime.h"
#include "platform/input/InputBindings.h"

namespace lf::test {
namespace {

using platform::InputBindings;
using platform::Vec2;

// The game's own bindings, as the controls section of the README lists them.
TEST(InputBindings, TheContentFileBindsTheGamesKeysAndButtons) {
  // Set before the default path is asked for, so that the bindings come from the project's own
  // content folder.
  platform::Runtime::SetContentRoot(LF_CONTENT_DIR);
  InputBindings b;
  std::string error;
  ASSERT_TRUE(InputBindings::Load(InputBindings::DefaultPath(), b, error)) << error;
  const struct {
    SDL_Scancode key;
    const char* control;
  } keys[] = {{SDL_SCANCODE_LSHIFT, "SprintBtn"}, {SDL_SCANCODE_RSHIFT, "SprintBtn"}, {SDL_SCANCODE_C, "CrouchBtn"},
              {SDL_SCANCODE_SPACE, "JumpBtn"},    {SDL_SCANCODE_E, "Interact"},       {SDL_SCANCODE_ESCAPE, "Pause"}};
  // The table is indexed by scancode, the physical key, so both shift keys need their own entry
  // for SprintBtn.
  for (const auto& k : keys) EXPECT_EQ(b.keys[int(k.key)], k.control) << k.control;
  const struct {
    SDL_GameControllerButton button;
    const char* control;
  } pad[] = {{SDL_CONTROLLER_BUTTON_A, "JumpBtn"},
             {SDL_CONTROLLER_BUTTON_B, "CrouchBtn"},
             {SDL_CONTROLLER_BUTTON_X, "Interact"},
             {SDL_CONTROLLER_BUTTON_LEFTSTICK, "SprintBtn"},
             {SDL_CONTROLLER_BUTTON_START, "Pause"}};
  for (const auto& p : pad) EXPECT_EQ(b.padButtons[int(p.button)], p.control) << p.control;
  EXPECT_EQ(b.padLeftTrigger, "SprintBtn");
  Vec2 sum{0, 0};
  // W and D together must give the diagonal (1, 1); a missing key or a flipped sign on either axis
  // would change the sum.
  for (const auto& [code, step] : b.moveKeys)
    if (code == SDL_SCANCODE_W || code == SDL_SCANCODE_D) sum += step;
  EXPECT_EQ(sum, Vec2(1, 1));
  EXPECT_EQ(b.moveKeys.size(), 8u);
}

TEST(InputBindings, ABadFileIsRefusedWithTheEntryNamed) {
  // The first case puts a good entry before the bad one, and the whole file is still refused. The
  // last is cut-off JSON, where no entry can be named, so just the file name is expected.
  const struct {
    const char* text;
    const char* fragment;
  } cases[] = {
      {R"({"keys": {"Escape": "Pause", "Nokey": "JumpBtn"}})", "b.json: keys/Nokey: not a key name"},
      {R"({"keys": {"Escape": ""}})", "keys/Escape: expected the name of a control"},
      {R"({"moveKeys": {"W": [0]}})", "moveKeys/W: expected [x, y]"},
      {R"({"padButtons": {"z": "JumpBtn"}})", "padButtons/z: not a gamepad button name"},
      {R"({"keys": []})", "keys: expected an object"},
      {R"({"kees": {}})", "unknown entry \"kees\""},
      {R"({"keys": {)", "b.json: "},
  };
  for (const auto& c : cases) {
    InputBindings b;
    // A marker set beforehand: a parser that reset or half filled the target before failing would
    // lose it.
    b.padLeftTrigger = "kept";
    std::string error;
    EXPECT_FALSE(InputBindings::Parse(c.text, "b.json", b, error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(b.padLeftTrigger, "kept") << "a refused file changes nothing";
  }
  std::string error;
  InputBindings b;
  EXPECT_FALSE(InputBindings::Load("/nonexistent/Bindings.json", b, error));
  EXPECT_NE(error.find("/nonexistent/Bindings.json"), std::string::npos);
}

}  // namespace
}  // namespace lf::test
