// The renderer's one GL header: desktop OpenGL 3.3 core through libepoxy, or WebGL2 (OpenGL
// ES 3.0) in the browser build. What differs between the two is named here; the shader text
// is rewritten for ES in one place (gl::BuildProgram, GlUtil.cpp).
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Desktop names that only the desktop branches pass (behind the constants below).
#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER 0x812D
#endif
#ifndef GL_TEXTURE_BORDER_COLOR
#define GL_TEXTURE_BORDER_COLOR 0x1004
#endif
#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif
#else
#include <epoxy/gl.h>
#endif

namespace ll::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWebGl = true;
// ES 3.0 has neither a border colour for textures nor a switch for multisampling, and sets
// the draw buffers only as a list.
inline constexpr bool kHasBorderColor = false;
inline constexpr bool kHasMultisampleSwitch = false;
inline constexpr int kContextMajor = 3, kContextMinor = 0;
#else
inline constexpr bool kWebGl = false;
inline constexpr bool kHasBorderColor = true;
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
