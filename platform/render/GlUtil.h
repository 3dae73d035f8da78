// Small OpenGL helpers of the renderer (private to platform/render): shader programs, a
// growable streaming buffer, error checks. Needs a current GL 3.3 core context.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/render/GlApi.h"

namespace ll::gl {

// The shader text for this build's GL: GLSL 330 core as written, or, for WebGL2, the same
// shader as GLSL ES 3.00 (the version line, default precisions, LL_GLES defined for the few
// lines that must differ).
std::string ShaderForThisGl(const char* source);
// Compiles and links a program (the texts as ShaderForThisGl makes them); 0 (and an error
// line naming `name`) on failure. `defines` ("#define X 1\n" lines) go into both sources
// after their #version line.
GLuint BuildProgram(std::string_view name, const char* vertexSrc, const char* fragmentSrc,
                    std::string_view defines = {});
// Uniform location, cached by the caller.
inline GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// A GL_ARRAY_BUFFER (or element buffer) refilled every frame; grows by doubling, so that the
// steady state uploads without reallocating.
class StreamBuffer {
 public:
  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  void Create(GLenum target);
  // Uploads `bytes` bytes (orphaning the old storage) and leaves the buffer bound.
  void Upload(const void* data, size_t bytes);
  GLuint Id() const { return m_id; }
  void Bind() const { glBindBuffer(m_target, m_id); }

 private:
  GLuint m_id{0};
  GLenum m_target{GL_ARRAY_BUFFER};
  size_t m_capacity{0};
};

// Logs the pending GL errors with `where`; true when there were none.
bool CheckErrors(std::string_view where);

}  // namespace ll::gl
