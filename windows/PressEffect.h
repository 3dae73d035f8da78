// PressEffect: the squeeze a pressed control gives: its scale goes to 0.9 over 0.1 s, then
// back to 1 over 0.1 s (game time). One implementation for every window; it is a picture only,
// nothing a purchase waits for. A second press while one runs starts again from the current
// scale and ends at 1. Main thread only.
#pragma once
#include <functional>

#include "platform/tween/Tween.h"

namespace ll {
class GameObject;
}

namespace PressEffect {

constexpr float kPressedScale = 0.9f;
constexpr float kHalfTime = 0.1f;

// Plays the squeeze on `go` (nothing without an object); `onDone` runs when it has ended.
ll::TweenHandle Play(ll::GameObject* go, std::function<void()> onDone = {});

}  // namespace PressEffect
