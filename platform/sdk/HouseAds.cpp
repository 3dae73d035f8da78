/*
 * Simulates an ad service in game time: a request draws its outcome on the main thread and queues
 * its callback at once, stamped with the time it falls due. Core, shared by the network and its
 * units, holds the queue and the worker that runs listeners in order, and WaitDelivered lets the
 * main thread catch up with it. A unit shares its UnitState with the view on screen; the view's
 * Update counts a full-screen ad down and its Close frees the unit again. Such a unit needs a
 * filled Load, past its due time, before each Show.
 */
#include "platform/sdk/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Threads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace ll::sdk {

// The switch has no default case, so a compiler with switch warnings on can point out a kind added
// without a name; such a value falls through to "Unknown".
const char* AdCallbackKindName(AdCallbackKind kind) {
  switch (kind) {
    case AdCallbackKind::InitComplete:
      return "InitComplete";
    case AdCallbackKind::Loaded:
      return "Loaded";
    case AdCallbackKind::FailedToLoad:
      return "FailedToLoad";
    case AdCallbackKind::Opening:
      return "Opening";
    case AdCallbackKind::FailedToShow:
      return "FailedToShow";
    case AdCallbackKind::Closed:
      return "Closed";
    case AdCallbackKind::UserEarnedReward:
      return "UserEarnedReward";
    case AdCallbackKind::Clicked:
      return "Clicked";
  }
  return "Unknown";
}

// ---- settings ----

HouseAdSettings ParseHouseAdSettings(std::string_view name, std::string_view text) {
  // Starts from the built-in values, and each field is overwritten one by one, so a bad field
  // costs just that field and not the whole file.
  HouseAdSettings s;
  // Read under the bounds of a template (nesting, numbers), with the line of any problem.
  std::optional<nlohmann::json> parsed = ParseBoundedJson(name, text);
  if (!parsed || !parsed->is_object()) {
    LogError(std::string(name) + ": not a JSON object; the house ads keep their built-in settings");
    return s;
  }
  const nlohmann::json& j = *parsed;
  auto num = [&](const char* key, float& out, float lo, float hi) {
    // The key is looked up before the read because operator[] on a const JSON object must not be
    // given a missing key. An absent field is normal and logs nothing.
    if (!j.contains(key)) return;
    const auto& v = j[key];
    // The type is tested first, as get<double> on a string or other non-number would throw. A
    // value out of range is refused rather than clamped: a fillRate of 1.5 logs a warning and
    // leaves 1.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
      LogWarning(std::string(name) + ": " + key + " must be a number from " + ToText(lo) + " to " + ToText(hi) +
                 "; kept " + ToText(out));
      return;
    }
    out = v.get<float>();
  };
  num("latencyMin", s.latencyMin, 0.f, 600.f);
  num("latencyMax", s.latencyMax, 0.f, 600.f);
  num("fillRate", s.fillRate, 0.f, 1.f);
  num("rewardedLengthMin", s.rewardedLengthMin, 0.1f, 600.f);
  num("rewardedLengthMax", s.rewardedLengthMax, 0.1f, 600.f);
  num("interstitialLengthMin", s.interstitialLengthMin, 0.1f, 600.f);
  num("interstitialLengthMax", s.interstitialLengthMax, 0.1f, 600.f);
  num("closableAfter", s.closableAfter, 0.f, 600.f);
  num("endCardSeconds", s.endCardSeconds, 0.f, 600.f);
  num("initDelay", s.initDelay, 0.f, 600.f);
  num("bannerHeight", s.bannerHeight, 20.f, 400.f);
  // Unlike the numbers, a value of the wrong type is passed over here without a warning.
  if (j.contains("noFillMessage") && j["noFillMessage"].is_string())
    s.noFillMessage = j["noFillMessage"].get<std::string>();
  // A range given upside down is read as the other way round.
  if (s.latencyMax < s.latencyMin) std::swap(s.latencyMin, s.latencyMax);
  // One bound in the file is enough to turn a range round: a rewardedLengthMin of 12 against the
  // built-in maximum of 9 gives 9 to 12.
  if (s.rewardedLengthMax < s.rewardedLengthMin) std::swap(s.rewardedLengthMin, s.rewardedLengthMax);
  if (s.interstitialLengthMax < s.interstitialLengthMin) std::swap(s.interstitialLengthMin, s.interstitialLengthMax);
  return s;
}

