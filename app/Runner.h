// The game runner: boots the game from the command line options, runs the frame loop
// headless or in a window, and writes the end-of-run dumps. Scenario tests use GameSession
// to run the real game in process. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BotLog.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "bot/BotPlayer.h"

namespace ll::app {

// What a window gives the frame loop (the headless run has none).
class Presenter {
 public:
  virtual ~Presenter() = default;
  // Reads window events and feeds the pointer; false when the window asks to quit.
  virtual bool PumpEvents() = 0;
  // True while minimized: the loop waits and the sound pauses.
  virtual bool Minimized() const = 0;
  // True while another window has the focus (the game runs on; the SDKs count it a pause).
  virtual bool Unfocused() const { return false; }
  // Blocks until something happens (used while minimized).
  virtual void WaitEvents() = 0;
  // Draws the scene and the UI and swaps.
  virtual void Present() = 0;
  virtual bool Screenshot(const std::string& path) = 0;
  // The drawable size in pixels (the screen the UI lays out on).
  virtual glm::ivec2 ScreenSize() const = 0;
  // Sound pauses while minimized.
  virtual void SetAudioPaused(bool paused) = 0;
  // --stats: where the last Present's time went ("scene 3.1 ui 0.8 swap 0.4", milliseconds),
  // recorded once per frame; empty when the presenter has no split.
  virtual void RecordStats() {}
  virtual std::string StatsReport() const { return {}; }
};

// Median, 99th percentile and maximum of a list of milliseconds, as one line.
std::string FrameStatsLine(const char* name, std::vector<double> ms);

class GameSession {
 public:
  GameSession() = default;
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Opens the store, applies --set, loads the first scene. Returns an exit status when the
  // run cannot go on (a second process on the store: 3; a malformed input script: 2).
  std::optional<int> Boot(const Options& options);
  // One frame: input (script or window), then the frame's fixed steps. A script event that
  // cannot be played (a click on nothing) logs its line and the frame does not run.
  void Step(float dt);
  // True once a script event could not be played: the run ends with status 2.
  bool ScriptFailed() const { return m_scriptFailed; }
  int64_t Frame() const { return m_frame; }
  // End-of-run dumps on stdout (--dump-prefs, --dump-tree) and the store's final checkpoint.
  void Finish();
  // After Finish: true when any write to the store failed during the run (even if a retry
  // wrote it later), with an error line saying so.
  bool SaveFailed() const { return m_saveFailed; }
  // True once the --record file could not be written (at a frame or at Finish): the run ends
  // with status 1, since the recording would not replay the game.
  bool RecordFailed() const { return m_recordFailed; }
  // After Finish: true when the analytics file was asked for and could not be opened or
  // written (a line said why); the run ends with status 1.
  bool AnalyticsFailed() const { return m_analyticsFailed; }

  void SetPresenter(Presenter* p) { m_presenter = p; }
  // The bot of a --bot run, or nullptr.
  const bot::BotPlayer* Bot() const { return m_bot.get(); }

 private:
  Options m_options;
  std::unique_ptr<InputScriptPlayer> m_script;
  std::unique_ptr<bot::BotPlayer> m_bot;
  std::unique_ptr<InputRecorder> m_recorder;
  std::unique_ptr<BotLog> m_botLog;
  Presenter* m_presenter{nullptr};
  int64_t m_frame{0};
  bool m_booted{false};
  bool m_finished{false};
  bool m_saveFailed{false};
  bool m_scriptFailed{false};
  bool m_recordFailed{false};
  bool m_analyticsFailed{false};
};

// Finds the centre in pixels of the UI object at a scene path for the script's `click`, or
// says why it cannot be clicked (the UI toolkit provides it).
using ClickLocator = InputScriptPlayer::Locator;
void SetClickLocator(ClickLocator locator);

// The exit status of a run that could not write a file it was asked for (the screenshot, the
// recording, the analytics file).
inline constexpr int kExitFileFailed = 1;
// The exit status of a run in which a write to the store failed.
inline constexpr int kExitSaveFailed = 4;

// The whole run; returns the process exit status (0; 1 a file asked for could not be written:
// the screenshot, the recording, the analytics file; 2 a bad command line or input script,
// also one that is not a regular file or is too large; 3 the store in use by another game; 4 a
// write to the store failed).
int Run(const Options& options, Presenter* presenter);

// PATH<TAB>active|inactive<TAB>STATE for every scene object, depth first.
std::string DumpTree();
// KEY<TAB>KIND<TAB>VALUE for every stored key, sorted by key.
std::string DumpPrefs();

}  // namespace ll::app
