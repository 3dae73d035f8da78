// The message bus. A manager that changes a value sends a SendType message with its payload, a
// small struct declared once per kind (Payload<K>); every registered listener is called at
// once, inside the sender's call, in order of registration. Delivery behaves as if it walked a copy of the listener
// list taken when the send began (a listener removed meanwhile is still called, one added is not), but takes no copy:
// entries carry the send serial at which they were added and removed. Main thread only.
//
// Index: SendType, UIInfoType, msg:: payloads and Payload<K>, ListensTo, BroadcastCallBack,
// BaseSend (untyped, keyed by any enumeration), Send (typed).
#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/EconomyTypes.h"
#include "frame/Singleton.h"

enum class SendType : int32_t {
  TimeUpdate = 1,
  LoadingProgress = 2,
  SignChane = 3,
  GradeChange = 4,
  ExpChange = 5,
  GoldChange = 6,
  ScoreChange = 7,
  RoleChange = 8,
  SignDayChange = 9,
  TryUnLockItem = 10,
  UnLockItemSuccess = 11,
  UseItemChange = 12,
  TaskComplete = 13,
  TaskValueChange = 14,
  StartBattle = 15,
  TotalReset = 16,
  FurChange = 17,
  DiamondChange = 18,
  ExpAdd = 19,
  GoldAdd = 20,
  CapacityChange = 21,
  EnableDoorWindow = 22,
  FarmRate = 23,
  RefreshNowGold = 24,
  OffsetGoldChange = 25,
};

// The display kind carried by value-change messages.
enum class UIInfoType : int32_t { Gold = 0, Fur = 1, Diamond = 2, Capacity = 3, EXP = 4 };

// The payload of each message kind, its fields in the order the senders have always given.
// The fields have no initialisers on purpose: a sender gives every one, and one left out is a
// compile error (-Wmissing-field-initializers under -Werror).
namespace msg {
struct Empty {};
// No sender; the one listener reads nothing.
struct TimeUpdate {
  float time;
};
struct LoadingProgress {
  float progress;  // below 1.0
};
struct GradeChange {
  int32_t grade;  // the new grade
};
// A displayed value changed: Gold, Fur, Diamond, Capacity (and EXP, with ExpChange).
struct ValueChange {
  int32_t oldValue;
  int32_t newValue;
  UIInfoType type;
};
struct ExpChange : ValueChange {
  int32_t needExp;  // experience needed for the next grade
};
struct ScoreChange {
  int32_t delta;  // new minus old score
  int32_t score;
};
struct SignDayChange {
  int32_t signDay;  // the stored sign-in day count
};
struct TaskComplete {
  int32_t taskId;
};
struct TaskValueChange {
  TaskType type;  // the kind of task whose progress value changed
};
struct ExpAdd {
  int32_t exp;  // the caught animal's EXP
};
struct GoldAdd {
  PayType type;  // which currency
  int32_t amount;
};
struct FarmRate {
  float rate;  // elapsed time over the current duration
};
struct RefreshNowGold {
  int32_t nowGold;  // the new stored farm gold
};
struct OffsetGoldChange {
  int32_t oldValue;
  int32_t newValue;
};

// Each message kind with its payload type, declared once: Payload<K> names it, and a kind
// without a line here does not compile.
template <SendType K>
struct Kind {};
Empty PayloadOf(Kind<SendType::SignChane>);
Empty PayloadOf(Kind<SendType::RoleChange>);
Empty PayloadOf(Kind<SendType::TryUnLockItem>);
Empty PayloadOf(Kind<SendType::UnLockItemSuccess>);
Empty PayloadOf(Kind<SendType::UseItemChange>);
Empty PayloadOf(Kind<SendType::StartBattle>);
Empty PayloadOf(Kind<SendType::TotalReset>);
Empty PayloadOf(Kind<SendType::EnableDoorWindow>);
TimeUpdate PayloadOf(Kind<SendType::TimeUpdate>);
LoadingProgress PayloadOf(Kind<SendType::LoadingProgress>);
GradeChange PayloadOf(Kind<SendType::GradeChange>);
ExpChange PayloadOf(Kind<SendType::ExpChange>);
ValueChange PayloadOf(Kind<SendType::GoldChange>);
ValueChange PayloadOf(Kind<SendType::FurChange>);
ValueChange PayloadOf(Kind<SendType::DiamondChange>);
ValueChange PayloadOf(Kind<SendType::CapacityChange>);
ScoreChange PayloadOf(Kind<SendType::ScoreChange>);
SignDayChange PayloadOf(Kind<SendType::SignDayChange>);
TaskComplete PayloadOf(Kind<SendType::TaskComplete>);
TaskValueChange PayloadOf(Kind<SendType::TaskValueChange>);
ExpAdd PayloadOf(Kind<SendType::ExpAdd>);
GoldAdd PayloadOf(Kind<SendType::GoldAdd>);
FarmRate PayloadOf(Kind<SendType::FarmRate>);
RefreshNowGold PayloadOf(Kind<SendType::RefreshNowGold>);
OffsetGoldChange PayloadOf(Kind<SendType::OffsetGoldChange>);
}  // namespace msg

