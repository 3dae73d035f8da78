// Small OpenGL helpers of the renderer (private to platform/render): shader programs, a
// growable streaming buffer, error checks. Needs a current GL 3.3 core context.
#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <string_view>

namespace ll::gl {

// Compiles and links a program; 0 (and an error line naming `name`) on failure. `defines`
// ("#define X 1\n" lines) go into both sources after their #version line.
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
