// PlayHints: the first minute that teaches, and the moments worth a word. A component on the
// world ("Level") that watches play every frame and shows on the heads-up display:
//  - one short hint at a time, at the moment it matters: drag to drive (from the start), stop
//    near the animals (driving among them), the cage is full: go and sell, an upgrade is
//    affordable. Each shows until the player has done it once (driven a second, caught an
//    animal, sold, bought an upgrade), which is stored under its key ("HintDrive",
//    "HintStop", "HintSell", "HintUpgrade": 1), and never again;
//  - a banner for a level up ("Level 3!") and for a door that opens ("New area unlocked!"),
//    one after the other when they come together.
// Nothing here draws random numbers, so a run stays repeatable for a seed and an input script.
// The display's controls: "Root/hint" (with "txt") and "Root/banner" (with "txt"); without
// them (or without a display) the hints keep their bookkeeping and show nothing.
// Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "frame/LocalSave.h"
#include "frame/Send.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ll {
class GameObject;
class Text;
}  // namespace ll

class PlayHints : public ll::Component {
 public:
  LL_COMPONENT(PlayHints)

  enum class Hint { Drive = 0, Stop = 1, Sell = 2, Upgrade = 3, None = 4 };
  // Each hint's key: 1 once the player has done what it asks (any non-zero value reads done).
  static constexpr std::array<std::string_view, 4> kHintNames{"Drive", "Stop", "Sell", "Upgrade"};
  static constexpr ll::StoredKey HINT_DONE{"Hint{}", ll::StoredType::Integer, 0, 0, 1, kHintNames};
  static constexpr std::array<const char*, 4> kTexts{"Press and drag to drive", "Stop near the animals to lasso them",
                                                     "The cage is full: drive to SELL",
                                                     "An upgrade is ready: tap UPGRADE"};
  static constexpr float kBannerSeconds = 1.8f;  // how long a banner stays up
  static constexpr float kDriveSeconds = 1.f;    // driving this long counts as having driven
  static constexpr float kStopHold = 3.f;        // the stop hint stays this long after a sighting

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The hint on show (None when nothing is), and whether one was done (stored).
  Hint Shown() const { return m_shown; }
  bool Done(Hint h) const { return m_done[static_cast<size_t>(h)] != 0; }
  // The banner on show ("" when none) and those waiting behind it.
  const std::string& Banner() const { return m_banner; }
  size_t BannersWaiting() const { return m_banners.size(); }

  // A door has opened (DoorProxy, when the camera reaches it): "New area unlocked!".
  static void AreaUnlocked();

 private:
  void OnGradeChange(const msg::GradeChange& data);
  Hint Wanted(float dt);
  void MarkDone(Hint h);
  void Show(Hint h);
  void QueueBanner(const std::string& text);
  void UpdateBanner(float dt);
  ll::GameObject* HudChild(const char* path) const;

  std::array<Persisted<int32_t>, 4> m_done{
      Persisted<int32_t>{HINT_DONE.With(kHintNames[0]), 0}, Persisted<int32_t>{HINT_DONE.With(kHintNames[1]), 0},
      Persisted<int32_t>{HINT_DONE.With(kHintNames[2]), 0}, Persisted<int32_t>{HINT_DONE.With(kHintNames[3]), 0}};
  Hint m_shown{Hint::None};
  float m_driven{0.f};      // seconds driven at speed
  float m_stopSeen{-1.f};   // seconds since animals were last in reach while driving (<0: never)
  int32_t m_caught{0};      // animals in the cage plus sold, last frame
  int32_t m_cargo{0};       // cage units last frame
  int32_t m_upgrades{-1};   // sum of the upgrade levels last frame (-1: not read yet)
  int32_t m_grade{0};       // the grade last announced
  std::string m_banner;     // on show
  float m_bannerLeft{0.f};  // seconds it stays
  std::deque<std::string> m_banners;
  bool m_listening{false};
};
