// PopupDimmer: the dimmer behind a popup that grows and shrinks by itself. The popup scales its
// whole object, dimmer included; this component, on the dimmer (a full-screen object inside the
// popup's), undoes that scale after the tweens of the frame have run, so the dimmer keeps
// covering the whole screen while the panel grows or shrinks, and fades with it instead: its
// alpha is its own alpha times the popup's scale. A popup shrunk to (nearly) nothing leaves a
// dimmer that draws nothing and catches no press. Main thread only.
#pragma once
#include "platform/scene/Component.h"

class PopupDimmer : public ll::Component {
 public:
  LL_COMPONENT(PopupDimmer)

  // Below this scale of the popup the dimmer is off (no picture, no hits).
  static constexpr float kOffScale = 0.01f;

  void LateUpdate() override;

 private:
  float m_alpha{0.5f};  // the dimmer's alpha as its template gives it
  bool m_haveAlpha{false};
};