HouseAdSettings LoadHouseAdSettings() {
  auto text = res::ReadText("HouseAds/Settings", {".json"});
  if (!text) {
    LogWarning("HouseAds/Settings is missing; the house ads keep their built-in settings");
    return {};
  }
  return ParseHouseAdSettings("HouseAds/Settings", *text);
}

// ---- the worker ----

namespace {
// The listener's slot, shared by a unit and its queued jobs, so it outlives the unit while a job
// still points at it. The mutex is held while fn runs, so replacing or clearing fn waits for a
// running call to return.
struct ListenerBox {
  std::mutex m;
  AdListener fn;
};
// A job holds the box and its own copy of the callback but not the Core, so queued work does not
// keep the Core alive.
struct Job {
  std::shared_ptr<ListenerBox> box;
  AdCallback cb;
};
}  // namespace

// State behind the network, owned jointly by the HouseAdNetwork and each unit made from it. It
// goes, and its worker is joined, when the last of them lets go.
struct HouseAdNetwork::Core {
  HouseAdSettings settings;
  std::mt19937_64 rng;

  // Guards jobs, stop and delivered, which both threads use. The settings, rng, nextSerial and
  // pending are left to the main thread and are used without this lock.
  std::mutex m;
  std::condition_variable jobCv;
  std::condition_variable doneCv;
  std::deque<Job> jobs;
  bool stop{false};
  uint64_t delivered{0};  // the last serial whose listener has returned (FIFO, so all before it too)
  std::thread worker;

  // Main thread only.
  uint64_t nextSerial{1};
  std::deque<std::pair<uint64_t, double>> pending;  // (serial, due) not yet seen delivered

  // Without threads the jobs wait in the queue until WaitDelivered runs them on the main thread.
  Core(HouseAdSettings s, uint64_t seed) : settings(std::move(s)), rng(seed) {
    // Started in the constructor's body, when all members exist, since Run uses the mutex, the
    // queue and the condition variables straight away.
    if constexpr (kHaveThreads) worker = std::thread([this] { Run(); });
  }
  // stop is set under the lock so that the worker cannot miss it between testing its condition and
  // going to sleep. A listener already running is waited for; jobs still in the queue are dropped
  // undelivered.
  ~Core() {
    {
      std::lock_guard<std::mutex> lock(m);
      stop = true;
    }
    jobCv.notify_all();
    if (worker.joinable()) worker.join();
  }

  // Gives the callback its serial and enters it in both pending and jobs, in the same order. That
  // shared order is what lets a single number, delivered, stand for everything handled so far.
  // Serials start at 1, so 0 means nothing delivered or nothing to wait for.
  void Schedule(const std::shared_ptr<ListenerBox>& box, AdCallback cb) {
    cb.serial = nextSerial++;
    pending.emplace_back(cb.serial, cb.due);
    {
      std::lock_guard<std::mutex> lock(m);
      jobs.push_back(Job{box, std::move(cb)});
    }
    jobCv.notify_one();
  }

  // Calls the listener of the first job (with `lock` released meanwhile).
  void DeliverFirst(std::unique_lock<std::mutex>& lock) {
    // The job is moved out and popped before the lock is released, so the main thread can go on
    // scheduling while the listener runs.
    Job job = std::move(jobs.front());
    jobs.pop_front();
    lock.unlock();
    {
      std::lock_guard<std::mutex> boxLock(job.box->m);
      // A box whose listener is empty is passed over, but its serial still counts as delivered
      // below; otherwise WaitDelivered would wait for it without end.
      if (job.box->fn) job.box->fn(job.cb);
    }
    lock.lock();
    // Set after the listener has returned, with the lock taken again, so a waiter that sees this
    // serial also sees what the listener did.
    delivered = job.cb.serial;
    doneCv.notify_all();
  }

