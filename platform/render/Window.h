// Window: the game's window with its OpenGL 3.3 context and the renderer that draws the
// scene (visual components) and the UI (platform/ui) into it. Portrait by default: the
// 750 x 1334 reference scaled to fit the display; resizable; HiDPI-aware (every size and
// pointer position is in drawable pixels); F11 toggles full screen. The only part of the
// program that touches GL. Main thread only.
//
// Index: WindowOptions, WindowEvent, FrameTimings, Window.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace ll {

class Scene;

// How the scene's pixels look up the shadow map. Soft (the default): an edge about two texels
// wide for one lookup a pixel. Hard: one filtered lookup, a one-texel edge. Off: the same frame
// without shadows (no shadow map, no lookup; benchmarks).
enum class ShadowFilter { Off = 0, Hard = 1, Soft = 2 };
inline constexpr int kShadowFilters = 3;

struct WindowOptions {
  int width{0};  // window size in screen points; 0 x 0: the reference fitted to the display
  int height{0};
  bool fullscreen{false};
  std::string title{"Lassoland"};
  bool vsync{true};    // wait for the display refresh at each swap
  int msaaSamples{0};  // multisampling (0: none)
  bool hidden{false};  // never shown (tests and benchmarks)
  // The 3D scene's resolution as a share of the game area's width and height (the UI is
  // always drawn whole): a fixed scale in (0, 1], or 0 for the adaptive one that keeps the
  // frame within 1/60 s (RenderScale.h). Fixed 1 by default, so tests draw the same picture.
  float renderScale{1.f};
};

enum class WindowEventType {
  Quit,         // the window was closed
  Minimized,    // the app should pause
  Restored,     // back from minimized
  Resized,      // size = new drawable size in pixels
  FocusLost,    // another window has the keyboard focus (the app counts as paused)
  FocusGained,  // the focus is back
  PointerDown,  // position = pixels, origin bottom-left, y up (left mouse button or first finger)
  PointerMove,  // while down
  PointerUp,
};

struct WindowEvent {
  WindowEventType type{WindowEventType::Quit};
  glm::vec2 position{0.f};  // pointer events
  glm::ivec2 size{0};       // Resized
};

// Where the last frame's time went, in milliseconds of wall time. With detailed timing the
// renderer waits for the GPU after each part, so the split is true but the frame is slower.
struct FrameTimings {
  double sceneMs{0.0};   // 3D: collect, shadow map, meshes, lines, particles, world canvases
  double shadowMs{0.0};  // the shadow map part of sceneMs (detailed timing only)
  double uiMs{0.0};      // screen UI: draw list, layout, upload, draw
  double swapMs{0.0};    // buffer swap (with vsync: the wait for the display)
  double totalMs{0.0};
  int meshes{0};   // mesh instances in the picture (those outside the view are not drawn)
  int casters{0};  // mesh instances drawn into the shadow map
  int culled{0};   // meshes drawn in neither
  int particles{0};
  int sceneDrawCalls{0};
  int uiDrawCalls{0};
  int uiItems{0};
  float renderScale{1.f};     // the scene's scale in this frame
  bool autoScale{false};      // chosen by the adaptive scale
  int scaleChanges{0};        // changes of the adaptive scale so far
  int scaleChangesMinute{0};  // of them, in the last minute of frames
};

class Window {
 public:
  // Opens the window and its GL context; nullptr (with an error line) when there is no
  // display or no OpenGL 3.3.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The events since the last call, in order (F11 is handled here and not reported).
  std::vector<WindowEvent> PollEvents();
  // The same into `out` (cleared first), so that a frame loop need not allocate.
  void PollEvents(std::vector<WindowEvent>& out);
  // Blocks until an event arrives or `timeoutMs` passes (while minimized).
  void WaitEvents(int timeoutMs);

  // Draws the scene from its main Camera and the UI over it, then swaps.
  void Render(Scene& scene);
  // Draws the current state again and writes the picture as PNG; false (with an error line)
  // when the file cannot be written.
  bool Screenshot(const std::string& path);
  // The picture of the current state as RGBA rows, top row first (tests).
  bool ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size);

  glm::ivec2 DrawableSize() const;
  // The part of the drawable that shows the game, in pixels (origin bottom-left): all of it on
  // a portrait window, a centred portrait column on a wider one (GameViewport). The UI lays
  // out on its size, and pointer positions are given relative to its corner.
  struct Viewport {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
  };
  Viewport GameArea() const;
  glm::ivec2 WindowSize() const;
  void ToggleFullscreen();
  bool IsFullscreen() const;
  bool IsMinimized() const;

  const FrameTimings& LastTimings() const;
  void SetDetailedTiming(bool on);
  // The shadow lookup (ShadowFilter::Soft by default); others for comparison (bench_render).
  void SetShadowFilter(ShadowFilter f);
  // As WindowOptions::renderScale: fixed in (0, 1], or 0 adaptive (starting whole again).
  void SetRenderScale(float scale);

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

// The window size that shows the 750 x 1334 reference as large as fits in `usable` (the
// display's usable area), keeping the aspect; pure.
glm::ivec2 FitReferenceSize(glm::ivec2 usable);
// The game is portrait: a drawable wider than 3:4 (a landscape desktop window) shows it as a
// centred column of the full height and 3/4 of it wide; a portrait drawable is used whole; pure.
Window::Viewport GameViewport(glm::ivec2 drawable);
// A pointer position in window points (origin top-left) to drawable pixels (origin
// bottom-left, y up); pure.
glm::vec2 PointsToPixels(glm::vec2 points, glm::ivec2 windowPoints, glm::ivec2 drawablePixels);

}  // namespace ll
