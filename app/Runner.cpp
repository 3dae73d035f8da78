#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/FrameLoop.h"
#include "app/FrameTimes.h"
#include "app/GameWiring.h"
#include "app/KillTestHook.h"
#include "app/StoreKeys.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Template.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/AppPause.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"

namespace ll::app {
namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// A script's `click PATH` presses at the centre of the UI object at that scene path; a click
// on nothing would let a scripted test pass on a press that never happened.
std::string LocateUiObject(const std::string& path, glm::vec2& out) {
  GameObject* g = Scene::Main().Find(path);
  if (!g) return "no object at this path";
  if (!g->ActiveInHierarchy()) return "the object is not active";
  if (!ui::ScreenCenterOf(*g, out)) return "the object is not on a screen canvas";
  return {};
}

ClickLocator& Locator() {
  static ClickLocator l = LocateUiObject;
  return l;
}

// Buttons take their clicks in the input stage, after the pointer of the frame is known.
void InstallUiInput() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::InstallEventSystemStage();
}

// --set KEY=VALUE: an integer literal as integer, a number with a decimal point as float,
// anything else as text; a key the game knows takes the kind the game reads it with (the
// command line has refused values that do not fit).
void ApplySet(const std::string& key, const std::string& value) {
  PrefsStore& store = Prefs::Current();
  SetValue v;
  if (std::string why = FitSetValue(key, value, v); !why.empty()) {
    LogError(why);
    return;
  }
  switch (v.kind) {
    case PrefKind::Int:
      store.SetInt(key, v.i);
      break;
    case PrefKind::Float:
      store.SetFloat(key, v.f);
      break;
    case PrefKind::Text:
      store.SetString(key, v.text);
      break;
  }
}

// --analytics, else analytics.jsonl beside the store file; a memory store has no place for one.
std::string AnalyticsFileFor(const Options& options, PrefsStore& store) {
  if (!options.analyticsPath.empty()) return options.analyticsPath;
  if (store.IsMemory()) return {};
  return (std::filesystem::path(store.Path()).parent_path() / "analytics.jsonl").string();
}

// The first scene holds the Launch object (and the camera); the engine loads it at start.
void LoadFirstScene() { SceneLoader::Load("Main"); }
}  // namespace

void SetClickLocator(ClickLocator locator) { Locator() = std::move(locator); }

GameSession::~GameSession() {
  if (m_booted && !m_finished) {
    Prefs::CloseCurrent();
    ResetEverything();
  }
}