template <SendType K>
using Payload = decltype(msg::PayloadOf(msg::Kind<K>{}));

constexpr int32_t kSendTypeCount = 25;

// True when a payload of kind K is built from values of types A... without narrowing: what
// SendMsg<K>({a...}) accepts.
template <SendType K, typename... A>
concept SendableWith = requires(A&&... a) {
  Payload<K>{std::forward<A>(a)...};
};
static_assert(
    []<int32_t... I>(std::integer_sequence<int32_t, I...>) {
      return (requires { msg::PayloadOf(msg::Kind<static_cast<SendType>(I + 1)>{}); } && ...);
    }(std::make_integer_sequence<int32_t, kSendTypeCount>{}),
    "every SendType has its payload");

// What a listener method of the payload P looks like: void (C::*)(const P&), where P may be a
// public base of the message's payload (one listener serving several kinds, as MainWindow's
// RefreshUI serves the value changes and ExpChange).
template <typename M>
struct ListenerMethod {
  static constexpr bool kValid = false;
};
template <typename C, typename P>
struct ListenerMethod<void (C::*)(const P&)> {
  static constexpr bool kValid = true;
  using Class = C;
  using Param = P;
};
template <typename P>
struct ListenerMethod<void (*)(const P&)> {
  static constexpr bool kValid = true;
  using Class = void;
  using Param = P;
};

// True when `Method` may listen to kind K on a C: it takes the kind's payload (or a public base
// of it) by const reference.
template <SendType K, auto Method, typename C = void>
concept ListensTo = ListenerMethod<decltype(Method)>::kValid &&
    std::is_base_of_v<typename ListenerMethod<decltype(Method)>::Param, Payload<K>> &&
    (std::is_void_v<C> ? std::is_void_v<typename ListenerMethod<decltype(Method)>::Class>
                       : std::is_convertible_v<C*, typename ListenerMethod<decltype(Method)>::Class*>);

// A listener bound to one target object and one method; equal when both are the same. Built
// by Send's typed RegisterMsg / UnregisterMsg, which check the method against the kind.
class BroadcastCallBack {
 public:
  BroadcastCallBack() = default;
  template <auto Method, typename C>
  static BroadcastCallBack Bind(C* target) {
    BroadcastCallBack cb;
    cb.m_target = target;
    cb.m_invoke = &InvokeMember<Method, C>;
    return cb;
  }
  template <auto Fn>
  static BroadcastCallBack Free() {
    BroadcastCallBack cb;
    cb.m_invoke = &InvokeFree<Fn>;
    return cb;
  }
  // Calls the listener with a payload of the type it was bound for.
  void operator()(const void* payload) const {
    if (m_invoke) m_invoke(m_target, payload);
  }
  bool operator==(const BroadcastCallBack& o) const { return m_target == o.m_target && m_invoke == o.m_invoke; }
  explicit operator bool() const { return m_invoke != nullptr; }

 private:
  using Invoker = void (*)(void*, const void*);
  template <auto Method, typename C>
  static void InvokeMember(void* t, const void* p) {
    using P = typename ListenerMethod<decltype(Method)>::Param;
    (static_cast<C*>(t)->*Method)(*static_cast<const P*>(p));
  }
  template <auto Fn>
  static void InvokeFree(void*, const void* p) {
    using P = typename ListenerMethod<decltype(Fn)>::Param;
    Fn(*static_cast<const P*>(p));
  }
  void* m_target{nullptr};
  Invoker m_invoke{nullptr};
};

template <typename T, typename Concrete>
class BaseSend : public Singleton<Concrete> {
 public:
  struct Entry {
    BroadcastCallBack callback;
    uint64_t addedAt{0};    // send serial current when registered
    uint64_t removedAt{0};  // 0 while registered
  };
  struct List {
    std::vector<Entry> entries;
    int delivering{0};
    bool dirty{false};
  };

  // Number of registered listeners of a type (removed ones excluded).
  size_t ListenerCount(T type) const {
    const List* l = const_cast<BaseSend*>(this)->Find(type);
    if (!l) return 0;  // no listener ever registered for this type
    size_t n = 0;
    for (const Entry& e : l->entries) n += e.removedAt == 0;
    return n;
  }
  // True once a list exists for the type (it stays when it becomes empty).
  bool HasList(T type) const { return const_cast<BaseSend*>(this)->Find(type) != nullptr; }

 protected:
  // The untyped operations under Send's typed ones.
  void BaseRegisterMsg(T type, BroadcastCallBack cb) {
    List& l = GetOrCreate(type);
    for (const Entry& e : l.entries)
      if (e.removedAt == 0 && e.callback == cb) return;
    l.entries.push_back(Entry{cb, m_serial, 0});
  }

