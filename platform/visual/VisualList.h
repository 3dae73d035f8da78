// VisualList<T>: the live instances of one visual component type, so that the renderer walks
// them without searching the scene. A component joins in OnEnable and leaves in OnDisable or its
// destructor (a scene clear frees objects without OnDisable). Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ll {

template <typename T>
class VisualList {
 public:
  // Every enabled instance of T on an active object, in no particular order.
  static const std::vector<T*>& All() { return Items(); }

  void Join(T* self) {
    if (m_index >= 0) return;
    m_index = static_cast<int32_t>(Items().size());
    Items().push_back(self);
  }
  void Leave() {
    if (m_index < 0) return;
    auto& v = Items();
    T* last = v.back();
    v[static_cast<size_t>(m_index)] = last;
    last->m_list.m_index = m_index;
    v.pop_back();
    m_index = -1;
  }
  bool Joined() const { return m_index >= 0; }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  int32_t m_index{-1};
};

}  // namespace ll
