/*
 * Connects a platform window to the frame loop and to the global pointer input, the screen saver
 * and the sound. RunWindowed creates the window first, hands it to a presenter that owns it, and
 * lets Run drive the game through that presenter. Pumping events updates the focus and minimized
 * flags that the loop then asks for. Frame timings are gathered one by one during the run and
 * turned into text only when the report is requested.
 */
#include "app/WindowPresenter.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Runner.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"

namespace ll::app {
namespace {
class WindowPresenter : public Presenter {
 public:
  explicit WindowPresenter(std::unique_ptr<Window> w) : m_window(std::move(w)) {}

  bool PumpEvents() override {
    m_window->PollEvents(m_events);
    // Pointer positions relative to the game's part of the window (a landscape window shows
    // the portrait game as a centred column).
    const glm::vec2 origin(m_window->GameArea().origin);
    for (WindowEvent& e : m_events) {
      // Window coordinates become game coordinates: with the game area starting at x = 400, a
      // press at 450 arrives as 50 and one at 390 as -10. Nothing is clamped here.
      e.position -= origin;
      switch (e.type) {
        case WindowEventType::Quit:
          // Leaves at once: later events of this batch are dropped and the screen saver step below
          // is skipped.
          return false;
        case WindowEventType::Minimized:
          m_minimized = true;
          break;
        case WindowEventType::Restored:
          m_minimized = false;
          break;
        case WindowEventType::PointerDown:
          // The flag is never cleared, so only the first press of the run gets here.
          if (!m_pressedOnce) {
            m_pressedOnce = true;
            OpenAudioOnFirstPress();  // a device that waits for the first press opens now
          }
          // A press also needs the code below, which feeds its position with the pointer down.
          [[fallthrough]];
        case WindowEventType::PointerMove:
          m_pressed = true;
          m_position = e.position;
          Input::Main().Feed(true, e.position);
          break;
        case WindowEventType::PointerUp:
          m_pressed = false;
          m_position = e.position;
          Input::Main().Feed(false, e.position);
          break;
        case WindowEventType::Resized:
          break;
        case WindowEventType::FocusLost:
          m_unfocused = true;
          break;
        case WindowEventType::FocusGained:
          m_unfocused = false;
          break;
      }
    }
    // Read again on each pump, so a change of the game's sleep setting takes effect at the next
    // one. SDL is asked for its current state first and called only when that has to change.
    if (Screen::SleepTimeout() == Screen::NeverSleep) {
      if (SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
    } else if (!SDL_IsScreenSaverEnabled()) {
      SDL_EnableScreenSaver();
    }
    return true;
  }
  // Either source is enough: the last event seen, or the window's own answer at this moment.
  bool Minimized() const override { return m_minimized || m_window->IsMinimized(); }
  bool Unfocused() const override { return m_unfocused; }
  void WaitEvents() override { m_window->WaitEvents(250); }
  void Present() override { m_window->Render(Scene::Main()); }
  bool Screenshot(const std::string& path) override { return m_window->Screenshot(path); }
  // The size of the game area, not of the whole window, to match the origin that PumpEvents
  // subtracts; pointer and layout then share one coordinate space.
  glm::ivec2 ScreenSize() const override { return m_window->GameArea().size; }
  void RecordStats() override {
    // One entry goes into each list per call, so the lists grow with the length of the run and
    // stay equally long. Counts and scale are kept for the latest frame only.
    const FrameTimings& t = m_window->LastTimings();
    m_scene.push_back(t.sceneMs);
    m_ui.push_back(t.uiMs);
    m_swap.push_back(t.swapMs);
    m_last = t;
  }
  std::string StatsReport() const override {
    std::string counts = "  last frame: " + std::to_string(m_last.meshes) + " meshes, " +
                         std::to_string(m_last.particles) + " particles, " + std::to_string(m_last.sceneDrawCalls) +
                         " scene draw calls, " + std::to_string(m_last.uiDrawCalls) + " UI draw calls\n";
    char scale[160];
    // The temporary string behind c_str() lives until the end of this whole statement, so its
    // pointer is valid during the call. snprintf cuts the line to the buffer if it is too long.
    std::snprintf(scale, sizeof scale, "  render scale: %.2f (%s%s)\n", m_last.renderScale,
                  m_last.autoScale ? "auto" : "fixed",
                  m_last.autoScale ? (", " + std::to_string(m_last.scaleChanges) + " changes, " +
                                      std::to_string(m_last.scaleChangesMinute) + " in the last minute")
                                         .c_str()
                                   : "");
    // FrameStatsLine takes its list by value, so the collected timings stay unchanged and the
    // report can be asked for again.
    return FrameStatsLine("  scene draw", m_scene) + FrameStatsLine("  ui draw", m_ui) +
           FrameStatsLine("  swap", m_swap) + counts + scale;
  }
  void SetDetailedTiming(bool on) { m_window->SetDetailedTiming(on); }
  void SetAudioPaused(bool paused) override {
    AudioDevice& d = GetAudioDevice();
    // The device is called only on a change, so the loop may repeat the same request.
    if (d.IsPaused() != paused) d.SetPaused(paused);
  }

 private:
  std::unique_ptr<Window> m_window;
  std::vector<WindowEvent> m_events;
  std::vector<double> m_scene, m_ui, m_swap;
  FrameTimings m_last;
  bool m_minimized{false};
  bool m_unfocused{false};
  bool m_pressed{false};
  bool m_pressedOnce{false};
  glm::vec2 m_position{0.f};
};
}  // namespace

int RunWindowed(const Options& options) {
  WindowOptions wo;
  wo.fullscreen = options.fullscreen;
  wo.title = "Lassoland";
  wo.renderScale = options.renderScale;
  // Only another size is passed on: 1280 x 720 sets both fields, while 750 x 1334 keeps the size
  // WindowOptions starts with.
  if (options.screen != glm::ivec2(750, 1334)) {
    wo.width = options.screen.x;
    wo.height = options.screen.y;
  }
  // A screenshot run draws exactly what the frames produced, without waiting for the display.
  if (!options.screenshot.empty()) wo.vsync = false;
  std::unique_ptr<Window> window = Window::Create(wo);
  if (!window) {
    std::fputs("lassoland: cannot open a window (no display or no OpenGL 3.3); try --headless\n", stderr);
    return 1;
  }
  // Comes after the window check, so the early return above has no audio choice to undo.
  SelectAudioDevice(false);
  // On the heap: in the browser, Run leaves this function for the page's frame callbacks and
  // the presenter must outlive it.
  auto presenter = std::make_unique<WindowPresenter>(std::move(window));
  // With --stats the renderer waits for the GPU after each part, so that the split is true.
  if (options.stats && !std::getenv("LL_STATS_NO_SPLIT")) presenter->SetDetailedTiming(true);
  int status = Run(options, presenter.get());
  // Happens while the presenter and its window still exist; both are destroyed when the function
  // returns.
  SetAudioDevice(nullptr);
  return status;
}

}  // namespace ll::app