std::optional<int> GameSession::Boot(const Options& options) {
  m_options = options;
  if (options.quiet) SetLogStderrMinLevel(LogLevel::Warning);
  if (!options.resources.empty()) res::SetRoot(options.resources);

  if (!options.inputFile.empty()) {
    std::string why;
    const std::optional<std::string> text = ReadInputScriptFile(options.inputFile, why);
    if (!text) {
      std::fprintf(stderr, "lassoland: %s\n", why.c_str());
      return 2;
    }
    ScriptParse parsed = ParseInputScript(*text);
    if (!parsed.Ok()) {
      std::fprintf(stderr, "lassoland: input script %s line %s\n", options.inputFile.c_str(), parsed.error.c_str());
      return 2;
    }
    m_script = std::make_unique<InputScriptPlayer>(std::move(parsed.events));
  }
  if (options.bot) {
    m_bot = std::make_unique<bot::BotPlayer>(options.botSeed);
    if (!options.botLog.empty()) {
      m_botLog = std::make_unique<BotLog>();
      if (!m_botLog->Open(options.botLog, options.botLogEvery)) return 1;
    }
  }
  if (!options.record.empty()) {
    m_recorder = std::make_unique<InputRecorder>();
    if (!m_recorder->Open(options.record)) return 1;
  }

  OpenResult opened = Prefs::OpenCurrent(options.prefsPath);
  if (!opened.ok) {
    if (opened.lockedByOther) {
      std::fprintf(stderr, "error: %s\n", opened.message.c_str());
      return 3;
    }
    if (!opened.diskFull) {
      std::fprintf(stderr, "error: %s\n", opened.message.c_str());  // the message names the store
      return 1;
    }
    // No room even to read the store: the game plays without it (the player is told), and
    // the file, never read, is never written.
    LogError(opened.message + "; this game is played without saving");
    Prefs::UseUnsaved(opened.path, "the disk is full (the save file cannot be read)");
  }
  {
    // The command line's values land together: a game killed while it starts has all or none.
    PrefsBatch sets(Prefs::Current());
    for (const auto& [key, value] : options.sets) ApplySet(key, value);
  }
  // Stored (and just set) values outside their owner's range are played as they are: a line
  // each, so that a report of odd play names its cause.
  for (const std::string& warning : StoredValueWarnings(Prefs::Current().Dump())) LogWarning(warning);
  sdk::SetAnalyticsPath(AnalyticsFileFor(options, Prefs::Current()));

  Random::Main().Seed(options.seedGiven
                          ? options.seed
                          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  Clock::Main().Reset();
  Input::Main().SetScreenSize(m_presenter ? m_presenter->ScreenSize() : options.screen);
  Input::Insets insets;
  insets.top = static_cast<float>(options.safeArea.x);
  insets.bottom = static_cast<float>(options.safeArea.y);
  Input::Main().SetSafeInsets(insets);
  WireGame();
  InstallUiInput();
  LoadFirstScene();
  m_booted = true;
  return std::nullopt;
}

void GameSession::Step(float dt) {
  KillTestHookAtFrame(m_frame);
  if (m_script) {
    if (m_scriptFailed) return;
    // A recorded window game gives the time step of each frame.
    if (auto step = m_script->StepFor(m_frame)) dt = *step;
    bool pressed = false;
    glm::vec2 pos(0.f);
    if (!m_script->StateFor(m_frame, Locator(), pressed, pos)) {
      m_scriptFailed = true;
      LogError(Format("input script {0} line {1}", m_options.inputFile, m_script->Error()));
      return;
    }
    Input::Main().Feed(pressed, pos);
  }
  if (m_presenter) Input::Main().SetScreenSize(m_presenter->ScreenSize());
  if (m_bot) {
    // The bot looks at the screen as the last frame left it and moves the pointer.
    bool pressed = false;
    glm::vec2 pos(0.f);
    m_bot->Think(dt, pressed, pos);
    Input::Main().Feed(pressed, pos);
  }
  Input::Main().BeginFrame();
  if (m_recorder) {
    m_recorder->Frame(m_frame, dt, Input::Main().Pointer());
    if (m_recorder->Failed()) m_recordFailed = true;
  }
  RunFrame(dt);
  Prefs::Current().Tend();  // retries values a failed write left waiting
  ++m_frame;
  if (m_botLog) m_botLog->AfterFrame(*m_bot);
}

void GameSession::Finish() {
  if (m_finished) return;
  m_finished = true;
  if (m_recorder && !m_recorder->Close(Random::Main().SeedValue(), Input::Main().ScreenSize(), m_frame))
    m_recordFailed = true;
  if (m_botLog) m_botLog->Close(*m_bot);
  if (m_options.dumpTree) std::fputs(DumpTree().c_str(), stdout);
  if (m_options.dumpPrefs) std::fputs(DumpPrefs().c_str(), stdout);
  std::fflush(stdout);
  PrefsStore& store = Prefs::Current();
  store.Close();  // the last try at waiting values, the final checkpoint
  const PrefsWriteStatus saved = store.WriteStatus();
  if (saved.failedCommits > 0) {
    m_saveFailed = true;
    LogError(Format(
        "writing to the preference store {0} failed {1} during this run; {2}", store.Path(),
        saved.failedCommits == 1 ? std::string("once") : Format("{0} times", static_cast<int64_t>(saved.failedCommits)),
        saved.lostAtClose > 0 ? Format("{0} values could not be saved", static_cast<int64_t>(saved.lostAtClose))
                              : std::string("every value was written in the end")));
  }
  Prefs::CloseCurrent();
  if (sdk::AnalyticsFileFailed()) {
    m_analyticsFailed = true;
    LogError(
        Format("the analytics file {0} could not be written; this run's events are not in it", sdk::AnalyticsPath()));
  }
  // Tear the game down while every module is alive, not in the order of static destructors.
  ResetEverything();
}

std::string DumpTree() {
  std::string out;
  Scene::Main().ForEachObject([&](GameObject& g) {
    std::string state;
    for (const auto& c : g.Components()) {
      if (c->IsDestroyed()) continue;
      std::string s = c->DumpState();
      if (s.empty()) continue;
      if (!state.empty()) state += ' ';
      state += s;
    }
    out += g.Path();
    out += '\t';
    out += g.ActiveInHierarchy() ? "active" : "inactive";
    out += '\t';
    out += state;
    out += '\n';
  });
  return out;
}

std::string DumpPrefs() { return FormatPrefsDump(Prefs::Current().Dump()); }

std::string FrameStatsLine(const char* name, std::vector<double> ms) {
  if (ms.empty()) return std::string(name) + ": no frames\n";
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
  };
  return Format("{0}: median {1} ms, p99 {2} ms, max {3} ms over {4} frames\n", name, ToTextFixed(at(0.5), 3),
                ToTextFixed(at(0.99), 3), ToTextFixed(ms.back(), 3), static_cast<int64_t>(ms.size()));
}

