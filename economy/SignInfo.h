// SignInfo: the live record of one sign-in day and its state (signed, can sign today, locked).
#pragma once

#include "frame/EconomyTypes.h"

class RefSign;

class SignInfo {
 public:
  // Binds the row and refreshes at once.
  explicit SignInfo(const RefSign* _refSign);
  // Day d with s = SignDay: d ≤ s Signed; d = s + 1 and dayInterval > 0 CanSign; else SignLock.
  void Refresh();

  const RefSign* refSign{nullptr};
  SignState signState{SignState::SignLock};
};
