// SaveWarning: the line that tells the player their progress cannot be saved (the disk is full,
// the save folder is gone or read-only), shown along the bottom edge above everything (the
// top UI layer) while the preference store
// keeps values it could not write, and hidden again once they are written. The store retries
// by itself (platform/prefs/Prefs.h); this component only reads its WriteStatus every frame.
// Installed once by Launch; it survives scene changes. Main thread only.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ll {
class Text;
}

class SaveWarning : public ll::Component {
 public:
  LL_COMPONENT(SaveWarning)

  // The object's name: a root of the scene with its own top canvas.
  static constexpr const char* kRootName = "SaveWarning";
  // Creates the warning's root (hidden) unless one exists; returns its component.
  static SaveWarning* Install();
  // The text shown for a store's failure reason ("the disk is full (SQLITE_FULL ...)"); a
  // store that is not retrying (it could not be read at start) asks for space and a restart.
  static std::string MessageFor(const std::string& reason, bool retrying = true);

  void Update() override;
  // True while the warning is shown.
  bool Shown() const { return m_shown; }

 private:
  void Build();

  ll::Ref<ll::GameObject> m_strip;
  ll::Ref<ll::Text> m_text;
  bool m_shown{false};
  std::string m_reason;
};
