// GLSL sources of the 3D passes (private to platform/render).
#pragma once

namespace ll::render::shaders {

// Instanced lit meshes. Attributes: 0 position, 1 normal, 3..6 model, 7..9 normal matrix,
// 10 colour.
inline constexpr const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iN0;
layout(location = 8) in vec3 iN1;
layout(location = 9) in vec3 iN2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uEye;
uniform vec2 uFog;
out float vFog;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(iN0, iN1, iN2) * aNormal);
  // Fog per vertex: the low-poly shapes are small against the fog's range.
  float f = clamp((length(w.xyz - uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vFog = f * f;
  vNormal = n;
  vColor = iColor;
  // Normal offset against shadow acne.
  vShadow = uLightViewProj * vec4(w.xyz + n * 0.04, 1.0);
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kLitFs = R"(#version 330 core
in float vFog;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
out vec4 oColor;
// One compared, bilinear-filtered tap: a 2x2 soft edge for the price of one lookup (four taps
// cost a third of the frame on software GL).
float Lit(vec3 p) {
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadowMap, p);
}
void main() {
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  float lit = 1.0;
  if (uShadows == 1 && ndl > 0.0) lit = Lit(vShadow.xyz / vShadow.w * 0.5 + 0.5);
  float direct = ndl * mix(1.0 - uShadowStrength, 1.0, lit);
  // Hemisphere ambient: a little brighter from the sky than from the ground.
  vec3 ambient = uAmbient * (0.8 + 0.3 * (n.y * 0.5 + 0.5));
  vec3 c = vColor.rgb * (ambient + uLightColor * direct);
  oColor = vec4(mix(c, uFogColor, vFog), vColor.a);
}
)";

inline constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (iModel * vec4(aPos, 1.0)); }
)";

inline constexpr const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Particles: one quad per instance, facing the camera. Attributes: 0 corner, 1 (position,
// size), 2 colour.
inline constexpr const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 e = uView * vec4(iPosSize.xyz, 1.0);
  e.xy += aCorner * iPosSize.w;
  vUv = aCorner * 2.0;
  vColor = iColor;
  gl_Position = uProj * e;
}
)";

inline constexpr const char* kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
  float r = length(vUv);
  float a = vColor.a * smoothstep(1.0, 0.55, r);
  if (a <= 0.003) discard;
  oColor = vec4(vColor.rgb, a);
}
)";

// Line ribbons: world position and colour, shaded by how the ribbon faces the light.
inline constexpr const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

}  // namespace ll::render::shaders
