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

inline constexpr const char* kLitFs = R"(#version 330 core
in vec3 vBase;
in vec3 vSun;
in float vAlpha;
in vec3 vShadow;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowSoft;  // texel offset of the soft taps; 0: the one tap only
out vec4 oColor;
// Shadow lookups are compared, bilinear-filtered taps (each a 2x2 soft edge). Soft edges: two
// taps on one diagonal, 0.75 texel either side; where they agree the pixel is wholly in light
// or shadow and that is the answer, and only on an edge do two more on the other diagonal
// make the four-tap average, a smooth edge about three texels wide. Four taps everywhere cost
// a third of the frame on software GL; this costs one tap more than a single lookup, plus two
// on the edges. Outside the map (its border is lit) and beyond its depth range there is no
// shadow.
void main() {
  float lit = 1.0;
  if (uShadows == 1 && vShadow.z < 1.0) {
    if (uShadowSoft.x > 0.0) {
      vec3 a = vec3(uShadowSoft, 0.0);
      float s0 = texture(uShadowMap, vShadow + a), s1 = texture(uShadowMap, vShadow - a);
      lit = (s0 + s1) * 0.5;
      if (s0 != s1 || (lit > 0.0 && lit < 1.0)) {
        vec3 b = vec3(uShadowSoft.x, -uShadowSoft.y, 0.0);
        lit = (s0 + s1 + texture(uShadowMap, vShadow + b) + texture(uShadowMap, vShadow - b)) * 0.25;
      }
    } else {
      lit = texture(uShadowMap, vShadow);
    }
  }
  oColor = vec4(vBase + vSun * lit, vAlpha);
}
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

}  // namespace ll::render::shaders
