/*
 * Turns desktop shader text into linked programs and manages the storage of per-frame buffers.
 * BuildProgram inserts the defines first and then passes each text through Compile, which rewrites
 * it for the running GL, so the defines must already sit behind the version line when that line is
 * replaced. Failures are logged and come back as 0 or false, with the GL objects made so far
 * deleted.
 */
#include "platform/render/GlUtil.h"

#include <string>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace ll::gl {

std::string ShaderForThisGl(const char* source) {
  std::string text(source);
  if constexpr (!kWebGl) return text;
  constexpr std::string_view kDesktop = "#version 330 core";
  const size_t at = text.find(kDesktop);
  // Text without the exact desktop version line comes back unchanged. The replacement ends without
  // a newline because the source's own line break follows it.
  if (at == std::string::npos) return text;
  text.replace(at, kDesktop.size(),
               "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n"
               "#define LL_GLES 1");
  return text;
}

bool ContextIsEnough() {
#ifdef __EMSCRIPTEN__
  return emscripten_webgl_get_current_context() != 0;
#else
  // epoxy packs the version as major * 10 + minor, so 3.3 reads as 33.
  return epoxy_gl_version() >= 33;
#endif
}

namespace {
GLuint Compile(std::string_view name, GLenum type, const char* desktopSrc) {
  const std::string text = ShaderForThisGl(desktopSrc);
  const char* src = text.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled, so the message is still a valid, empty string if GL writes no log; longer logs
    // are cut to fit.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogError(Format("render: shader {0} ({1}) does not compile: {2}", name,
                    type == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint BuildProgram(std::string_view name, const char* vertexSrc, const char* fragmentSrc, std::string_view defines) {
  // The defines go after the first line, the source's #version.
  auto withDefines = [&](const char* src) {
    std::string s(src);
    if (defines.empty()) return s;
    const size_t eol = s.find('\n');
    // With "#version 330 core\n" the line break is at index 17 and the defines go in at 18.
    s.insert(eol == std::string::npos ? s.size() : eol + 1, std::string(defines));
    return s;
  };
  const std::string vsText = withDefines(vertexSrc), fsText = withDefines(fragmentSrc);
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vsText.c_str());
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fsText.c_str());
  // Both stages are compiled before this test, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them once the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogError(Format("render: shader {0} does not link: {1}", name, log));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

StreamBuffer::~StreamBuffer() {
  if (m_id) glDeleteBuffers(1, &m_id);
}

void StreamBuffer::Create(GLenum target) {
  m_target = target;
  if (!m_id) glGenBuffers(1, &m_id);
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
  glBindBuffer(m_target, m_id);
  if (bytes > m_capacity) {
    // Capacity never shrinks: a first upload of 10000 bytes goes 4096, 8192, 16384, and a later
    // one of 12000 reuses that size.
    size_t cap = m_capacity ? m_capacity : 4096;
    while (cap < bytes) cap *= 2;
    m_capacity = cap;
    glBufferData(m_target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan: the driver hands out fresh storage while the last frame may still read the old.
    glBufferData(m_target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(m_target, 0, static_cast<GLsizeiptr>(bytes), data);
}

bool CheckErrors(std::string_view where) {
  bool clean = true;
  // glGetError hands out one recorded error per call, so it is read until none remain.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    LogError(Format("render: GL error {0} in {1}", static_cast<int>(e), where));
    clean = false;
  }
  return clean;
}

}  // namespace ll::gl
