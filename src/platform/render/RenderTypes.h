#pragma once
// Plain data handed to the renderer each frame. Pixel coordinates of the 2D
// layer start at the top-left corner of the target, y pointing down.
#include <cstdint>

#include "platform/core/Math.h"

namespace lf::platform {

using MeshId = int;
using TextureId = int;
using FontId = int;

inline constexpr MeshId kNoMesh = -1;
inline constexpr TextureId kNoTexture = -1;

// Built-in meshes, uploaded when the renderer starts; their ids equal the
// enum values. Each sits centred on the origin: Box, Cylinder (axis y) and
// Sphere fill the unit cube, Capsule is 1 wide and 2 tall (a character),
// Plane is a 1x1 square in xz facing +y.
enum class MeshKind { Box, Cylinder, Sphere, Capsule, Plane, Count };

// Textures the renderer makes in code. White is a 1x1 pixel for flat quads;
// Circle is an anti-aliased disc, Ring an anti-aliased annulus (a gauge).
enum class BuiltinTexture { White, Circle, Ring, Count };

struct CameraView {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};  // the camera looks along its -z
  float fieldOfView = 60;     // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 500;
};

// A directional light with hemispheric ambient and distance fog, so rooms
// lit from one side still read: surfaces facing up get `ambient`, facing
// down `groundAmbient`.
struct LightSetup {
  Vec3 direction{-0.4f, -1, -0.3f};  // where the light travels
  Color colour{1, 1, 1, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.37f, 0.42f, 1};
  Color groundAmbient{0.18f, 0.17f, 0.16f, 1};
  // Fog blends towards the clear colour from fogStart to fogEnd (world units);
  // fogEnd <= fogStart switches it off.
  float fogStart = 0;
  float fogEnd = 0;
};

// The glow of a drawn mesh. `emissive` is added to the lit colour; a
// highlight (0..1) adds a rim glow and a pulse-free boost in highlightColour,
// which is how aimed objects light up.
struct Glow {
  Vec3 emissive{0, 0, 0};
  float highlight = 0;
  Vec3 highlightColour{1.0f, 0.78f, 0.25f};
};

// How a drawn mesh's surface is shaded beyond its colour: a detail texture
// laid on it in world units (one repeat per tileSize), its roughness and
// relief, and a lightmap of baked light over its own x and z. kNoTexture
// leaves either out.
struct Surface {
  TextureId detail = kNoTexture;
  float tileSize = 1;
  float roughness = 0.8f;
  float relief = 0;
  TextureId lightmap = kNoTexture;
};

// What a texture is made for: how it is filtered and whether it repeats.
enum class TextureUse { Sprite, Detail, Lightmap };

// A lamp of the frame: light that fades to nothing at `range`.
struct LampSetup {
  Vec3 position{0, 0, 0};
  Color colour{1, 1, 1, 1};
  float intensity = 1;
  float range = 5;
};

// A corner of a particle's camera-facing quad, in world space.
struct BillboardVertex {
  Vec3 position{0, 0, 0};
  Vec2 uv{0, 0};
  Color colour{1, 1, 1, 1};
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

// Texture coordinates of a quad's corners, (0,0) top-left of the image.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct TextMetrics {
  float ascent = 0;      // baseline below the top of the line, pixels
  float descent = 0;     // below the baseline, positive
  float lineHeight = 0;  // distance between baselines
};

struct TextSize {
  float width = 0;
  float height = 0;  // lines x line height
};

}  // namespace lf::platform
