/*
 * Holds posted callbacks under a mutex and runs the due ones outside it.
 */
#include "sdkbundle/MainThreadQueue.h"

#include <algorithm>

#include "platform/sdk/AdNetwork.h"

namespace OrbGames::Bundles::Internal {

void MainThreadQueue::Post(double due, uint64_t serial, std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_items.push_back(Item{due, serial, std::move(fn)});
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_items.size();
}

void MainThreadQueue::Pump(double now, ll::sdk::AdNetwork* network) {
  // Waits before taking the lock, because the network's thread needs that lock in Post to hand
  // over its callbacks.
  if (network) network->WaitDelivered(now);
  m_ready.clear();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Later items stay in front: at now = 5, dues 4, 7, 5 keep 7 and release 4 and 5.
    auto split = std::stable_partition(m_items.begin(), m_items.end(), [&](const Item& i) { return i.due > now; });
    std::move(split, m_items.end(), std::back_inserter(m_ready));
    m_items.erase(split, m_items.end());
  }
  std::sort(m_ready.begin(), m_ready.end(),
            [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.serial < b.serial; });
  auto batch = std::move(m_ready);
  m_ready.clear();
  for (auto& item : batch)
    if (item.fn) item.fn();
}

}  // namespace OrbGames::Bundles::Internal
