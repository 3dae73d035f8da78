/*
 * Turns game events into JSON lines appended to a file, and reads such a file back into records.
 * Each event method builds a string of extra fields and hands it to Write(), which adds the common
 * ones and makes a single write call. Initialize() must come first and Tick() must then run until
 * the ready time has passed, since Write() refuses events before that. A file that cannot be used
 * leaves m_fd at -1, and the service still becomes ready and accepts events. The process-wide
 * service and its path live in two separate slots, so dropping the service keeps the path.
 */
#include "platform/sdk/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace ll::sdk {

// The table follows the order of the enum's values, so both must change together: FailedShow is 3
// and gives "failed_show". The cast to size_t turns a negative value into a huge index, which
// falls back to "undefined" like one past the end.
const char* AdActionName(AdAction a) {
  static const char* names[] = {"undefined", "clicked", "show", "failed_show", "reward_received", "request", "loaded"};
  auto i = static_cast<size_t>(a);
  return i < std::size(names) ? names[i] : "undefined";
}
const char* AdTypeName(AdType t) {
  static const char* names[] = {"rewarded_video", "interstitial", "banner"};
  auto i = static_cast<size_t>(t);
  return i < std::size(names) ? names[i] : "undefined";
}
const char* ProgressionStatusName(ProgressionStatus s) {
  static const char* names[] = {"start", "complete", "fail"};
  auto i = static_cast<size_t>(s);
  return i < std::size(names) ? names[i] : "undefined";
}

namespace {
// Appends `s` as a JSON string (quotes, backslashes and control characters escaped).
void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and pass the test for
    // control characters below; as unsigned it is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
}

// The leading comma means the object must already hold a field. `key` is copied without escaping,
// so it has to be plain text.
void AppendField(std::string& out, const char* key, std::string_view value) {
  out += ",\"";
  out += key;
  out += "\":";
  AppendJsonString(out, value);
}

// Writes UTC with milliseconds: 1500 gives 1970-01-01T00:00:01.500Z.
void AppendUtc(std::string& out, int64_t unixMillis) {
  const std::time_t secs = static_cast<std::time_t>(unixMillis / 1000);
  const auto ms = unixMillis % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  out += buf;
}
}  // namespace

EventStamp EventStamp::Now() {
  using namespace std::chrono;
  EventStamp s;
  s.unixMillis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  s.gameTime = Clock::Main().Time();
  return s;
}

LocalAnalyticsService::LocalAnalyticsService(std::string path, float readyDelay)
    : m_path(std::move(path)), m_readyDelay(readyDelay) {}

LocalAnalyticsService::~LocalAnalyticsService() {
  if (m_fd >= 0) ::close(m_fd);
}

void LocalAnalyticsService::Initialize(const std::string& /*gameKey*/, const std::string& /*secretKey*/,
                                       const std::string& userId, std::function<void()> onReady) {
  // A second call is ignored whole, its callback included.
  if (m_started) return;
  m_started = true;
  m_userId = userId;
  m_onReady = std::move(onReady);
  m_readyAt = Clock::Main().Time() + m_readyDelay;
  if (m_path.empty()) return;
  // No symbolic link is followed (a link would send the events out of the folder), and the
  // open does not wait on a pipe: what is found must be a regular file.
  m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (m_fd < 0) {
    m_openFailed = true;
    LogError("Analytics: cannot open " + m_path + ": " +
             (errno == ELOOP ? std::string("it is a symbolic link, which is not followed") : std::strerror(errno)) +
             "; events are not written");
    return;
  }
  struct stat st {};
  // The check is made on the open descriptor rather than the path, so it describes the very file
  // that will be written.
  if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    m_openFailed = true;
    LogError("Analytics: " + m_path + " is not a regular file; events are not written");
    return;
  }
  ::fcntl(m_fd, F_SETFL, O_APPEND);  // a regular file: writes block as usual
  // A process killed in the middle of a line leaves it without its newline: end it, so that the
  // next line starts whole (the reader skips the torn one).
  if (st.st_size > 0) {
    char last = '\n';
    // If the byte cannot be read, the file counts as properly ended and nothing is added.
    if (::pread(m_fd, &last, 1, st.st_size - 1) != 1) last = '\n';
    if (last != '\n') {
      LogWarning("Analytics: " + m_path + " ended in a torn line; it is closed off and skipped on reading");
      if (::write(m_fd, "\n", 1) != 1) m_writeFailed = true;
    }
  }
}

void LocalAnalyticsService::Tick() {
  if (!m_started || m_ready || Clock::Main().Time() < m_readyAt) return;
  // Set before the callback runs, so that events sent from inside it are accepted.
  m_ready = true;
  if (m_onReady) {
    // The callback is moved to a local first: it runs once, and what it captured is released when
    // this call ends.
    auto cb = std::move(m_onReady);
    m_onReady = nullptr;
    cb();
  }
}

