// The message bus. A manager that changes a value sends a SendType message with an array of
// boxed values; every registered listener is called at once, inside the sender's call, in
// order of registration. Delivery behaves as if it walked a copy of the listener list taken
// when the send began (a listener removed meanwhile is still called, one added is not), but
// takes no copy: entries carry the send serial at which they were added and removed.
// Main thread only.
//
// Index: SendType, UIInfoType, Box (boxed value), BroadcastCallBack, BaseSend, Send.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <vector>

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

// One boxed payload value: an int, a float or an enumeration value (kept with its type).
class Box {
 public:
  Box(int32_t v) : m_kind(Kind::Int), m_int(v) {}    // NOLINT: implicit boxing
  Box(float v) : m_kind(Kind::Float), m_float(v) {}  // NOLINT
  template <typename E>
  requires std::is_enum_v<E> Box(E v)
      : m_kind(Kind::Enum), m_int(static_cast<int64_t>(v)), m_enumType(&typeid(E)) {}  // NOLINT

  bool IsInt() const { return m_kind == Kind::Int; }
  bool IsFloat() const { return m_kind == Kind::Float; }
  template <typename E>
  bool IsEnum() const {
    return m_kind == Kind::Enum && *m_enumType == typeid(E);
  }
  // Reads the value as T: int32_t, float, or an enumeration type. A mismatch reads 0.
  template <typename T>
  T As() const {
    if constexpr (std::is_enum_v<T>) {
      return IsEnum<T>() ? static_cast<T>(m_int) : T{};
    } else if constexpr (std::is_same_v<T, float>) {
      return m_kind == Kind::Float ? m_float : (m_kind == Kind::Int ? static_cast<float>(m_int) : 0.f);
    } else {
      return m_kind == Kind::Int ? static_cast<T>(m_int) : T{};
    }
  }

 private:
  enum class Kind : uint8_t { Int, Float, Enum };
  Kind m_kind;
  int64_t m_int{0};
  float m_float{0.f};
  const std::type_info* m_enumType{nullptr};
};

using MsgArgs = std::span<const Box>;

// A listener bound to one target object and one method; equal when both are the same.
class BroadcastCallBack {
 public:
  BroadcastCallBack() = default;
  // Bind<&Class::Method>(object): the method takes (MsgArgs).
  template <auto Method, typename C>
  static BroadcastCallBack Bind(C* target) {
    BroadcastCallBack cb;
    cb.m_target = target;
    cb.m_invoke = &InvokeMember<Method, C>;
    return cb;
  }
  // A free function listener (target nullptr).
  template <void (*Fn)(MsgArgs)>
  static BroadcastCallBack Free() {
    BroadcastCallBack cb;
    cb.m_invoke = &InvokeFree<Fn>;
    return cb;
  }
  void operator()(MsgArgs args) const {
    if (m_invoke) m_invoke(m_target, args);
  }
  bool operator==(const BroadcastCallBack& o) const { return m_target == o.m_target && m_invoke == o.m_invoke; }
  explicit operator bool() const { return m_invoke != nullptr; }

 private:
  using Invoker = void (*)(void*, MsgArgs);
  template <auto Method, typename C>
  static void InvokeMember(void* t, MsgArgs a) {
    (static_cast<C*>(t)->*Method)(a);
  }
  template <void (*Fn)(MsgArgs)>
  static void InvokeFree(void*, MsgArgs a) {
    Fn(a);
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

  void BaseSendMsg(T type, MsgArgs objs) {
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
      cb(objs);
    }
  }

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

class Send : public BaseSend<SendType, Send> {
 public:
  static void RegisterMsg(SendType type, BroadcastCallBack cb) { Instance().BaseRegisterMsg(type, cb); }
  static void UnregisterMsg(SendType type, BroadcastCallBack cb) { Instance().BaseUnregisterMsg(type, cb); }
  static void SendMsg(SendType type, MsgArgs objs) { Instance().BaseSendMsg(type, objs); }
  static void SendMsg(SendType type, std::initializer_list<Box> objs) {
    Instance().BaseSendMsg(type, MsgArgs(objs.begin(), objs.size()));
  }
};

// An empty scene component; takes no part in messaging.
class EventMgr : public ll::Component {
 public:
  LL_COMPONENT(EventMgr)
};
