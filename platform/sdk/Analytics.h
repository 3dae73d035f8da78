// The analytics service SDK as the game sees it: ad, progression and design events, and the
// local service behind it, which appends each event as one JSON line (with the wall-clock
// time, the game time and the user id) to a file, by default analytics.jsonl beside the
// preference store (the app sets the path; empty: events are accepted and not written).
//
// - The service is started with Initialize and becomes ready readyDelay seconds of game time
//   later; its component (AnalyticsServiceComponent, on a scene object) calls the ready
//   callback on the main thread. Events sent before that are refused (false, one log line), so
//   the caller queues them.
// - Each line reaches the file with one write() when the event is sent: it survives the end of
//   the process; no flush step.
// - The file is opened without following a symbolic link and must be a regular file; otherwise
//   (or when it cannot be opened or written) there is one error line, the game goes on without
//   writing events, and AnalyticsFileFailed() says so at the end of the run. A torn last line left by a killed process
//   is ended with a newline when the file is opened again, and the reader skips it.
// Index: AdAction, AdType, ProgressionStatus, AnalyticsService, AnalyticsServiceComponent,
// Analytics / SetAnalytics, SetAnalyticsPath, AnalyticsFileFailed, AnalyticsRecord,
// ReadAnalyticsFile.
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace ll::sdk {

enum class AdAction : int32_t { Undefined = 0, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType : int32_t { RewardedVideo = 0, Interstitial, Banner };
enum class ProgressionStatus : int32_t { Start = 0, Complete, Fail };
const char* AdActionName(AdAction a);
const char* AdTypeName(AdType t);
const char* ProgressionStatusName(ProgressionStatus s);

// When an event happened: wall-clock milliseconds since 1970 (UTC) and game time.
struct EventStamp {
  int64_t unixMillis{0};
  double gameTime{0.0};
  static EventStamp Now();
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // The next event sent happened at `at` (a caller that held it in a queue says when); without
  // it an event is stamped when it is sent.
  virtual void StampNextEvent(const EventStamp& /*at*/) {}
  virtual std::string Name() const = 0;
  // Starts the service for `userId`; `onReady` runs on the main thread once it is ready.
  virtual void Initialize(const std::string& gameKey, const std::string& secretKey, const std::string& userId,
                          std::function<void()> onReady) = 0;
  virtual bool IsReady() const = 0;
  // Each sends one event; false (logged) while the service is not ready.
  virtual bool AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) = 0;
  virtual bool ProgressionEvent(ProgressionStatus status, const std::string& name, std::optional<int32_t> score) = 0;
  virtual bool DesignEvent(const std::string& name, std::optional<float> value) = 0;
  // Called once per frame by the service's component (the ready delay runs on game time).
  virtual void Tick() = 0;
};

// The local service (the default of Analytics()).
class LocalAnalyticsService : public AnalyticsService {
 public:
  explicit LocalAnalyticsService(std::string path, float readyDelay = 0.5f);
  ~LocalAnalyticsService() override;
  LocalAnalyticsService(const LocalAnalyticsService&) = delete;
  LocalAnalyticsService& operator=(const LocalAnalyticsService&) = delete;

  std::string Name() const override { return "LocalAnalytics"; }
  void Initialize(const std::string& gameKey, const std::string& secretKey, const std::string& userId,
                  std::function<void()> onReady) override;
  bool IsReady() const override { return m_ready; }
  bool AdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
  bool ProgressionEvent(ProgressionStatus status, const std::string& name, std::optional<int32_t> score) override;
  bool DesignEvent(const std::string& name, std::optional<float> value) override;
  void Tick() override;
  void StampNextEvent(const EventStamp& at) override { m_nextStamp = at; }

  const std::string& Path() const { return m_path; }
  int64_t LinesWritten() const { return m_lines; }
  // True when a file was asked for and could not be opened (a symbolic link, not a regular
  // file, no permission) or a line could not be written; each case logged its line.
  bool FileFailed() const { return m_openFailed || m_writeFailed; }

 private:
  bool Write(const char* what, const std::string& fields);
  std::string m_path;
  float m_readyDelay;
  int m_fd{-1};
  bool m_started{false};
  bool m_ready{false};
  bool m_writeFailed{false};
  bool m_openFailed{false};
  double m_readyAt{0.0};
  std::string m_userId;
  std::function<void()> m_onReady;
  int64_t m_lines{0};
  std::string m_line;  // reused buffer
  std::optional<EventStamp> m_nextStamp;
};

// The service's scene component: ticks the process service once per frame.
class AnalyticsServiceComponent : public Component {
 public:
  LL_COMPONENT(AnalyticsServiceComponent)
  void Update() override;
};

// The process service: a LocalAnalyticsService on AnalyticsPath() unless one was set.
AnalyticsService& Analytics();
void SetAnalytics(std::unique_ptr<AnalyticsService> service);
// The file of the local service; set by the app before the service is first used.
void SetAnalyticsPath(std::string path);
// True when the process's local service was asked for a file and could not open or write it.
bool AnalyticsFileFailed();
const std::string& AnalyticsPath();

// One line of an analytics file.
struct AnalyticsRecord {
  std::string time;  // UTC, ISO 8601
  double gameTime{0.0};
  std::string user;
  std::string type;                                // "ad", "progression", "design"
  std::string action, adType, network, placement;  // ad events
  std::string status, name;                        // progression ("name" also for design)
  std::optional<int32_t> score;
  std::optional<float> value;
};
struct AnalyticsFile {
  std::vector<AnalyticsRecord> records;
  int skippedLines{0};  // damaged lines left out (a torn last line among them)
  bool opened{false};
};
// Reads every whole line; damaged ones are skipped and counted (a warning for each one that is
// not the last line: only a killed writer leaves a torn line, and only at the end).
AnalyticsFile ReadAnalyticsFile(const std::string& path);

}  // namespace ll::sdk
