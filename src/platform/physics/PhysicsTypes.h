#pragma once
// Plain data of the physics queries.
#include <cstdint>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace lf::platform {

class Collider;
class GameObject;

inline constexpr unsigned kAllLayers = ~0u;

// Whether queries see trigger volumes unless told otherwise. Off: the
// interaction ray, sight lines and the character pass through detection
// volumes, so a camera's or guard's trigger never hides what lies inside it.
inline constexpr bool kQueriesHitTriggers = false;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // faces the ray's origin
  float distance = 0;
};

// The first surface met by a swept shape.
struct SweepHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // faces against the motion
  float distance = 0;    // travel along the sweep until contact
};

// An overlap of a probe shape with a collider: moving the probe along
// `normal` by `depth` separates the two.
struct Penetration {
  Collider* collider = nullptr;
  Vec3 normal{0, 0, 0};
  float depth = 0;
};

// What a collider looks like in its object's frame, before the object's
// scale is applied. Colliders describe themselves; the physics world builds
// and rebuilds the real shape when this or the scale changes.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};   // box: full extents
  float radius = 0.5f;  // sphere, capsule
  float height = 2;     // capsule: full height, caps included
  int axis = 1;         // capsule: 0 x, 1 y, 2 z (local)
  bool upright = false; // ignores the object's rotation (the character capsule)
  const std::vector<Vec3>* vertices = nullptr;  // mesh, local positions
  const std::vector<int>* triangles = nullptr;  // mesh, three indices each
  size_t vertexCount = 0;
  size_t indexCount = 0;
  uint64_t meshVersion = 0;

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace lf::platform