namespace {
// Taken while the binary loads (static initialisation), before main: what "first frame after
// start" counts from.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
}  // namespace

namespace {
// The whole run as a frame loop body: boot, a pass per frame, the end-of-run work.
class SessionLoop : public FrameLoopBody {
 public:
  using SteadyClock = std::chrono::steady_clock;
  SessionLoop(const Options& options, Presenter* presenter) : m_options(options), m_presenter(presenter) {
    m_session.SetPresenter(presenter);
  }
  std::optional<int> Boot() {
    if (auto status = m_session.Boot(m_options)) return status;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    m_last = SteadyClock::now();
    return std::nullopt;
  }

  bool Tick() override {
    if (g_stop || m_session.ScriptFailed() || m_session.RecordFailed() ||
        (m_options.frames >= 0 && m_session.Frame() >= m_options.frames))
      return false;
    if (m_presenter) {
      if (!m_presenter->PumpEvents()) return false;
      if (m_presenter->Minimized()) {
        Pause();
        m_presenter->WaitEvents();
        m_last = SteadyClock::now();  // the time away does not count as one long frame
        return true;
      }
      m_presenter->SetAudioPaused(false);
      // Back from minimized, or focused again: a return from pause for the SDKs.
      sdk::NotifyApplicationPause(m_presenter->Unfocused());
      auto now = SteadyClock::now();
      float real = std::chrono::duration<float>(now - m_last).count();
      m_last = now;
      float dt = m_options.dtGiven ? m_options.dt : std::min(real, 0.1f);
      auto t0 = SteadyClock::now();
      m_session.Step(dt);
      auto t1 = SteadyClock::now();
      m_presenter->Present();
      NoteFirstFrame();
      if (m_options.stats) {
        m_updateMs.Add(std::chrono::duration<double, std::milli>(t1 - t0).count());
        m_presentMs.Add(Since(t1));
        m_frameMs.Add(Since(t0));
        m_presenter->RecordStats();
      }
    } else {
      auto t0 = SteadyClock::now();
      m_session.Step(m_options.dt);
      NoteFirstFrame();
      if (m_options.stats) m_updateMs.Add(Since(t0));
    }
    return true;
  }

  void PageHidden(bool hidden) override {
    if (hidden) {
      Pause();
      return;
    }
    m_last = SteadyClock::now();  // the next frame returns from the pause, as after minimized
  }

  int End() override {
    int status = m_session.ScriptFailed() ? 2 : 0;
    if (!m_options.screenshot.empty()) {
      if (!m_presenter) {
        LogError("--screenshot needs a window; the headless run has none");
        status = std::max(status, 1);
      } else if (!m_presenter->Screenshot(m_options.screenshot)) {
        LogError("Failed to write the screenshot " + m_options.screenshot);
        status = std::max(status, 1);
      }
    }
    if (m_options.stats) {
      std::string report = m_updateMs.Line("update");
      if (m_firstFrameMs >= 0.0) {
        report += Format("first frame: {0} ms after start{1}\n", ToTextFixed(m_firstFrameMs, 1),
                         m_presenter ? " (on screen)" : "");
      }
      if (m_presenter) {
        report += m_presentMs.Line("present");
        report += m_frameMs.Line("frame");
        report += m_presenter->StatsReport();
      }
      std::fputs(report.c_str(), stdout);
    }
    m_session.Finish();
    if (m_session.RecordFailed() || m_session.AnalyticsFailed()) status = std::max(status, kExitFileFailed);
    if (m_session.SaveFailed()) status = std::max(status, kExitSaveFailed);
    return status;
  }

 private:
  // Minimized (or the page hidden): the SDKs hear of a pause and the sound stops.
  void Pause() {
    sdk::NotifyApplicationPause(true);
    m_presenter->SetAudioPaused(true);
  }
  // From the start of the process to the end of frame 0 (on screen in a window).
  void NoteFirstFrame() {
    if (m_firstFrameMs < 0.0)
      m_firstFrameMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - g_processStart).count();
  }
  static double Since(SteadyClock::time_point t) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
  }

  Options m_options;
  Presenter* m_presenter;
  GameSession m_session;
  SteadyClock::time_point m_last;
  FrameTimes m_updateMs, m_presentMs, m_frameMs;  // fixed memory however long the run
  double m_firstFrameMs{-1.0};
};
}  // namespace

int Run(const Options& options, Presenter* presenter) {
  auto loop = std::make_unique<SessionLoop>(options, presenter);
  if (auto status = loop->Boot()) return *status;
  return RunFrameLoop(std::move(loop), presenter != nullptr);
}

}  // namespace ll::app
