// Index: pure helpers - creation - events - drawing, timing and screenshots.
#include "platform/render/Window.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlUtil.h"
#include "platform/render/RenderScale.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SceneShaders.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ViewReach.h"

namespace ll {
namespace {
constexpr int kRefW = 750, kRefH = 1334;

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: the GL driver that the context loaded stays loaded until the process
// ends. Unloaded when the video subsystem quits, its globals would no longer hold its own
// allocations, and the leak check at exit would report the driver's memory as lost from an
// unknown module (nothing of ours, and nothing a suppression can name).
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// ---- pure helpers ----
glm::ivec2 FitReferenceSize(glm::ivec2 usable) {
  if (usable.x <= 0 || usable.y <= 0) return {kRefW, kRefH};
  // A margin for the title bar and panels; never larger than the reference itself.
  const float s =
      std::min({1.f, 0.92f * static_cast<float>(usable.x) / kRefW, 0.92f * static_cast<float>(usable.y) / kRefH});
  return {std::max(1, static_cast<int>(kRefW * s)), std::max(1, static_cast<int>(kRefH * s))};
}

Window::Viewport GameViewport(glm::ivec2 d) {
  Window::Viewport v;
  v.size = d;
  // Widest portrait shape: 3:4. Integer maths, so that the column is the same on every frame.
  const int widest = d.y * 3 / 4;
  if (d.x > widest && widest > 0) {
    v.size.x = widest;
    v.origin.x = (d.x - widest) / 2;
  }
  return v;
}

glm::vec2 PointsToPixels(glm::vec2 p, glm::ivec2 win, glm::ivec2 drawable) {
  const glm::vec2 scale = win.x > 0 && win.y > 0 ? glm::vec2(drawable) / glm::vec2(win) : glm::vec2(1.f);
  return {p.x * scale.x, static_cast<float>(drawable.y) - p.y * scale.y};
}

struct Window::Impl {
  SDL_Window* window{nullptr};
  SDL_GLContext context{nullptr};
  render::SceneRenderer scene;
  render::UiRenderer ui;
  FrameTimings timings;
  float fixedScale{1.f};  // 0: adaptive
  float scale{1.f};       // this frame's
  render::RenderScaleController scaler;
  double lastRenderStart{-1.0};
  // The smaller target of a scene drawn below scale 1 (made at the first use, remade when
  // its size changes).
  GLuint sceneFbo{0}, sceneColor{0}, sceneDepth{0};  // the colour is a texture, drawn stretched
  GLuint upscaleProgram{0}, upscaleVao{0};
  glm::ivec2 sceneSize{0};
  bool detailed{false};
  bool minimized{false};
  bool mouseDown{false};
  bool fingerDown{false};
  SDL_FingerID finger{0};
  glm::vec2 lastPointer{0.f};

