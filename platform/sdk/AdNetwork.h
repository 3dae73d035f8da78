// The ad network SDK as the game sees it: a network that initialises, creates ad units
// (rewarded video, interstitial, banner) that load, report loaded and show, and calls each
// unit's listener with the unit's events.
//
// Threads: like a real network, listeners are called on the network's worker thread, never on
// the main thread; the caller brings them to the main thread. Every callback carries the game
// time it is due at and a serial, and WaitDelivered(t) blocks until every callback due at or
// before t has reached its listener, so that a main-thread queue releasing callbacks at the
// frame they are due repeats frame for frame in a seeded run.
//
// Index: AdFormat, AdCallbackKind, AdCallback, AdListener, AdUnit, AdNetwork, Ads / SetAds.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ll::sdk {

enum class AdFormat : int32_t { Rewarded = 0, Interstitial = 1, Banner = 2 };

enum class AdCallbackKind : int32_t {
  InitComplete = 0,      // the network finished initialising
  Loaded = 1,            // an ad is loaded and may be shown
  FailedToLoad = 2,      // message: the reason
  Opening = 3,           // a full-screen ad is on screen
  FailedToShow = 4,      // message: the reason
  Closed = 5,            // the full-screen ad left the screen; a banner was closed
  UserEarnedReward = 6,  // a rewarded video ran to its end
  Clicked = 7,           // the banner was pressed
};
const char* AdCallbackKindName(AdCallbackKind kind);

struct AdCallback {
  AdCallbackKind kind{AdCallbackKind::InitComplete};
  AdFormat format{AdFormat::Rewarded};
  std::string message;
  double due{0.0};     // game time at which the callback is to reach the game
  uint64_t serial{0};  // order of scheduling (ties of `due` go by it)
};

// Called on the network's worker thread.
using AdListener = std::function<void(const AdCallback&)>;

class AdUnit {
 public:
  virtual ~AdUnit() = default;
  virtual AdFormat Format() const = 0;
  virtual const std::string& UnitId() const = 0;
  // The listener of this unit's events (replaces the previous one). Set it before Load.
  virtual void SetListener(AdListener listener) = 0;
  // Starts loading one ad; its Loaded or FailedToLoad callback follows. Ignored while a load
  // is under way or an ad is on screen.
  virtual void Load() = 0;
  // True between the due time of a Loaded callback and the next Show.
  virtual bool IsLoaded() const = 0;
  // Full-screen units: puts the loaded ad on screen (Opening, then UserEarnedReward when a
  // rewarded video ran to its end, then Closed); without one, FailedToShow. Banners: shows the
  // loaded banner strip at the bottom of the screen.
  virtual void Show() = 0;
  // Banners: takes the strip off the screen (no callback). Full-screen units: nothing.
  virtual void Hide() = 0;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // The network's name, as analytics reports it.
  virtual std::string Name() const = 0;
  // Starts initialising; `onComplete` gets InitComplete (on the worker thread).
  virtual void Initialize(AdListener onComplete) = 0;
  virtual std::unique_ptr<AdUnit> CreateAd(AdFormat format, const std::string& unitId) = 0;
  // The network's published test unit of a format.
  virtual std::string TestUnitId(AdFormat format) const = 0;
  // Opens the network's mediation test screen (a report of the configured units).
  virtual void OpenTestScreen() = 0;
  // Blocks until every callback due at or before `gameTime` has reached its listener.
  virtual void WaitDelivered(double gameTime) = 0;
};

// The process network: the local house-ad network (HouseAds.h) unless one was set.
AdNetwork& Ads();
// Replaces the process network (tests); nullptr returns to the house-ad network on next use.
void SetAds(std::unique_ptr<AdNetwork> network);

}  // namespace ll::sdk
