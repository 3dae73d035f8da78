#include "windows/PressEffect.h"

#include "platform/scene/GameObject.h"

namespace PressEffect {

ll::TweenHandle Play(ll::GameObject* go, std::function<void()> onDone) {
  if (!go) return {};  // a missing control: nothing to change
  // A running squeeze of the same control is replaced, not stacked.
  ll::Tween::KillTweensOf(go, false);
  ll::TweenHandle seq = ll::Tween::Sequence()
                            .SetTarget(go)
                            .Append(ll::Tween::Scale(go, kPressedScale, kHalfTime))
                            .Append(ll::Tween::Scale(go, 1.f, kHalfTime));
  if (onDone) seq.OnComplete(std::move(onDone));
  return seq;
}

}  // namespace PressEffect
