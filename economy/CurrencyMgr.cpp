/*
 * Keeps the stored balances, cargo values and in-flight ledger in step, and announces balance
 * changes as messages. Init settles the ledger first, then fills the fields through the setters
 * and registers the coin listener last. In play, a sale puts its amounts in the ledger through
 * AddInFlight, and each landing coin arrives as a GoldAdd message that pays the balance and lowers
 * the ledger. Purchases and the fur exchange go through the same setters, so listeners see them
 * too.
 */
#include "economy/CurrencyMgr.h"

#include <algorithm>
#include <limits>

#include "economy/EconomyMath.h"
#include "frame/LocalSave.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

LL_STORED_KEYS(CurrencyMgr::GOLD, CurrencyMgr::FUR, CurrencyMgr::DIAMOND, CurrencyMgr::EXTRA_GOLD,
               CurrencyMgr::OFFSET_GOLD, CurrencyMgr::OFFSET_FUR, CurrencyMgr::OFFSET_DIAMOND,
               CurrencyMgr::IN_FLIGHT_GOLD, CurrencyMgr::IN_FLIGHT_FUR, CurrencyMgr::IN_FLIGHT_DIAMOND)

void CurrencyMgr::Init() {
  // The payout of coins that never landed and the emptied ledger land together.
  LocalSave::Batch batch;
  // Read from the store here because the ledger payout needs the bonus level before the field is
  // loaded below.
  const int32_t extraGold = m_extraGold.Stored();
  int32_t landed[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const int32_t held = m_inFlight[i].Load();
    if (held == 0) continue;
    // Held 250 at bonus level 5 pays 375. A negative entry pays nothing but is still reset to 0
    // below.
    if (held > 0) landed[i] = econ::ApplyBonus(held, extraGold);
    m_inFlight[i].Set(0);
  }
  if (landed[0] || landed[1] || landed[2]) {
    ll::LogInfo(ll::Format(
        "CurrencyMgr: paid the coins of animals sold before the last exit that had not landed: {0} Gold, {1} Fur, "
        "{2} Diamond",
        landed[0], landed[1], landed[2]));
  }
  // The setters run even when nothing landed, since they fill the fields and send listeners their
  // first values.
  SetGold(econ::SaturatingAdd(m_gold.Stored(), landed[0]));
  SetFur(econ::SaturatingAdd(m_fur.Stored(), landed[1]));
  SetDiamond(econ::SaturatingAdd(m_diamond.Stored(), landed[2]));
  SetOffsetGold(m_offsetGold.Stored());
  SetOffsetFur(m_offsetFur.Stored());
  SetOffsetDiamond(m_offsetDiamond.Stored());
  m_extraGold.Load();  // the same value as extraGold above, taken straight into the field
  maxExtraGold = 10;
  InitMsg();
}

void CurrencyMgr::AddInFlight(int32_t gold, int32_t fur, int32_t diamond) {
  const int32_t add[3] = {gold, fur, diamond};
  for (int i = 0; i < 3; ++i) {
    if (add[i] == 0) continue;
    // The ledger holds amounts without the bonus, which is applied only on payout, so a change of
    // bonus level in between counts.
    m_inFlight[i].Set(econ::SaturatingAdd(m_inFlight[i], add[i]));
  }
}

int32_t CurrencyMgr::InFlight(PayType type) const {
  const int i = static_cast<int>(type);
  // The enum value doubles as the ledger index, so Gold, Fur and Diamond must stay 0, 1 and 2.
  // Other types read as 0.
  return i >= 0 && i < 3 ? m_inFlight[i] : 0;
}

void CurrencyMgr::InitMsg() { Send::RegisterMsg<SendType::GoldAdd, &CurrencyMgr::GoldAdd>(this); }

void CurrencyMgr::Clear() { Send::UnregisterMsg<SendType::GoldAdd, &CurrencyMgr::GoldAdd>(this); }

void CurrencyMgr::SetGold(int32_t value) {
  const int32_t old = m_gold.Set(value);
  Send::SendMsg<SendType::GoldChange>({old, value, UIInfoType::Gold});
}

void CurrencyMgr::SetFur(int32_t value) {
  const int32_t old = m_fur.Set(value);
  Send::SendMsg<SendType::FurChange>({old, value, UIInfoType::Fur});
}

