// MainThreadQueue: brings the ad network's callbacks from its worker thread to the main thread.
// Post (any thread) keeps a callback with its due time and serial; Pump (main thread, once a
// frame) first waits until the network has handed over every callback due by now, then runs,
// in order of (due, serial), those due by now that were posted before the pump began.
// Callbacks posted while the pump runs wait for the next frame, so a handler that requests
// again never re-enters itself, however fast the network fails.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ll::sdk {
class AdNetwork;
}

namespace OrbGames::Bundles::Internal {

class MainThreadQueue {
 public:
  MainThreadQueue() : m_mainThread(std::this_thread::get_id()) {}
  void Post(double due, uint64_t serial, std::function<void()> fn);
  // Runs the callbacks due at `now`; `network` (when given) is waited for first.
  void Pump(double now, ll::sdk::AdNetwork* network);
  size_t Pending() const;
  // True on the thread that made the queue (the main thread).
  bool OnMainThread() const { return std::this_thread::get_id() == m_mainThread; }

 private:
  struct Item {
    double due;
    uint64_t serial;
    std::function<void()> fn;
  };
  mutable std::mutex m_mutex;
  std::vector<Item> m_items;
  std::vector<Item> m_ready;  // main thread only
  std::thread::id m_mainThread;
};

}  // namespace OrbGames::Bundles::Internal