  void BaseUnregisterMsg(T type, BroadcastCallBack cb) {
    List* l = Find(type);
    if (!l) return;  // no listener ever registered for this type
    for (size_t i = 0; i < l->entries.size(); ++i) {
      Entry& e = l->entries[i];
      if (e.removedAt == 0 && e.callback == cb) {
        if (l->delivering > 0) {
          e.removedAt = m_serial;  // deliveries already under way still call it
          l->dirty = true;
        } else {
          l->entries.erase(l->entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
  }

  // `payload` points to the payload of `type`'s kind (the typed layer sees to it).
  void BaseSendMsg(T type, const void* payload) {
    List* l = Find(type);  // lists are heap nodes: listeners may register other types meanwhile
    if (!l) return;        // no listener ever registered for this type: the message is dropped
    const uint64_t serial = ++m_serial;
    struct Guard {
      List* list;
      ~Guard() {
        if (--list->delivering == 0 && list->dirty) {
          std::erase_if(list->entries, [](const Entry& e) { return e.removedAt != 0; });
          list->dirty = false;
        }
      }
    } guard{l};
    ++l->delivering;
    const size_t n = l->entries.size();
    for (size_t i = 0; i < n; ++i) {
      const Entry& e = l->entries[i];
      if (e.addedAt >= serial) continue;
      if (e.removedAt != 0 && e.removedAt < serial) continue;
      BroadcastCallBack cb = e.callback;  // the vector may grow during the call
      cb(payload);
    }
  }

  // The map from key to listener list: small non-negative keys index a dense table (one
  // load per send), any other key goes to a hash map.
  static constexpr int64_t kDenseKeys = 256;
  List* Find(T type) {
    const int64_t k = static_cast<int64_t>(type);
    if (k >= 0 && k < kDenseKeys) {
      return static_cast<size_t>(k) < m_dense.size() ? m_dense[static_cast<size_t>(k)].get() : nullptr;
    }
    auto it = broadcastTable.find(type);
    return it == broadcastTable.end() ? nullptr : it->second.get();
  }
  List& GetOrCreate(T type) {
    if (List* l = Find(type)) return *l;
    const int64_t k = static_cast<int64_t>(type);
    auto fresh = std::make_unique<List>();
    List* raw = fresh.get();
    if (k >= 0 && k < kDenseKeys) {
      if (m_dense.size() <= static_cast<size_t>(k)) m_dense.resize(static_cast<size_t>(k) + 1);
      m_dense[static_cast<size_t>(k)] = std::move(fresh);
    } else {
      broadcastTable.emplace(type, std::move(fresh));
    }
    return *raw;
  }

  std::vector<std::unique_ptr<List>> m_dense;
  std::unordered_map<T, std::unique_ptr<List>> broadcastTable;
  uint64_t m_serial{0};
};

// The bus of the game, typed: SendMsg<K>(payload) takes exactly the kind's payload, and
// RegisterMsg<K, &C::Method>(target) only a method taking that payload (or a base of it).
class Send : public BaseSend<SendType, Send> {
 public:
  template <SendType K, auto Method, typename C>
  requires ListensTo<K, Method, C>
  static void RegisterMsg(C* target) { Instance().BaseRegisterMsg(K, Bound<Method>(target)); }
  template <SendType K, auto Method, typename C>
  requires ListensTo<K, Method, C>
  static void UnregisterMsg(C* target) { Instance().BaseUnregisterMsg(K, Bound<Method>(target)); }
  // A free function listener.
  template <SendType K, auto Fn>
  requires ListensTo<K, Fn>
  static void RegisterMsg() { Instance().BaseRegisterMsg(K, BroadcastCallBack::Free<Fn>()); }
  template <SendType K, auto Fn>
  requires ListensTo<K, Fn>
  static void UnregisterMsg() { Instance().BaseUnregisterMsg(K, BroadcastCallBack::Free<Fn>()); }

  template <SendType K>
  static void SendMsg(const Payload<K>& payload) {
    Instance().BaseSendMsg(K, &payload);
  }
  // A kind without data.
  template <SendType K>
  requires std::is_same_v<Payload<K>, msg::Empty>
  static void SendMsg() {
    static constexpr msg::Empty kNone{};
    Instance().BaseSendMsg(K, &kNone);
  }

 private:
  // Bound to the method's own class, so that a listener built from a pointer to a derived
  // class equals one built from the base.
  template <auto Method, typename C>
  static BroadcastCallBack Bound(C* target) {
    using Owner = typename ListenerMethod<decltype(Method)>::Class;
    return BroadcastCallBack::Bind<Method>(static_cast<Owner*>(target));
  }
};

// An empty scene component; takes no part in messaging.
class EventMgr : public ll::Component {
 public:
  LL_COMPONENT(EventMgr)
};
