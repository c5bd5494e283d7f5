#pragma once
// Writes input scripts that play like an impatient new player: runs of
// random stick directions, sprint held and let go, jumps mashed, and the
// view swung around, for as many frames as asked. The same seed gives the
// same script.
#include <random>
#include <string>

namespace lf::test {

struct RandomWalk {
  static constexpr const char* kStartButton = "HUD/PanelsCanvas/StartCanvas/Card/StartButton";

  // The script presses START at frame 3, then mashes until `frames`.
  static std::string Script(unsigned seed, long frames) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_int_distribution<int> run(6, 40);
    std::bernoulli_distribution coin(0.5), often(0.7), sometimes(0.3);
    std::string out = std::string("{\"events\": [\n  {\"frame\": 3, \"press\": \"") + kStartButton + "\"}";
    auto event = [&](long frame, const std::string& body) {
      out += ",\n  {\"frame\": " + std::to_string(frame) + ", " + body + "}";
    };
    auto pair = [](float x, float y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; };
    bool sprinting = false;
    for (long f = 5; f < frames; f += run(rng)) {
      // Mostly full deflection, towards walls as often as not.
      float x = unit(rng), y = unit(rng);
      if (often(rng)) y = y < 0 ? -1.0f : 1.0f;
      event(f, "\"axis\": \"Joystick\", \"value\": " + pair(x, y));
      if (coin(rng) != sprinting) {
        sprinting = !sprinting;
        event(f, std::string(sprinting ? "\"hold\"" : "\"release\"") + ": \"SprintBtn\"");
      }
      if (often(rng)) event(f + 1, "\"tap\": \"JumpBtn\"");
      if (sometimes(rng)) event(f + 4, "\"tap\": \"JumpBtn\"");
      if (sometimes(rng)) event(f + 2, "\"tap\": \"CrouchBtn\"");
      for (int k = 0; k < 3; ++k)
        if (coin(rng)) event(f + 2 * k, "\"drag\": \"Touchpad\", \"value\": " + pair(unit(rng) * 3, unit(rng) * 0.6f));
    }
    return out + "\n]}";
  }
};

}  // namespace lf::test
