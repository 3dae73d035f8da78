/*
 * Gives each Object a slot in one table and raises the slot's generation when the object dies, so
 * an old index and generation pair stops resolving even after a new object reuses the slot.
 */
#include "platform/scene/Object.h"

#include <vector>

namespace ll {
namespace {
struct Slot {
  Object* object{nullptr};
  uint32_t generation{1};
};
struct HandleTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;
};
HandleTable& Table() {
  static HandleTable t;
  return t;
}
}  // namespace

Object::Object() {
  HandleTable& t = Table();
  if (!t.freeList.empty()) {
    m_handleIndex = t.freeList.back();
    t.freeList.pop_back();
  } else {
    m_handleIndex = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  Slot& s = t.slots[m_handleIndex];
  s.object = this;
  m_handleGeneration = s.generation;
}

Object::~Object() {
  HandleTable& t = Table();
  Slot& s = t.slots[m_handleIndex];
  s.object = nullptr;
  // A handle taken at generation 1 fails the comparison in ResolveHandle once the slot holds 2.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // 0 marks an empty Ref
  t.freeList.push_back(m_handleIndex);
}

namespace detail {
Object* ResolveHandle(uint32_t index, uint32_t generation) {
  HandleTable& t = Table();
  if (index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[index];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace ll
