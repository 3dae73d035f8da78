#include "economy/SignInfo.h"

#include "economy/SignMgr.h"
#include "frame/RefSign.h"

SignInfo::SignInfo(const RefSign* _refSign) : refSign(_refSign) { Refresh(); }

void SignInfo::Refresh() {
  if (!refSign) return;  // a day without its table row (the table load logged it)
  const SignMgr& mgr = SignMgr::Instance();
  const int64_t d = refSign->Day;
  const int64_t s = mgr.SignDay();
  if (d <= s)
    signState = SignState::Signed;
  else if (d == s + 1 && mgr.dayInterval > 0)
    signState = SignState::CanSign;
  else
    signState = SignState::SignLock;
}
