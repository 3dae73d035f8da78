// BundleEvent: the bundle's event type: callbacks added (with an id to remove them by) and
// raised in the order they were added; a callback may add or remove callbacks while the event
// is raised (the raise works on the list as it was when it began). Main thread only.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace OrbGames::Bundles::Internal {

template <typename... Args>
class BundleEvent {
 public:
  using Callback = std::function<void(Args...)>;
  int Add(Callback cb) {
    m_list.emplace_back(++m_nextId, std::move(cb));
    return m_nextId;
  }
  void Remove(int id) {
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
      if (it->first == id) {
        m_list.erase(it);
        return;
      }
    }
  }
  void Clear() { m_list.clear(); }
  bool HasSubscribers() const { return !m_list.empty(); }
  void Invoke(Args... args) const {
    auto copy = m_list;
    for (auto& entry : copy)
      if (entry.second) entry.second(args...);
  }

 private:
  std::vector<std::pair<int, Callback>> m_list;
  int m_nextId{0};
};

}  // namespace OrbGames::Bundles::Internal