  // The worker's loop. It does not look at a callback's due time: jobs are delivered as soon as
  // they come, and due matters to WaitDelivered and to whoever reads the callback. The lock is
  // held around the wait and on entry to DeliverFirst, which takes it again before returning.
  void Run() {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      jobCv.wait(lock, [&] { return stop || !jobs.empty(); });
      if (stop) return;
      DeliverFirst(lock);
    }
  }

  // Blocks until the listeners of all callbacks due by gameTime have returned. It waits for the
  // highest such serial, and with it for earlier ones not yet due: with pending (5, due 3.0) and
  // (6, due 1.2), a call at 2.0 needs serial 6, so 5 is delivered as well and both leave pending.
  // With nothing due, need stays 0 and the wait ends at once.
  void WaitDelivered(double gameTime) {
    uint64_t need = 0;
    for (const auto& [serial, due] : pending)
      if (due <= gameTime) need = std::max(need, serial);
    uint64_t done = 0;
    {
      std::unique_lock<std::mutex> lock(m);
      if constexpr (!kHaveThreads) {
        while (delivered < need && !jobs.empty()) DeliverFirst(lock);
      }
      // Without threads the loop above has already brought delivered up to need, so this does not
      // block.
      doneCv.wait(lock, [&] { return delivered >= need || stop; });
      done = delivered;
    }
    while (!pending.empty() && pending.front().first <= done) pending.pop_front();
  }

  // The distribution requires lo <= hi. The parser orders its ranges, but GetSettings lets a
  // caller change them afterwards, so an upside-down range is cut to the single value lo here.
  float Draw(float lo, float hi) { return std::uniform_real_distribution<float>(lo, std::max(lo, hi))(rng); }
};

namespace {
double Now() { return Clock::Main().Time(); }

// One ad unit: its load state and the view of the ad on screen.
struct UnitState {
  // Load state is worked out from the clock and not from the worker, so the answers on the main
  // thread do not depend on how fast callbacks are delivered. The core pointer keeps the queue
  // alive for as long as the unit or its view exists.
  std::shared_ptr<HouseAdNetwork::Core> core;
  std::shared_ptr<ListenerBox> box = std::make_shared<ListenerBox>();
  AdFormat format{AdFormat::Rewarded};
  std::string unitId;
  double loadDue{-1.0};  // due time of the last load's callback
  // The outcome is known from the moment of the request, but means nothing to the outside until
  // loadDue has passed.
  bool loadFilled{false};
  // Set for full-screen ads from Show to Close. A banner leaves it false and is tracked through
  // view instead.
  bool showing{false};
  Ref<GameObject> view;

  void Send(AdCallbackKind kind, double due, std::string message = {}) {
    AdCallback cb;
    cb.kind = kind;
    cb.format = format;
    cb.due = due;
    cb.message = std::move(message);
    core->Schedule(box, std::move(cb));
  }
  // A Load at 10.0 with a latency of 0.5 sets loadDue to 10.5: Loading holds before 10.5, and
  // Loaded from 10.5 on if the request was filled. The initial -1 makes both false.
  bool Loading() const { return loadDue >= 0.0 && Now() < loadDue; }
  bool Loaded() const { return loadFilled && !showing && loadDue >= 0.0 && Now() >= loadDue; }
};
}  // namespace

// What a view needs while it runs. Holding the UnitState by shared_ptr lets an ad on screen play
// on even after its HouseAdUnit has been destroyed.
struct HouseAdView::State {
  std::shared_ptr<UnitState> unit;
  double start{0.0};
  float length{0.f};
  bool ended{false};
  bool closed{false};
  double endAt{0.0};
  double shieldUntil{-1.0};  // a closed ad's empty pane goes at this time
  Ref<Text> countdown;
  Ref<Text> caption;
  Ref<GameObject> closeButton;
};

