// GLSL sources of the UI pass (private to platform/render).
#pragma once

namespace ll::render::shaders {

inline constexpr const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Mode 0 flat colour, 1 sprite texture times colour, 2 signed-distance glyph. A batch binds
// one texture (the UI atlas, or a sprite too large for it): one lookup a pixel, the same for
// every mode (a lookup that differed by mode would cost software GL its per-pixel path).
inline constexpr const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  vec4 t = texture(uTexture, vUv);
  if (vMode == 1) {
    c *= t;
  } else if (vMode == 2) {
    float w = clamp(fwidth(t.r) * 0.75, 0.004, 0.25);
    c.a *= smoothstep(0.5 - w, 0.5 + w, t.r);
  }
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

}  // namespace ll::render::shaders