bool LocalAnalyticsService::Write(const char* what, const std::string& fields) {
  const EventStamp at = m_nextStamp ? *m_nextStamp : EventStamp::Now();
  // The stamp is used up even when the event is refused below; otherwise it would pass to the
  // next, unrelated event.
  m_nextStamp.reset();
  if (!m_ready) {
    LogWarning(std::string("Analytics: the service is not ready; the ") + what + " event is dropped");
    return false;
  }
  // Counted ahead of the file check, so accepted events add to it even when there is no file.
  ++m_lines;
  if (m_fd < 0) return true;
  std::string& line = m_line;
  line.clear();
  line += "{\"time\":\"";
  AppendUtc(line, at.unixMillis);
  line += "\",\"gameTime\":";
  line += ToTextFixed(at.gameTime, 3);
  AppendField(line, "user", m_userId);
  AppendField(line, "type", what);
  line += fields;
  line += "}\n";
  // One write of the whole line: it is the kernel's once the call returns, whatever happens to
  // this process next.
  const ssize_t n = ::write(m_fd, line.data(), line.size());
  // The flag keeps a lasting failure, such as a full disk, from logging a line for every event.
  // The event still counts as accepted.
  if (n != static_cast<ssize_t>(line.size()) && !m_writeFailed) {
    m_writeFailed = true;
    LogError("Analytics: writing " + m_path + " failed: " + (n < 0 ? std::strerror(errno) : "short write"));
  }
  return true;
}

bool LocalAnalyticsService::AdEvent(AdAction action, AdType type, const std::string& network,
                                    const std::string& placement) {
  std::string f;
  AppendField(f, "action", AdActionName(action));
  AppendField(f, "adType", AdTypeName(type));
  AppendField(f, "network", network);
  AppendField(f, "placement", placement);
  return Write("ad", f);
}

bool LocalAnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& name,
                                             std::optional<int32_t> score) {
  std::string f;
  AppendField(f, "status", ProgressionStatusName(status));
  AppendField(f, "name", name);
  // Written as a bare number because the reader takes a score only from a JSON integer; without a
  // score the key is left out.
  if (score) f += ",\"score\":" + ToText(*score);
  return Write("progression", f);
}

bool LocalAnalyticsService::DesignEvent(const std::string& name, std::optional<float> value) {
  std::string f;
  AppendField(f, "name", name);
  // JSON has no NaN or infinity, and such a value would make the whole line unreadable; the event
  // goes out without it.
  if (value && std::isfinite(*value)) f += ",\"value\":" + ToText(*value);
  return Write("design", f);
}

void AnalyticsServiceComponent::Update() { Analytics().Tick(); }

namespace {
std::unique_ptr<AnalyticsService>& Slot() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}
std::string& PathSlot() {
  static std::string path;
  return path;
}
}  // namespace

// Creates the local service on first use, or again after the slot was emptied. The reset callback
// is registered once; it destroys the service, which closes its file.
AnalyticsService& Analytics() {
  static bool resetHooked = false;
  if (!resetHooked) {
    resetHooked = true;
    RegisterReset([] { Slot().reset(); });
  }
  if (!Slot()) Slot() = std::make_unique<LocalAnalyticsService>(PathSlot());
  return *Slot();
}

void SetAnalytics(std::unique_ptr<AnalyticsService> service) {
  // Called for its side effect: the reset callback gets registered even if the service is set
  // before anything else uses it. Setting nullptr makes the next Analytics() build a local
  // service.
  Analytics();
  Slot() = std::move(service);
}

// A local service copies the path when it is built, so an existing one keeps its old file.
void SetAnalyticsPath(std::string path) { PathSlot() = std::move(path); }

bool AnalyticsFileFailed() {
  // Looks at the slot directly, so asking does not create a service; an empty slot or another kind
  // of service gives false.
  const auto* local = dynamic_cast<const LocalAnalyticsService*>(Slot().get());
  return local && local->FileFailed();
}
const std::string& AnalyticsPath() { return PathSlot(); }

AnalyticsFile ReadAnalyticsFile(const std::string& path) {
  AnalyticsFile out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  out.opened = true;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // True for the final line with or without its newline: in "a\nb\n" the second newline is at 3,
    // and 3 + 1 reaches the size 4.
    const bool last = end == std::string::npos || end + 1 >= text.size();
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (line.empty()) continue;
    // With exceptions turned off, bad text gives a discarded value instead of throwing, so one
    // damaged line does not end the reading.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      ++out.skippedLines;
      if (!last) LogWarning(path + ":" + ToText(lineNo) + ": a damaged analytics line is skipped");
      continue;
    }
    AnalyticsRecord r;
    auto str = [&](const char* key, std::string& dst) {
      // A missing key or a value of another type leaves the field empty, and the record is still
      // kept.
      if (auto it = j.find(key); it != j.end() && it->is_string()) dst = it->get<std::string>();
    };
    str("time", r.time);
    str("user", r.user);
    str("type", r.type);
    str("action", r.action);
    str("adType", r.adType);
    str("network", r.network);
    str("placement", r.placement);
    str("status", r.status);
    str("name", r.name);
    if (auto it = j.find("gameTime"); it != j.end() && it->is_number()) r.gameTime = it->get<double>();
    if (auto it = j.find("score"); it != j.end() && it->is_number_integer()) r.score = it->get<int32_t>();
    if (auto it = j.find("value"); it != j.end() && it->is_number()) r.value = it->get<float>();
    out.records.push_back(std::move(r));
  }
  return out;
}

}  // namespace ll::sdk
