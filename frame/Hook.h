// Hook: the one way code calls up the layers. A folder includes only the folders below it
// (docs/architecture.md); where it must call code above it, it declares a hook with the call's
// signature, and the top of the program installs what the call does before a game starts
// (WireGame, app/GameWiring.cpp). A hook is wiring, not game state: a test reset keeps it.
// Calling a hook that nothing installed does nothing and returns a value-initialised result.
// Main thread only.
#pragma once
#include <type_traits>
#include <utility>

namespace ll {

template <typename Sig>
class Hook;

template <typename R, typename... A>
class Hook<R(A...)> {
 public:
  using Fn = R (*)(A...);

  // Installs `fn` (a function or a lambda without captures); returns the one it replaces.
  Fn Install(Fn fn) { return std::exchange(m_fn, fn); }
  bool Installed() const { return m_fn != nullptr; }

  R operator()(A... args) const {
    if (m_fn) return m_fn(std::forward<A>(args)...);
    if constexpr (!std::is_void_v<R>) return R{};
  }

 private:
  Fn m_fn{nullptr};
};

}  // namespace ll
