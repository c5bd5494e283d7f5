#include "platform/render/BuiltinShaders.h"

namespace lf::platform::BuiltinShaders {

// Meshes are drawn instanced: each instance brings its placement and its
// colours as attributes. Normals turn by the cofactors of the placement,
// which is the inverse transpose up to a scale (normalised away later); the
// determinant's sign keeps mirrored placements facing out.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aColour;
layout(location = 9) in vec4 aEmissiveHighlight;
layout(location = 10) in vec3 aHighlightColour;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColour;
out vec3 vEmissive;
out float vHighlight;
out vec3 vHighlightColour;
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
  gl_Position = uViewProjection * world;
}
)";

// Lambert light over a hemispheric ambient, an additive emissive and
// highlight (flat boost plus a rim that catches silhouettes), then fog.
// The ambient is a little stronger on sides facing away from the light, as
// if bounced off the lit ones, so that unlit walls and corners still part.
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColour;
in vec3 vEmissive;
in float vHighlight;
in vec3 vHighlightColour;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform float uBounce;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
layout(location = 0) out vec4 fragColour;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * (1.0 + uBounce * max(-dot(n, uToLight), 0.0));
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 colour = vColour.rgb * (ambient + uLightColour * diffuse) + vEmissive;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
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
