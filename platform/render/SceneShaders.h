// GLSL sources of the 3D passes (private to platform/render).
#pragma once

namespace ll::render::shaders {

// Instanced lit meshes. Attributes: 0 position, 1 normal, 3..5 the rows of the model matrix,
// 6 colour. The light is worked out per vertex (the shapes are flat-coloured and low-poly,
// the light has no highlight): the vertex hands on the colour in shadow and what the sun adds
// where it reaches, so that a pixel costs one shadow lookup and a multiply-add (most of the
// frame on software GL is pixels).
inline constexpr const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uShadows;
uniform vec3 uFogColor;
out vec3 vBase;  // the colour where the sun is shadowed, fog included
out vec3 vSun;   // what the unshadowed sun adds
out float vAlpha;
out vec3 vShadow;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec4 w = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
  // Normals go through the inverse transpose: the cofactors of the model's 3x3, turned
  // around for a mirroring matrix.
  vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x), c1 = vec3(iRow0.y, iRow1.y, iRow2.y), c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
  vec3 x0 = cross(c1, c2);
  vec3 n = normalize((mat3(x0, cross(c2, c0), cross(c0, c1)) * aNormal) * sign(dot(x0, c0)));
  // Fog per vertex: the low-poly shapes are small against the fog's range.
  float f = clamp((length(w.xyz - uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  f = f * f;
  float ndl = max(dot(n, -uLightDir), 0.0);
  // Hemisphere ambient: a little brighter from the sky than from the ground.
  vec3 ambient = uAmbient * (0.8 + 0.3 * (n.y * 0.5 + 0.5));
  float shadowed = uShadows == 1 ? 1.0 - uShadowStrength : 1.0;
  vec3 direct = iColor.rgb * uLightColor * ndl;
  vBase = mix(iColor.rgb * ambient + direct * shadowed, uFogColor, f);
  vSun = direct * (1.0 - shadowed) * (1.0 - f);
  vAlpha = iColor.a;
  // Normal offset against shadow acne; an orthographic light: w is 1.
  vShadow = (uLightViewProj * vec4(w.xyz + n * 0.04, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = uViewProj * w;
}
)";

// The lit pixel comes in three variants chosen by SHADOW_FILTER (defined before the source is
// compiled): 0 no shadow lookup at all (shadows off), 1 hard, 2 soft. Software GL runs both
// sides of a branch (a block of pixels shares one), so every lookup in the source costs whether
// taken or not, and each variant holds only the lookup it takes; one lookup costs about a
// sixth of the frame there, so the soft edge takes no more lookups than the hard one. Lookups
// are compared, bilinear-filtered taps (each a 2x2-texel soft edge). Outside the map's square
// and beyond its depth range there is no shadow: the test is in the shader, so the map needs
// no border colour (it clamps to its edge).
//
// Soft: the two pixels of a 2x2 pixel block's row take their tap half a texel either way along
// a diagonal, and each takes the mean of the pair from the screen-space difference (dFdx,
// which the pixel block works out anyway): the picture of two lookups a pixel, an edge about
// two texels wide, for the price of one.
inline constexpr const char* kLitFs = R"(#version 330 core
in vec3 vBase;
in vec3 vSun;
in float vAlpha;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;  // one texel of the map in its coordinates
out vec4 oColor;
float Lit() {
#if SHADOW_FILTER == 0
  return 1.0;
#else
  vec2 d = abs(vShadow.xy - 0.5);
  float inside = step(max(d.x, d.y), 0.5) * step(vShadow.z, 1.0);
#if SHADOW_FILTER == 1
  float s = texture(uShadowMap, vShadow);
#else
  float q = fract(gl_FragCoord.x * 0.5) * 4.0 - 2.0;  // -1 on the block's left pixel, +1 on its right
  float s = texture(uShadowMap, vec3(vShadow.xy + q * (0.5 * uShadowTexel), vShadow.z));
  s = clamp(s - q * 0.5 * dFdx(s), 0.0, 1.0);
#endif
  return mix(1.0, s, inside);
#endif
}
void main() { oColor = vec4(vBase + vSun * Lit(), vAlpha); }
)";

inline constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main() {
  vec4 p = vec4(aPos, 1.0);
  gl_Position = uLightViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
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

// The scene drawn at a reduced scale, stretched over the game area: one triangle that covers
// the viewport (vertex ids 0..2, no buffers), a filtered lookup a pixel.
inline constexpr const char* kUpscaleVs = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace ll::render::shaders