void CurrencyMgr::SetDiamond(int32_t value) {
  const int32_t old = m_diamond.Set(value);
  Send::SendMsg<SendType::DiamondChange>({old, value, UIInfoType::Diamond});
}

void CurrencyMgr::SetOffsetGold(int32_t value) {
  const int32_t old = m_offsetGold.Set(value);
  Send::SendMsg<SendType::OffsetGoldChange>({old, value});
}

void CurrencyMgr::SetOffsetFur(int32_t value) { m_offsetFur.Set(value); }

void CurrencyMgr::SetOffsetDiamond(int32_t value) { m_offsetDiamond.Set(value); }

void CurrencyMgr::SetExtraGold(int32_t value) { m_extraGold.Set(value); }

void CurrencyMgr::AddTo(PayType type, int32_t amount) {
  switch (type) {
    case PayType::Gold:
      SetGold(econ::SaturatingAdd(m_gold, amount));
      break;
    case PayType::Fur:
      SetFur(econ::SaturatingAdd(m_fur, amount));
      break;
    case PayType::Diamond:
      SetDiamond(econ::SaturatingAdd(m_diamond, amount));
      break;
    default:
      break;
  }
}

void CurrencyMgr::GoldAdd(const msg::GoldAdd& data) {
  const PayType type = data.type;
  const int32_t amount = data.amount;
  LocalSave::Batch batch;  // the coin's payment and its leaving the ledger land together
  // The bonus applies to Fur and Diamond as well as Gold.
  AddTo(type, econ::ApplyBonus(amount, m_extraGold));
  const int i = static_cast<int>(type);
  if (i >= 0 && i < 3 && m_inFlight[i] > 0 && amount > 0) {
    // Takes out the amount before the bonus: at level 5 a coin of 100 pays 150 but lowers the
    // ledger by 100. A coin larger than the entry leaves 0.
    m_inFlight[i].Set(std::max(econ::SaturatingAdd(m_inFlight[i], -static_cast<int64_t>(amount)), 0));
  }
}

bool CurrencyMgr::TryBuy(PayType type, int32_t price) {
  switch (type) {
    case PayType::Gold:
      if (m_gold < price) return false;
      SetGold(econ::SaturatingAdd(m_gold, -static_cast<int64_t>(price)));
      return true;
    case PayType::Fur:
      if (m_fur < price) return false;
      SetFur(econ::SaturatingAdd(m_fur, -static_cast<int64_t>(price)));
      return true;
    case PayType::Diamond:
      if (m_diamond < price) return false;
      SetDiamond(econ::SaturatingAdd(m_diamond, -static_cast<int64_t>(price)));
      return true;
    case PayType::USD:
      return true;
  }
  return false;
}

bool CurrencyMgr::CheckCanBuy(PayType type, int32_t price) const {
  switch (type) {
    case PayType::Gold:
      return m_gold >= price;
    case PayType::Fur:
      return m_fur >= price;
    case PayType::Diamond:
      return m_diamond >= price;
    case PayType::USD:
      // Unlike TryBuy, which accepts USD, this answers false, because there is no USD balance to
      // compare with.
      return false;
  }
  return false;
}

void CurrencyMgr::AddOffset(int32_t addGold, int32_t addFur, int32_t addDiamond) {
  SetOffsetGold(econ::SaturatingAdd(m_offsetGold, addGold));
  SetOffsetFur(econ::SaturatingAdd(m_offsetFur, addFur));
  SetOffsetDiamond(econ::SaturatingAdd(m_offsetDiamond, addDiamond));
}

void CurrencyMgr::FurToGold() {
  // Only the Fur whose Gold still fits under the 32-bit ceiling is exchanged; the rest stays.
  const int64_t room = (static_cast<int64_t>(std::numeric_limits<int32_t>::max()) - m_gold) / 100;
  // With Gold at 2,147,483,000 the room is 647 / 100 = 6, so of 10 Fur 6 become 600 Gold and 4
  // stay. A negative Fur balance exchanges nothing.
  const int64_t used = std::clamp<int64_t>(m_fur, 0, std::max<int64_t>(room, 0));
  SetGold(econ::SaturatingAdd(m_gold, used * 100));
  SetFur(static_cast<int32_t>(m_fur - used));
}
