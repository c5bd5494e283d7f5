#pragma once
// The 32 object layers. A few are the engine's own; the game names the rest.
#include <optional>
#include <string>
#include <string_view>

namespace lf::platform {

namespace Layer {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;  // rays with the default mask pass through
inline constexpr int UI = 5;
inline constexpr int Count = 32;
}  // namespace Layer

// Every layer except the one that rays ignore.
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << Layer::IgnoreRaycast);

class Layers {
 public:
  static void Define(int index, std::string_view name);
  static std::optional<int> FromName(std::string_view name);
  static std::string Name(int index);  // empty when unnamed
};

}  // namespace lf::platform
