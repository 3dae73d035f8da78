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

// Mode 0 flat colour, 1 sprite texture times colour, 2 signed-distance glyph.
inline constexpr const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uSprite;
uniform sampler2D uFont;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (vMode == 1) {
    c *= texture(uSprite, vUv);
  } else if (vMode == 2) {
    float d = texture(uFont, vUv).r;
    float w = clamp(fwidth(d) * 0.75, 0.004, 0.25);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
  }
  if (c.a <= 0.002) discard;
  oColor = c;
}
)";

}  // namespace ll::render::shaders
