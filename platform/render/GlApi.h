// The renderer's one GL header: desktop OpenGL 3.3 core through libepoxy, or WebGL2 (OpenGL
// ES 3.0) in the browser build. What differs between the two is named here; the shader text
// is rewritten for ES in one place (gl::ShaderForThisGl, GlUtil.cpp). Neither has a border
// colour for the shadow map: it clamps to its edge and the lit shader tests its bounds.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// A desktop name that only the desktop branch passes (behind kHasMultisampleSwitch).
#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif
#else
#include <epoxy/gl.h>
#endif

namespace ll::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWebGl = true;
// ES 3.0 has no switch for multisampling, and sets the draw buffers only as a list.
inline constexpr bool kHasMultisampleSwitch = false;
inline constexpr int kContextMajor = 3, kContextMinor = 0;
#else
inline constexpr bool kWebGl = false;
inline constexpr bool kHasMultisampleSwitch = true;
inline constexpr int kContextMajor = 3, kContextMinor = 3;
#endif

// No colour output for the bound framebuffer (a depth-only pass).
inline void DrawNoColor() {
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

// True when the current context is the one the renderer was written for (3.3 core, or WebGL2).
bool ContextIsEnough();

}  // namespace ll::gl
