#include "platform/render/BuiltinShaders.h"

namespace lf::platform::BuiltinShaders {

// The main light over a hemispheric ambient, for a normal. The ambient is a
// little stronger on sides facing away from the light, as if bounced off the
// lit ones, so that unlit walls and corners still part. Both mesh stages
// take it: the vertices light themselves unless a relief tilts the normal
// per pixel.
const char* const kMeshLight = R"(
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform float uBounce;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
vec3 MainLight(vec3 n) {
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * (1.0 + uBounce * max(-dot(n, uToLight), 0.0));
  return ambient + uLightColour * max(dot(n, uToLight), 0.0);
}
)";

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
// surfaces hold their lamps' light already. Whatever depends on the normal
// alone is lit here too (flat faces get the very same light as per pixel):
// the main light, the highlight's pull towards its colour and its rim.
//
// A relief tilts the normal by the slope of the texture's height, which
// the texture holds precomputed (DetailTexture): each vertex gives the
// normal and how far a unit of slope along the texture's u and v tilts it,
// each pixel lights the tilted normal with the main light.
//
// The LF_ switches (MeshShading) leave out what a batch does not use.
const char* const kMeshVertex = R"(
#define MAX_LAMPS 24
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColour;
layout(location = 9) in vec4 aEmissiveHighlight;
layout(location = 10) in vec3 aHighlightColour;
layout(location = 11) in vec4 aKeyLamp;  // the glinting lamp's place and reach
layout(location = 12) in vec3 aKeyLampColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform int uLampCount;
uniform vec3 uLampPosition[MAX_LAMPS];
uniform vec3 uLampColour[MAX_LAMPS];
uniform float uLampFalloff[MAX_LAMPS];  // one over the reach
flat out vec4 vColour;  // the colour less what the highlight takes of it; opacity
out vec3 vAdded;   // emissive and highlight, added over the lit colour
out vec3 vLight;   // lamps, and the main light unless it is lit per pixel
#ifdef LF_DETAIL
uniform float uTileSize;
out vec2 vSurfaceUv;
#endif
#ifdef LF_RELIEF
uniform vec2 uRelief;  // world slope per unit of the texture's slope, along u and v
flat out vec3 vTiltU;  // the normal's tilt per unit of slope along u
flat out vec3 vTiltV;
#endif
#ifdef LF_LIGHTMAP
out vec2 vLightmapUv;
#endif
#if defined(LF_GLOSS) || defined(LF_RELIEF)
out vec3 vNormal;
#endif
#ifdef LF_GLOSS
out vec3 vWorldPosition;
#endif
#ifdef LF_FOG
uniform vec2 uFogRange;  // where the fog starts, and one over its depth
out float vFog;          // how far into the fog, 0..1 where it fades (unclamped)
#endif
#ifdef LF_GLOSS
flat out float vKeep;
#ifndef LF_LIGHTMAP
flat out vec4 vKeyLamp;  // place, and one over the reach
flat out vec3 vKeyLampColour;
#endif
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  mat3 m = mat3(aModel);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float side = dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0;
  vec3 n = normalize(side * (cofactors * aNormal));
  float highlight = aEmissiveHighlight.a;
  float keep = 1.0 - 0.35 * highlight;
  float rim = 1.0 - max(dot(n, normalize(uCameraPosition - world.xyz)), 0.0);
  vColour = vec4(aColour.rgb * keep, aColour.a);
  vAdded = aEmissiveHighlight.rgb * keep + aHighlightColour * (highlight * (0.35 + rim * rim));
#if defined(LF_GLOSS) || defined(LF_RELIEF)
  vNormal = n;
#endif
#ifdef LF_GLOSS
  vWorldPosition = world.xyz;
#endif
#ifdef LF_GLOSS
  vKeep = keep;
#ifndef LF_LIGHTMAP
  vKeyLamp = vec4(aKeyLamp.xyz, 1.0 / aKeyLamp.w);
  vKeyLampColour = aKeyLampColour;
#endif
#endif
  vec3 a = abs(aNormal);
#ifdef LF_DETAIL
  vec3 p = aPosition * vec3(length(m[0]), length(m[1]), length(m[2]));
  vSurfaceUv = (a.x >= a.y && a.x >= a.z ? p.zy : (a.y >= a.z ? p.xz : p.xy)) / uTileSize;
#endif
#ifdef LF_RELIEF
  bool facesX = a.x >= a.y && a.x >= a.z;
  vTiltU = -normalize(facesX ? m[2] : m[0]) * uRelief.x;
  vTiltV = -normalize(facesX || a.y < a.z ? m[1] : m[2]) * uRelief.y;
#endif
  vec3 lamps = vec3(0.0);
#ifdef LF_LIGHTMAP
  if (a.y >= a.x && a.y >= a.z) {
    vLightmapUv = aPosition.xz + 0.5;
  } else {
    bool alongX = a.z >= a.x;
    float across = (alongX ? aPosition.x : aPosition.z) + 0.5;
    float face = (alongX ? aNormal.z : aNormal.x) > 0.0 ? 0.5 : 0.0;
    vLightmapUv = vec2(across * 0.5 + face, 0.5 - aPosition.y);
  }
