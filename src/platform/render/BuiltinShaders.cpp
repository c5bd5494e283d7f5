#include "platform/render/BuiltinShaders.h"

namespace lf::platform::BuiltinShaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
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
uniform vec4 uColour;
uniform vec3 uEmissive;
uniform float uHighlight;
uniform vec3 uHighlightColour;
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
  vec3 colour = uColour.rgb * (ambient + uLightColour * diffuse) + uEmissive;
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 2.0);
  colour = mix(colour, uHighlightColour, 0.35 * uHighlight) + uHighlightColour * (uHighlight * rim);
  if (uFogRange.y > uFogRange.x) {
    float fog = clamp((distance(uCameraPosition, vWorldPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    colour = mix(colour, uFogColour, fog);
  }
  fragColour = vec4(colour, uColour.a);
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