  ~Impl() {
    if (context) {
      // The GL objects of the renderers go while their context is current.
      SDL_GL_MakeCurrent(window, context);
      FreeSceneTarget();
      if (upscaleProgram) glDeleteProgram(upscaleProgram);
      if (upscaleVao) glDeleteVertexArrays(1, &upscaleVao);
    }
  }
  bool SceneTarget(glm::ivec2 size);
  void FreeSceneTarget() {
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteTextures(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    sceneFbo = sceneColor = sceneDepth = 0;
    sceneSize = glm::ivec2(0);
  }
  void DrawFrame(render::SceneStats& sceneStats, render::UiStats& uiStats, double& sceneEnd);
  void Emit(std::vector<WindowEvent>& out, WindowEventType t, glm::vec2 pos = {}) {
    if (t == WindowEventType::PointerDown || t == WindowEventType::PointerMove || t == WindowEventType::PointerUp)
      lastPointer = pos;
    WindowEvent e;
    e.type = t;
    e.position = pos;
    out.push_back(e);
  }
  glm::ivec2 Drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
  }
  glm::ivec2 Points() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
  }
};

// ---- creation ----
Window::Window(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

Window::~Window() {
  if (!m_impl) return;  // a window that never opened
  ViewReach::SetNoteSkips(false);
  SDL_Window* w = m_impl->window;
  SDL_GLContext c = m_impl->context;
  m_impl.reset();  // renderers free their GL objects first
  if (c) SDL_GL_DeleteContext(c);
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Create(const WindowOptions& o) {
  // Touches come as finger events only, clicks as mouse events only: no doubled pointer.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError(Format("render: no display for the window: {0}", SDL_GetError()));
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::kContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kContextMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gl::kWebGl ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, o.msaaSamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, o.msaaSamples));

  glm::ivec2 size(o.width, o.height);
  if (size.x <= 0 || size.y <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kRefW, kRefH};
    size = FitReferenceSize({usable.w, usable.h});
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  auto impl = std::make_unique<Impl>();
  impl->window =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!impl->window) {
    LogError(Format("render: cannot open the window: {0}", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context || !gl::ContextIsEnough()) {
    LogError(Format("render: no OpenGL 3.3 core context: {0}", impl->context ? "the driver is older" : SDL_GetError()));
    if (impl->context) SDL_GL_DeleteContext(impl->context);
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  KeepGlDriverLoaded();
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  if constexpr (gl::kHasMultisampleSwitch) {
    if (o.msaaSamples > 0) glEnable(GL_MULTISAMPLE);
  }
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  ViewReach::SetNoteSkips(true);  // what the updates skip is caught up before each picture
  Impl& m = *w->m_impl;
  // LL_SHADOWS=off|hard|soft: the game's frame against the same frame with another shadow
  // lookup (bench/window.sh); the default is soft.
  if (const char* f = std::getenv("LL_SHADOWS"); f && *f) {
    const std::string v(f);
    if (v == "off" || v == "hard" || v == "soft") {
      m.scene.SetShadowFilter(v == "off" ? ShadowFilter::Off : v == "hard" ? ShadowFilter::Hard : ShadowFilter::Soft);
    } else {
      LogWarning(Format("render: LL_SHADOWS={0} is none of off, hard, soft; soft shadows", v));
    }
  }
  w->SetRenderScale(o.renderScale);
  if (!m.scene.Init() || !m.ui.Init(render::kUiFontRegular, render::kUiFontBold)) {
    LogError("render: the renderer could not start; the window is closed");
    return nullptr;
  }
  LogInfo(Format("render: window {0}x{1} points, {2}x{3} pixels, {4}", size.x, size.y, m.Drawable().x, m.Drawable().y,
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return w;
}

// ---- events ----
std::vector<WindowEvent> Window::PollEvents() {
  std::vector<WindowEvent> out;
  PollEvents(out);
  return out;
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
  out.clear();
  Impl& m = *m_impl;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        m.Emit(out, WindowEventType::Quit);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          if (!m.minimized) m.Emit(out, WindowEventType::Minimized);
          m.minimized = true;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                   e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
          if (m.minimized) m.Emit(out, WindowEventType::Restored);
          m.minimized = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          if (m.mouseDown || m.fingerDown) {
            // The release may never come to an unfocused window: let go now, or the pointer
            // (and the vehicle it drives) stays held.
            m.mouseDown = m.fingerDown = false;
            m.Emit(out, WindowEventType::PointerUp, m.lastPointer);
          }
          m.Emit(out, WindowEventType::FocusLost);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          m.Emit(out, WindowEventType::FocusGained);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          WindowEvent r;
          r.type = WindowEventType::Resized;
          r.size = m.Drawable();
          out.push_back(r);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !m.fingerDown) {
          m.mouseDown = true;
          m.Emit(out, WindowEventType::PointerDown,
                 PointsToPixels({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, m.Points(),
                                m.Drawable()));
        }
        break;
      case SDL_MOUSEMOTION:
        if (m.mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
          m.Emit(out, WindowEventType::PointerMove,
                 PointsToPixels({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, m.Points(),
                                m.Drawable()));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && m.mouseDown) {
          m.mouseDown = false;
          m.Emit(out, WindowEventType::PointerUp,
                 PointsToPixels({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, m.Points(),
                                m.Drawable()));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are 0..1 of the window, top-left origin. Only the first finger steers.
        const glm::ivec2 d = m.Drawable();
        const glm::vec2 px(e.tfinger.x * static_cast<float>(d.x), (1.f - e.tfinger.y) * static_cast<float>(d.y));
        if (e.type == SDL_FINGERDOWN && !m.fingerDown && !m.mouseDown) {
          m.fingerDown = true;
          m.finger = e.tfinger.fingerId;
          m.Emit(out, WindowEventType::PointerDown, px);
        } else if (m.fingerDown && e.tfinger.fingerId == m.finger) {
          if (e.type == SDL_FINGERMOTION) m.Emit(out, WindowEventType::PointerMove, px);
          if (e.type == SDL_FINGERUP) {
            m.fingerDown = false;
            m.Emit(out, WindowEventType::PointerUp, px);
          }
        }
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        break;
      default:
        break;
    }
  }
}

void Window::WaitEvents(int timeoutMs) { SDL_WaitEventTimeout(nullptr, std::max(0, timeoutMs)); }

glm::ivec2 Window::DrawableSize() const { return m_impl->Drawable(); }
Window::Viewport Window::GameArea() const { return GameViewport(m_impl->Drawable()); }
glm::ivec2 Window::WindowSize() const { return m_impl->Points(); }
bool Window::IsMinimized() const { return m_impl->minimized; }
bool Window::IsFullscreen() const {
  return (SDL_GetWindowFlags(m_impl->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}
void Window::ToggleFullscreen() {
  if (SDL_SetWindowFullscreen(m_impl->window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    LogWarning(Format("render: cannot switch full screen: {0}", SDL_GetError()));
}

// ---- drawing, timing and screenshots ----
bool Window::Impl::SceneTarget(glm::ivec2 size) {
  if (sceneFbo && sceneSize == size) return true;
  FreeSceneTarget();
  if (!upscaleProgram) {
    upscaleProgram = gl::BuildProgram("upscale", render::shaders::kUpscaleVs, render::shaders::kUpscaleFs);
    glGenVertexArrays(1, &upscaleVao);
  }
  glGenFramebuffers(1, &sceneFbo);
  glGenTextures(1, &sceneColor);
  glGenRenderbuffers(1, &sceneDepth);
  glBindTexture(GL_TEXTURE_2D, sceneColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  const bool complete = upscaleProgram && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    LogWarning(Format("render: no {0}x{1} target for the scene; it is drawn whole", size.x, size.y));
    FreeSceneTarget();
    fixedScale = scale = 1.f;  // never asked again
    return false;
  }
  sceneSize = size;
  return true;
}

void Window::Impl::DrawFrame(render::SceneStats& sceneStats, render::UiStats& uiStats, double& sceneEnd) {
  const Window::Viewport area = GameViewport(Drawable());
  const glm::ivec2 px = area.size;
  // Below scale 1 the scene (and the world-space canvases, which are depth-tested against it)
  // goes into a smaller target, which is then stretched over the game area; the screen UI is
  // drawn over that at the full resolution.
  const glm::ivec2 scaled = glm::max(glm::ivec2(glm::round(glm::vec2(px) * scale)), glm::ivec2(1));
  const bool reduced = scale < 1.f && scaled != px && px.x > 0 && px.y > 0 && SceneTarget(scaled);
  // Under a full-screen canvas (an ad) the 3D scene is not drawn at all: only cleared.
  const Camera* cam = ScreenCovered() ? nullptr : Camera::Main();
  if (area.origin != glm::ivec2(0)) {
    // The bars either side of the game's column.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 whole = Drawable();
    glViewport(0, 0, whole.x, whole.y);
    glClearColor(0.08f, 0.1f, 0.09f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  scene.SetTarget(reduced ? sceneFbo : 0);
  scene.SetViewportOrigin(reduced ? glm::ivec2(0) : area.origin);
  // Software GL rasterises on worker threads while this thread goes on: the UI is laid out
  // while the shadow map is drawn, and the picture is handed on before the UI is sent.
  scene.BeginDraw(cam, reduced ? scaled : px, sceneStats, detailed);
  ui.BeginFrame();
  if (!detailed) ui.BuildScreen(uiStats);  // timed with the UI when the parts are timed
  scene.FinishDraw(sceneStats);
  if (cam) ui.DrawWorld(scene.Projection() * scene.View(), uiStats);
  if (reduced) {
    // Stretched by drawing it as a texture: one filtered lookup a pixel (software GL's
    // framebuffer blit costs several times that).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(area.origin.x, area.origin.y, px.x, px.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(upscaleProgram);
    glUniform1i(gl::Uniform(upscaleProgram, "uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindVertexArray(upscaleVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }
  glFlush();
  if (detailed) glFinish();
  sceneEnd = NowMs();
  ui.DrawScreen(px, uiStats);
  if (detailed) glFinish();
}

void Window::Render(Scene& /*scene: the visual components list themselves*/) {
  Impl& m = *m_impl;
  const double t0 = NowMs();
  // The adaptive scale goes by the whole frame, from one picture's start to the next's.
  if (m.fixedScale > 0.f) {
    m.scale = m.fixedScale;
  } else if (m.lastRenderStart >= 0.0) {
    m.scale = m.scaler.AddFrame(t0 - m.lastRenderStart);
  }
  m.lastRenderStart = t0;
  ViewReach::CatchUp();  // poses skipped in the updates that the camera now sees
  render::SceneStats ss;
  render::UiStats us;
  double t1 = t0;
  m.DrawFrame(ss, us, t1);
  const double t2 = NowMs();
  SDL_GL_SwapWindow(m.window);
  if (m.detailed) glFinish();
  const double t3 = NowMs();
  FrameTimings& t = m.timings;
  t.sceneMs = t1 - t0;
  t.uiMs = t2 - t1;
  t.swapMs = t3 - t2;
  t.totalMs = t3 - t0;
  t.shadowMs = ss.shadowMs;
  t.meshes = ss.meshes;
  t.casters = ss.casters;
  t.culled = ss.culled;
  t.particles = ss.particles;
  t.sceneDrawCalls = ss.drawCalls;
  t.uiDrawCalls = us.drawCalls;
  t.uiItems = us.items;
  t.renderScale = m.scale;
  t.autoScale = m.fixedScale <= 0.f;
  t.scaleChanges = m.scaler.Changes();
  t.scaleChangesMinute = m.scaler.ChangesWithin(60000.0);
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size) {
  Impl& m = *m_impl;
  render::SceneStats ss;
  render::UiStats us;
  double t = 0.0;
  m.DrawFrame(ss, us, t);
  size = m.Drawable();
  if (size.x <= 0 || size.y <= 0) return false;
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> flipped(row * static_cast<size_t>(size.y));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  rgba.resize(flipped.size());
  // GL rows run bottom-up; pictures top-down.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(&flipped[static_cast<size_t>(size.y - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window has no transparency
  return true;
}

bool Window::Screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  glm::ivec2 size;
  if (!ReadPixels(rgba, size)) {
    LogError(Format("render: no picture to write to {0}", path));
    return false;
  }
  if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
    LogError(Format("render: cannot write the screenshot {0}", path));
    return false;
  }
  LogInfo(Format("render: screenshot {0} ({1}x{2})", path, size.x, size.y));
  return true;
}

const FrameTimings& Window::LastTimings() const { return m_impl->timings; }
void Window::SetDetailedTiming(bool on) { m_impl->detailed = on; }
void Window::SetShadowFilter(ShadowFilter f) { m_impl->scene.SetShadowFilter(f); }
void Window::SetRenderScale(float scale) {
  Impl& m = *m_impl;
  m.fixedScale = scale > 0.f ? std::min(scale, 1.f) : 0.f;
  m.scale = scale > 0.f ? m.fixedScale : 1.f;
  m.scaler = render::RenderScaleController();
  m.lastRenderStart = -1.0;
}

}  // namespace ll