namespace {
const char* kRootName = "HouseAds";

// While a full-screen ad is up, its canvas hides the game: the renderer skips what is below.
void SetCovering(bool covering) {
  if (GameObject* root = Scene::Main().FindRoot(kRootName))
    if (auto* canvas = root->GetComponent<Canvas>()) canvas->coversScreen = covering;
}

// Finds the shared root by name or builds it on first use. The banner and the full-screen ads hang
// under this one canvas, and DontDestroyOnLoad keeps it when the game changes scenes.
GameObject* ViewRoot() {
  Scene& scene = Scene::Main();
  if (GameObject* root = scene.FindRoot(kRootName)) return root;
  GameObject* root = scene.CreateObject(kRootName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->layer = UILayer::System;
  canvas->sortOrder = 1000;  // above every window of the game
  root->DontDestroyOnLoad();
  return root;
}

Text* Label(GameObject* parent, const char* name, std::string text, int size, glm::vec4 color, TextAnchor align,
            glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta, glm::vec2 pos) {
  GameObject* go = Scene::Main().CreateObject(name, parent);
  RectTransform::AddTo(go, anchorMin, anchorMax, sizeDelta, pos);
  auto* t = go->AddComponent<Text>();
  t->SetText(std::move(text));
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->bold = true;
  // With rich text off, the string is shown as it stands and not read for markup.
  t->richText = false;
  return t;
}

Image* Picture(GameObject* go, const char* sprite, glm::vec4 color) {
  auto* img = go->AddComponent<Image>();
  img->sprite = LoadSprite(sprite);
  img->color = color;
  return img;
}

// Rounds up, so 2.1 seconds left reads "3" and "0" comes only when the time is up; a negative
// remainder from a late frame also reads "0".
std::string SecondsLeft(double s) { return ToText(static_cast<int64_t>(std::ceil(std::max(0.0, s)))); }
void LayOutFullScreen(GameObject& screen);
}  // namespace

// Runs a full-screen ad frame by frame: playing, then for a rewarded ad the end card, then closed.
// With a start at 100 and a length of 7, the first frame at or after 107 ends it; an interstitial
// closes there, while a rewarded ad pays and stays for endCardSeconds more. A banner has no
// timeline and returns at once.
void HouseAdView::Update() {
  if (!state || state->unit->format == AdFormat::Banner) return;
  State& s = *state;
  if (s.closed) {
    // Reached with a shield time set when the ad closed by itself; the remaining pane removes
    // itself once that time is over.
    if (s.shieldUntil >= 0.0 && Now() >= s.shieldUntil) Scene::Main().Destroy(&GetGameObject());
    return;
  }
  LayOutFullScreen(GetGameObject());  // the window may have changed its size or its safe area
  const double now = Now();
  const double elapsed = now - s.start;
  const HouseAdSettings& cfg = s.unit->core->settings;
  if (GameObject* close = s.closeButton.get(); close && !close->ActiveSelf() && elapsed >= cfg.closableAfter)
    close->SetActive(true);
  if (!s.ended) {
    if (Text* t = s.countdown.get()) t->SetText(SecondsLeft(s.length - elapsed));
    if (elapsed < s.length) return;
    s.ended = true;
    // Taken from this frame and not from start plus length, so the end card gets its full time
    // even after a long frame.
    s.endAt = now;
    if (s.unit->format != AdFormat::Rewarded) {
      Close(true);
      return;
    }
    // Setting ended above makes this happen once per ad. It is queued ahead of Closed, so the
    // listener hears of the reward first; an ad closed before its end sends Closed alone.
    s.unit->Send(AdCallbackKind::UserEarnedReward, now);
    if (Text* t = s.countdown.get()) t->SetText("0");
    if (Text* c = s.caption.get()) c->SetText("Reward earned!");
    // Shown here as well, since closableAfter may be longer than the ad itself.
    if (GameObject* close = s.closeButton.get()) close->SetActive(true);
    return;
  }
  if (now - s.endAt >= cfg.endCardSeconds) Close(true);
}

void HouseAdView::OnCloseClick() { Close(false); }

void HouseAdView::Close(bool byItself) {
  // Both the timer and the button lead here, so the closed flag lets the first one through and
  // keeps Closed from being sent twice.
  if (!state || state->closed) return;
  state->closed = true;
  // Cleared before Closed is queued, so a Load made in answer to Closed is not turned away as
  // still showing.
  state->unit->showing = false;
  state->unit->Send(AdCallbackKind::Closed, Now());
  if (state->unit->format != AdFormat::Banner) SetCovering(false);
  if (!byItself || state->unit->format == AdFormat::Banner) {
    Scene::Main().Destroy(&GetGameObject());
    return;
  }
  // The picture goes; its full-screen pane stays, clear, and takes presses a moment longer.
  GameObject& screen = GetGameObject();
  for (int i = 0; i < screen.ChildCount(); ++i) {
    GameObject* part = screen.GetChild(i);
    part->SetActive(false);
    Scene::Main().Destroy(part);
  }
  if (auto* pane = screen.GetComponent<Image>()) pane->color = glm::vec4(0.f);
  // An ad that ends by itself at 20.0 keeps its clear pane until the first Update at or after
  // 20.3.
  state->shieldUntil = Now() + kAfterCloseShield;
}

void HouseAdView::OnBannerClick() {
  if (state && !state->closed) state->unit->Send(AdCallbackKind::Clicked, Now());
}

std::string HouseAdView::DumpState() const {
  if (!state) return {};
  if (state->unit->format == AdFormat::Banner) return "ad=banner";
  if (state->closed) return "ad=closed";
  return std::string("ad=") + (state->unit->format == AdFormat::Rewarded ? "rewarded" : "interstitial") +
         (state->ended ? " ended" : "");
}

namespace {
// Places the parts of a full-screen ad for the screen as it is now: the top bar (the close
// button on the left, "Ad" and the countdown on the right) just below the safe top, the picture a square of at most 640
// units that leaves room for the bar, the title above it and the caption below it, so that
// nothing overlaps on a short screen (750 x 1000) and nothing sits under a notch.
void LayOutFullScreen(GameObject& screen) {
  const glm::vec2 size = ui::ScreenLayoutSize();
  const UiRect safe = ui::SafeLayoutRect();
  const float top = std::max(0.f, size.y - safe.max.y);
  const float bottom = std::max(0.f, safe.min.y);
  const float usable = size.y - top - bottom;
  const float side = std::clamp(usable - 500.f, 200.f, 640.f);
  // On a screen 1334 high without insets, usable is 1334, the picture 640 and its centre 30 above
  // the middle, so the title sits at 425 and the caption at -370. At a height of 1000 the picture
  // shrinks to 500, with the title at 355 and the caption at -300. A top inset of 80 on the 1334
  // screen moves the centre to -10.
  const float centre = bottom + usable * 0.5f - size.y * 0.5f + 30.f;  // from the screen's centre
  // Parts are found by the names OpenFullScreen gives them, so a rename must be made in both
  // places; a part not found is skipped. Each position counts from the part's own anchor: a top
  // corner for the bar, the screen's centre for the rest.
  auto place = [&](const char* name, glm::vec2 pos) {
    if (GameObject* g = screen.Find(name))
      if (auto* rt = g->GetComponent<RectTransform>()) rt->anchoredPosition = pos;
  };
  place("txtAd", {-200.f, -70.f - top});
  place("txtCountdown", {-70.f, -70.f - top});
  place("btnClose", {70.f, -70.f - top});
  place("imgPicture", {0.f, centre});
  place("txtTitle", {0.f, centre + side * 0.5f + 75.f});
  place("txtCaption", {0.f, centre - side * 0.5f - 80.f});
  if (GameObject* pic = screen.Find("imgPicture"))
    if (auto* rt = pic->GetComponent<RectTransform>()) rt->sizeDelta = {side, side};
}

// The full-screen view of one ad.
void OpenFullScreen(const std::shared_ptr<UnitState>& unit, float length) {
  GameObject* root = ViewRoot();
  GameObject* screen = Scene::Main().CreateObject("FullScreen", root);
  RectTransform::AddTo(screen, glm::vec2(0.f), glm::vec2(1.f), glm::vec2(0.f));
  // This image sits on the screen object itself and not on a child, because Close removes the
  // children and keeps this one as the clear pane.
  Picture(screen, "", glm::vec4(0.05f, 0.07f, 0.12f, 1.f));  // covers the game and takes every press

  GameObject* pic = Scene::Main().CreateObject("imgPicture", screen);
  RectTransform::AddTo(pic, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(640.f, 640.f), glm::vec2(0.f, 60.f));
  Image* picture = Picture(pic, "Atlas/Ads/house", glm::vec4(1.f));
  picture->raycastTarget = false;
  // If the sprite cannot be loaded, a plain orange square takes its place and the ad still runs.
  if (!picture->sprite) picture->color = glm::vec4(0.95f, 0.62f, 0.2f, 1.f);

  const bool rewarded = unit->format == AdFormat::Rewarded;
  auto view = screen->AddComponent<HouseAdView>();
  view->state = std::make_shared<HouseAdView::State>();
  HouseAdView::State& s = *view->state;
  s.unit = unit;
  s.start = Now();
  s.length = length;
  // The positions given to the labels are starting values; LayOutFullScreen, called below, sets
  // them for the actual screen.
  Label(screen, "txtTitle", "LASSOLAND", 64, glm::vec4(1.f, 0.85f, 0.2f, 1.f), TextAnchor::MiddleCenter,
        glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(460.f, 80.f), glm::vec2(0.f, 440.f));
  Label(screen, "txtAd", "Ad", 34, glm::vec4(1.f, 0.85f, 0.2f, 1.f), TextAnchor::MiddleRight, glm::vec2(1.f),
        glm::vec2(1.f), glm::vec2(120.f, 60.f), glm::vec2(-200.f, -70.f));
  s.countdown = Label(screen, "txtCountdown", SecondsLeft(length), 40, glm::vec4(1.f), TextAnchor::MiddleCenter,
                      glm::vec2(1.f), glm::vec2(1.f), glm::vec2(90.f, 60.f), glm::vec2(-70.f, -70.f));
  s.caption = Label(screen, "txtCaption", rewarded ? "Watch to the end for your reward" : "New areas to explore!", 34,
                    glm::vec4(1.f), TextAnchor::MiddleCenter, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(700.f, 80.f),
                    glm::vec2(0.f, -370.f));

  // The close button sits top-left, where the game's display has no button (its counters'
  // "+" and the settings are top-right): a tap meant for it that comes as the ad ends cannot
  // land on one of them.
  GameObject* close = Scene::Main().CreateObject("btnClose", screen);
  RectTransform::AddTo(close, glm::vec2(0.f, 1.f), glm::vec2(0.f, 1.f), glm::vec2(84.f, 84.f), glm::vec2(70.f, -70.f));
  Picture(close, "Atlas/Icons/close", glm::vec4(1.f));
  close->AddComponent<Button>()->onClick.AddListener(UiAction::Bind<&HouseAdView::OnCloseClick>(view));
  // Hidden until Update finds that closableAfter has passed or a rewarded ad has ended.
  close->SetActive(false);
  s.closeButton = close;
  LayOutFullScreen(*screen);
  SetCovering(true);
}

// Builds the strip, anchored across the bottom edge with its pivot there, so it grows upwards. The
// height is read here once; a later change of bannerHeight shows with the next banner opened.
void OpenBanner(const std::shared_ptr<UnitState>& unit) {
  GameObject* root = ViewRoot();
  GameObject* strip = Scene::Main().CreateObject("Banner", root);
  const float h = unit->core->settings.bannerHeight;
  RectTransform::AddTo(strip, glm::vec2(0.f), glm::vec2(1.f, 0.f), glm::vec2(0.f, h), glm::vec2(0.f),
                       glm::vec2(0.5f, 0.f));
  Picture(strip, "", glm::vec4(0.1f, 0.12f, 0.2f, 0.92f));
  auto view = strip->AddComponent<HouseAdView>();
  view->state = std::make_shared<HouseAdView::State>();
  view->state->unit = unit;
  view->state->start = Now();
  strip->AddComponent<Button>()->onClick.AddListener(UiAction::Bind<&HouseAdView::OnBannerClick>(view));
  Label(strip, "txtAd", "Ad", 26, glm::vec4(1.f, 0.85f, 0.2f, 1.f), TextAnchor::MiddleLeft, glm::vec2(0.f, 0.5f),
        glm::vec2(0.f, 0.5f), glm::vec2(80.f, h), glm::vec2(60.f, 0.f));
  Label(strip, "txtCaption", "Lassoland: catch them all!", 30, glm::vec4(1.f), TextAnchor::MiddleCenter,
        glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(560.f, h), glm::vec2(30.f, 0.f));
  // Marks the banner as up: Show opens no second strip while this reference holds, and Hide uses
  // it to remove the strip.
  unit->view = strip;
}

class HouseAdUnit : public AdUnit {
 public:
  HouseAdUnit(std::shared_ptr<HouseAdNetwork::Core> core, AdFormat format, std::string unitId) {
    m_unit = std::make_shared<UnitState>();
    m_unit->core = std::move(core);
    m_unit->format = format;
    m_unit->unitId = std::move(unitId);
  }
  // Waits for a listener that is running, after which no further call can reach it. A full-screen
  // ad still on screen is not taken down: its view shares m_unit and plays to its end.
  ~HouseAdUnit() override {
    std::lock_guard<std::mutex> lock(m_unit->box->m);
    m_unit->box->fn = nullptr;  // a callback still queued for this unit reaches nobody
  }
  AdFormat Format() const override { return m_unit->format; }
  const std::string& UnitId() const override { return m_unit->unitId; }
  // The listener is looked up at delivery, so callbacks queued earlier go to the one set last.
  void SetListener(AdListener listener) override {
    std::lock_guard<std::mutex> lock(m_unit->box->m);
    m_unit->box->fn = std::move(listener);
  }
  void Load() override {
    UnitState& u = *m_unit;
    // A request during a load or a running full-screen ad is ignored without a callback. On a unit
    // that is already loaded it starts over, and the unit is not ready again until the new due
    // time.
    if (u.Loading() || u.showing) return;
    HouseAdNetwork::Core& core = *u.core;
    const float latency = core.Draw(core.settings.latencyMin, core.settings.latencyMax);
    // The draw stands first in the condition, so each accepted load takes the same two draws
    // whatever the fill rate, and later results of a seeded run do not shift. The second test
    // makes a rate of 1 fill every time.
    const bool filled = core.Draw(0.f, 1.f) < core.settings.fillRate || core.settings.fillRate >= 1.f;
    u.loadDue = Now() + latency;
    u.loadFilled = filled;
    if (filled) {
      u.Send(AdCallbackKind::Loaded, u.loadDue);
    } else {
      u.Send(AdCallbackKind::FailedToLoad, u.loadDue, core.settings.noFillMessage);
    }
  }
  bool IsLoaded() const override { return m_unit->Loaded(); }
  void Show() override {
    UnitState& u = *m_unit;
    if (u.format == AdFormat::Banner) {
      // A banner without a filled load is passed over quietly, with no FailedToShow; a second Show
      // while the strip is up changes nothing.
      if (!u.Loaded() && !u.view.get()) return;
      if (!u.view.get()) OpenBanner(m_unit);
      return;
    }
    if (!u.Loaded()) {
      // Loaded is also false while an ad is showing, so the message tells the two cases apart.
      u.Send(AdCallbackKind::FailedToShow, Now(), u.showing ? "An ad is already on screen" : "No ad loaded");
      return;
    }
    HouseAdNetwork::Core& core = *u.core;
    const bool rewarded = u.format == AdFormat::Rewarded;
    const float length = rewarded ? core.Draw(core.settings.rewardedLengthMin, core.settings.rewardedLengthMax)
                                  : core.Draw(core.settings.interstitialLengthMin, core.settings.interstitialLengthMax);
    // Both flags change before the view opens, so a second Show is refused and a new Load has to
    // wait for Close.
    u.showing = true;
    u.loadFilled = false;  // one load, one show
    OpenFullScreen(m_unit, length);
    u.Send(AdCallbackKind::Opening, Now());
  }
  void Hide() override {
    UnitState& u = *m_unit;
    if (u.format != AdFormat::Banner) return;
    if (GameObject* v = u.view.get()) Scene::Main().Destroy(v);
    // Dropping the reference lets a later Show open a new strip, and clearing loadFilled means it
    // needs a new load first.
    u.view = {};
    u.loadFilled = false;
  }

