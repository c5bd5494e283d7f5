#include "platform/render/BuiltinShaders.h"

namespace lf::platform::BuiltinShaders {

// Meshes are drawn instanced: each instance brings its placement and its
// colours as attributes. Normals turn by the cofactors of the placement,
// which is the inverse transpose up to a scale (normalised away later); the
// determinant's sign keeps mirrored placements facing out.
//
// Textures lie on a mesh in world units but move with it: its own frame
// stretched by its scale, projected along the axis each face faces most (a
// door swinging keeps its grain). A lightmap spans the mesh's x and z from
// above (floors, ceilings); the faces of a wall take its left half on their
// -x or -z side, its right half on the other, the image's top row at the
// top of the wall.
//
// Lamps light each vertex: what they light is small next to their reach,
// and a software rasteriser could not afford them per pixel. Lightmapped
// surfaces hold their lamps' light already.
const char* const kMeshVertex = R"(
#define MAX_LAMPS 24
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColour;
layout(location = 9) in vec4 aEmissiveHighlight;
layout(location = 10) in vec3 aHighlightColour;
uniform mat4 uViewProjection;
uniform float uTileSize;
uniform bool uLightmapped;
uniform int uLampCount;
uniform vec3 uLampPosition[MAX_LAMPS];
uniform vec3 uLampColour[MAX_LAMPS];
uniform float uLampRange[MAX_LAMPS];
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColour;
out vec3 vEmissive;
out float vHighlight;
out vec3 vHighlightColour;
out vec2 vSurfaceUv;
out vec2 vLightmapUv;
out vec3 vLampLight;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  mat3 m = mat3(aModel);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float side = dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0;
  vNormal = side * (cofactors * aNormal);
  vColour = aColour;
  vEmissive = aEmissiveHighlight.rgb;
  vHighlight = aEmissiveHighlight.a;
  vHighlightColour = aHighlightColour;
  vec3 a = abs(aNormal);
  vec3 p = aPosition * vec3(length(m[0]), length(m[1]), length(m[2]));
  vSurfaceUv = (a.x >= a.y && a.x >= a.z ? p.zy : (a.y >= a.z ? p.xz : p.xy)) / uTileSize;
  if (a.y >= a.x && a.y >= a.z) {
    vLightmapUv = aPosition.xz + 0.5;
  } else {
    bool alongX = a.z >= a.x;
    float across = (alongX ? aPosition.x : aPosition.z) + 0.5;
    float face = (alongX ? aNormal.z : aNormal.x) > 0.0 ? 0.5 : 0.0;
    vLightmapUv = vec2(across * 0.5 + face, 0.5 - aPosition.y);
  }
  vLampLight = vec3(0.0);
  if (!uLightmapped) {
    vec3 n = normalize(vNormal);
    for (int i = 0; i < uLampCount; ++i) {
      vec3 toLamp = uLampPosition[i] - world.xyz;
      float d = length(toLamp);
      float fade = clamp(1.0 - d / uLampRange[i], 0.0, 1.0);
      vLampLight += uLampColour[i] * (fade * fade * max(dot(n, toLamp / max(d, 1e-4)), 0.0));
    }
  }
  gl_Position = uViewProjection * world;
}
)";

// Lambert light over a hemispheric ambient, the lamps' light, an additive
// emissive and highlight (flat boost plus a rim that catches silhouettes),
// then fog. The ambient is a little stronger on sides facing away from the
// light, as if bounced off the lit ones, so that unlit walls and corners
// still part.
//
// A material's texture is a detail texture centred on mid grey; its alpha
// is a height whose slope on screen tilts the normal (relief). A lightmap
// holds the lamps' light baked (rgb, half scale) and darkens the ambient
// where the spot is enclosed (alpha).
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColour;
in vec3 vEmissive;
in float vHighlight;
in vec3 vHighlightColour;
in vec2 vSurfaceUv;
in vec2 vLightmapUv;
in vec3 vLampLight;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform float uBounce;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform bool uTextured;
uniform sampler2D uDetail;
uniform float uRelief;
uniform float uGloss;
uniform float uShininess;
uniform bool uLightmapped;
uniform sampler2D uLightmap;
layout(location = 0) out vec4 fragColour;

// The normal tilted by the slope of a height field given per pixel.
vec3 Relief(vec3 n, float height) {
  vec3 dpdx = dFdx(vWorldPosition);
  vec3 dpdy = dFdy(vWorldPosition);
  vec3 r1 = cross(dpdy, n);
  vec3 r2 = cross(n, dpdx);
  float det = dot(dpdx, r1);
  vec3 slope = sign(det) * (dFdx(height) * r1 + dFdy(height) * r2);
  return normalize(abs(det) * n - slope);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = vColour.rgb;
  if (uTextured) {
    vec4 texel = texture(uDetail, vSurfaceUv);
    albedo *= texel.rgb * 2.0;
    if (uRelief > 0.0) n = Relief(n, texel.a * uRelief);
  }
  float open = 1.0;
  vec3 light = vLampLight;
  if (uLightmapped) {
    vec4 lm = texture(uLightmap, vLightmapUv);
    open = lm.a;
    light += lm.rgb * 2.0;
  }
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * (1.0 + uBounce * max(-dot(n, uToLight), 0.0));
  float diffuse = max(dot(n, uToLight), 0.0);
  light += (ambient + uLightColour * diffuse) * open;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  vec3 colour = albedo * light + vEmissive;
  if (uGloss > 0.0)
    colour += uLightColour * (uGloss * open * pow(max(dot(n, normalize(uToLight + toEye)), 0.0), uShininess));
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 2.0);
  colour = mix(colour, vHighlightColour, 0.35 * vHighlight) + vHighlightColour * (vHighlight * rim);
  if (uFogRange.y > uFogRange.x) {
    float fog = clamp((distance(uCameraPosition, vWorldPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    colour = mix(colour, uFogColour, fog);
  }
  fragColour = vec4(colour, vColour.a);
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColour;
layout(location = 0) out vec4 fragColour;
void main() {
  fragColour = vColour;
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  vec2 ndc = aPosition / uTargetSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Glyph atlases are one-channel textures swizzled to white with coverage as
// opacity, so text and sprites share this shader.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
void main() {
  fragColour = texture(uTexture, vUv) * vColour;
}
)";

// Particles share the UI fragment shader: a texel times the vertex colour.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = aUv;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

}  // namespace lf::platform::BuiltinShaders
