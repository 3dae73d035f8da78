// SignMgr: the daily sign-in. One SignInfo per sign-in table row; one day can be signed per
// calendar day, in table order, each paying its RewardNum in Gold. The last sign-in date is
// stored as en-US date text. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/SignInfo.h"
#include "frame/LocalSave.h"
#include "frame/Singleton.h"

class SignMgr : public Singleton<SignMgr> {
 public:
  // Named after TaskType::SignInDay; it is also the progress of the sign-in tasks.
  static constexpr ll::StoredKey SIGN_IN_DAY{"SignInDay", ll::StoredType::Integer, 0, 0, ll::kStoredMax};
  static constexpr ll::StoredKey LAST_SIGNED_TIME{"LastSignedTime", ll::StoredType::Date, 0, ll::kStoredMin,
                                                  ll::kStoredMax};

  // dayInterval from LastSignedTime to today, then InitList. Called by Launch.
  void Init();
  void Clear() {}
  // Rebuilds the list from RefSign::cacheMap in table order, each record refreshed.
  void InitList();
  // Recomputes dayInterval and refreshes every record.
  void RefreshList();
  // RefreshList, then true when some day can be signed.
  bool HasCanSign();
  // The first record whose row has Day `day`, or nullptr.
  SignInfo* GetSignInfo(int32_t day);
  // Signs `day` when it can be signed: SignDay + 1, LastSignedTime = today, the record
  // refreshed, RewardNum added to Gold. Unknown day: the error "signInfo is null:" + day.
  void TrySign(int32_t day);

  // The stored "SignInDay" (0 when absent), read at every call.
  int32_t SignDay() const;
  // Stores the value, sends TaskValueChange (SignInDay), then SignDayChange (stored value).
  void SetSignDay(int32_t value);
  // The stored date text, or yesterday's local date at midnight when absent.
  std::string LastSignedTime() const;
  // Stores the text.
  void SetLastSignedTime(const std::string& value);

  // Whole calendar days from LastSignedTime to today.
  int32_t dayInterval{0};
  std::vector<SignInfo> signInfoList;

 private:
  // Read afresh at every call: the tasks' producers may write the key too.
  mutable Persisted<int32_t> m_signDay{SIGN_IN_DAY};
  void ComputeDayInterval();
};