 private:
  std::shared_ptr<UnitState> m_unit;
};

// Mixing the run's seed with a constant gives a stream of its own that still repeats with the same
// seed.
uint64_t NetworkSeed() { return Random::Main().SeedValue() ^ 0xA5D0'0000'0000'0001ull; }
}  // namespace

// ---- the network ----

HouseAdNetwork::HouseAdNetwork() : HouseAdNetwork(LoadHouseAdSettings()) {}
HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings)
    : m_core(std::make_shared<Core>(std::move(settings), NetworkSeed())) {}
HouseAdNetwork::~HouseAdNetwork() = default;

// Changes reach later requests. closableAfter and endCardSeconds are also read each frame, so they
// affect an ad already on screen, whereas its length was fixed at Show.
HouseAdSettings& HouseAdNetwork::GetSettings() { return m_core->settings; }

// The box belongs to this one job and goes away with it; there is no unit behind it, so the
// callback cannot be withdrawn.
void HouseAdNetwork::Initialize(AdListener onComplete) {
  auto box = std::make_shared<ListenerBox>();
  box->fn = std::move(onComplete);
  AdCallback cb;
  cb.kind = AdCallbackKind::InitComplete;
  cb.due = Now() + m_core->settings.initDelay;
  m_core->Schedule(box, std::move(cb));
}

std::unique_ptr<AdUnit> HouseAdNetwork::CreateAd(AdFormat format, const std::string& unitId) {
  return std::make_unique<HouseAdUnit>(m_core, format, unitId);
}

std::string HouseAdNetwork::TestUnitId(AdFormat format) const {
  switch (format) {
    case AdFormat::Rewarded:
      return "house-test/rewarded";
    case AdFormat::Interstitial:
      return "house-test/interstitial";
    case AdFormat::Banner:
      return "house-test/banner";
  }
  return "house-test";
}

void HouseAdNetwork::OpenTestScreen() {
  const HouseAdSettings& s = m_core->settings;
  LogInfo("HouseAds test screen: fill " + ToTextFixed(s.fillRate, 2) + ", latency " + ToTextFixed(s.latencyMin, 2) +
          "-" + ToTextFixed(s.latencyMax, 2) + " s, rewarded " + ToTextFixed(s.rewardedLengthMin, 1) + "-" +
          ToTextFixed(s.rewardedLengthMax, 1) + " s, interstitial " + ToTextFixed(s.interstitialLengthMin, 1) + "-" +
          ToTextFixed(s.interstitialLengthMax, 1) + " s");
}

void HouseAdNetwork::WaitDelivered(double gameTime) { m_core->WaitDelivered(gameTime); }

// ---- the process network ----

namespace {
std::unique_ptr<AdNetwork>& Slot() {
  static std::unique_ptr<AdNetwork> network;
  return network;
}
}  // namespace

// Builds the house network on first use. The reset hook is registered once and empties the slot,
// so the next call makes a fresh network with the seed and settings of that moment.
AdNetwork& Ads() {
  static bool resetHooked = false;
  if (!resetHooked) {
    resetHooked = true;
    RegisterReset([] { Slot().reset(); });
  }
  if (!Slot()) Slot() = std::make_unique<HouseAdNetwork>();
  return *Slot();
}

// Ads() may build a house network just to be replaced here. Setting null empties the slot, and the
// next Ads() call returns to a house network.
void SetAds(std::unique_ptr<AdNetwork> network) {
  Ads();  // hooks the reset
  Slot() = std::move(network);
}

}  // namespace ll::sdk