#else
  for (int i = 0; i < uLampCount; ++i) {
    vec3 toLamp = uLampPosition[i] - world.xyz;
    float lampSq = max(dot(toLamp, toLamp), 1e-8);
    float overLamp = inversesqrt(lampSq);
    float fade = clamp(1.0 - uLampFalloff[i] * lampSq * overLamp, 0.0, 1.0);
    lamps += uLampColour[i] * (fade * fade * max(dot(n, toLamp) * overLamp, 0.0));
  }
#endif
#ifdef LF_RELIEF
  vLight = lamps;
#else
  vLight = lamps + MainLight(n);
#endif
  gl_Position = uViewProjection * world;
#ifdef LF_FOG
  // The fog deepens with the depth along the view, which runs straight
  // across a triangle: the rasteriser's interpolation gives it exactly.
  vFog = (gl_Position.w - uFogRange.x) * uFogRange.y;
#endif
}
)";

// The lit colour plus the added glow, then fog. A material's texture is a
// grey detail texture centred on mid grey (red) with the slopes of its
// height (green, blue) that tilt the normal (relief). A lightmap holds the
// lamps' light baked (rgb, half scale) and darkens the ambient and main
// light where the spot is enclosed (alpha). Glossy surfaces add the main
// light's highlight, and those lit by lamps as they are drawn the glint of
// the nearest lamp that reaches them (each instance names its own):
// polished gold, gems and chrome sparkle under a spot as the eye moves.
const char* const kMeshFragment = R"(
flat in vec4 vColour;
in vec3 vAdded;
in vec3 vLight;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 fragColour;
#ifdef LF_DETAIL
in vec2 vSurfaceUv;
uniform sampler2D uDetail;
#endif
#ifdef LF_LIGHTMAP
in vec2 vLightmapUv;
uniform sampler2D uLightmap;
#endif
#ifdef LF_RELIEF
flat in vec3 vTiltU;
flat in vec3 vTiltV;
#endif
#if defined(LF_GLOSS) || defined(LF_RELIEF)
in vec3 vNormal;
#endif
#ifdef LF_GLOSS
in vec3 vWorldPosition;
flat in float vKeep;
uniform float uGloss;
uniform float uShininess;
#ifndef LF_LIGHTMAP
flat in vec4 vKeyLamp;
flat in vec3 vKeyLampColour;
#endif
#endif
#ifdef LF_FOG
uniform vec3 uFogColour;
in float vFog;
#endif
#ifdef LF_GLOSS
// A highlight's cosine to the power of the shininess, by four squarings
// instead of a logarithm and an exponential: (1 - (1 - x) s / 16)^16 keeps
// the peak and falls off alike, and runs out at a cosine of 1 - 16 / s.
float Highlight(float x) {
  float p = max(1.0 - (1.0 - x) * (uShininess * 0.0625), 0.0);
  p *= p;
  p *= p;
  p *= p;
  return p * p;
}
#endif

void main() {
  vec3 albedo = vColour.rgb;
// A relief normalises the normal once it has tilted it.
#if defined(LF_RELIEF)
  vec3 n = vNormal;
#elif defined(LF_GLOSS)
  vec3 n = normalize(vNormal);
#endif
#ifdef LF_DETAIL
  vec4 texel = texture(uDetail, vSurfaceUv);
  albedo *= texel.r * 2.0;
#ifdef LF_RELIEF
  vec2 slope = (texel.gb - 128.0 / 255.0) * 2.0;
  n = normalize(n + slope.x * vTiltU + slope.y * vTiltV);
#endif
#endif
#ifdef LF_RELIEF
  vec3 main = MainLight(n);
#else
  vec3 main = vLight;
#endif
#ifdef LF_LIGHTMAP
  vec4 lm = texture(uLightmap, vLightmapUv);
  float open = lm.a;
  vec3 light = main * open + lm.rgb * 2.0;
#else
  float open = 1.0;
  vec3 light = main;
#ifdef LF_RELIEF
  light += vLight;
#endif
#endif
  vec3 colour = albedo * light + vAdded;
#ifdef LF_GLOSS
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  float facing = dot(n, normalize(uToLight + toEye));
  colour += uLightColour * (uGloss * open * vKeep * Highlight(facing));
#ifndef LF_LIGHTMAP
  vec3 toLamp = vKeyLamp.xyz - vWorldPosition;
  float lampSq = max(dot(toLamp, toLamp), 1e-8);
  float overLamp = inversesqrt(lampSq);
  vec3 l = toLamp * overLamp;
  float fade = clamp(1.0 - vKeyLamp.w * lampSq * overLamp, 0.0, 1.0);
  float glint = dot(n, l) > 0.0 ? Highlight(dot(n, normalize(l + toEye))) : 0.0;
  colour += vKeyLampColour * (uGloss * vKeep * fade * fade * glint);
#endif
#endif
#ifdef LF_FOG
  colour = mix(colour, uFogColour, clamp(vFog, 0.0, 1.0));
#endif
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
