// Object: the base of GameObject and Component, with a slot in the handle table so that
// Ref<T> (index + generation) can tell whether the object still exists.
// Main thread only.
#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/core/Assert.h"

namespace ll {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t HandleIndex() const { return m_handleIndex; }
  uint32_t HandleGeneration() const { return m_handleGeneration; }
  // True once Destroy was asked for; such an object no longer resolves through a Ref.
  bool IsDestroyed() const { return m_destroyed; }

 protected:
  void MarkDestroyed() { m_destroyed = true; }

 private:
  uint32_t m_handleIndex{0};
  uint32_t m_handleGeneration{0};
  bool m_destroyed{false};
};

namespace detail {
Object* ResolveHandle(uint32_t index, uint32_t generation);
}

// A weak handle. `if (auto* t = ref.get())` is the only way in; a destroyed target gives nullptr.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) {
      m_index = target->HandleIndex();
      m_generation = target->HandleGeneration();
    }
  }
  template <typename U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
      : m_index(other.RawIndex()), m_generation(other.RawGeneration()) {}

  T* get() const {
    if (m_generation == 0) return nullptr;
    Object* o = detail::ResolveHandle(m_index, m_generation);
    if (!o || o->IsDestroyed()) return nullptr;
    return static_cast<T*>(o);
  }
  // For code that knows the target lives (it just resolved it, or owns it); a gone target is a
  // programming fault here, not a case to handle: use get() where the target may be gone.
  T* operator->() const {
    T* t = get();
    LL_ASSERT(t != nullptr && "Ref dereferenced without a live target");
    return t;
  }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return m_index == o.m_index && m_generation == o.m_generation; }
  bool Empty() const { return m_generation == 0; }
  void Reset() {
    m_index = 0;
    m_generation = 0;
  }
  uint32_t RawIndex() const { return m_index; }
  uint32_t RawGeneration() const { return m_generation; }

 private:
  uint32_t m_index{0};
  uint32_t m_generation{0};
};

}  // namespace ll
