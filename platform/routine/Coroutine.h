// <coroutine>, or where the standard library lacks it (the browser build's has only the
// experimental header) the few parts the routines use, over the compiler's coroutine builtins:
// coroutine_traits, coroutine_handle, noop_coroutine, suspend_always and suspend_never.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>
#include <functional>
#include <type_traits>

namespace std {  // NOLINT(cert-dcl58-cpp): the compiler looks these names up in std

// Gives the compiler the types it needs to build a coroutine: the promise type is looked up in the
// return type, and handles wrap one raw frame pointer. The typed handle derives from the untyped
// one and adds only the step between promise and frame, so slicing it to coroutine_handle<> loses
// nothing needed to resume. Handles own nothing: copies share a frame, and once one of them calls
// destroy() the others dangle. Resuming or destroying needs a suspended frame, which is not
// checked here.
template <typename R, typename = void>
struct __ll_coroutine_traits_base {};
// Chosen when R names a promise_type, as ll::Routine does; for int, say, void_t drops out and the
// empty base remains.
template <typename R>
struct __ll_coroutine_traits_base<R, void_t<typename R::promise_type> > {
  using promise_type = typename R::promise_type;
};
template <typename R, typename... Args>
struct coroutine_traits : __ll_coroutine_traits_base<R> {};

template <typename Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(nullptr_t) noexcept {}
  static coroutine_handle from_address(void* a) noexcept {
    coroutine_handle h;
    h.m_ptr = a;
    return h;
  }
  constexpr void* address() const noexcept { return m_ptr; }
  constexpr explicit operator bool() const noexcept { return m_ptr != nullptr; }
  // True once the frame is suspended at its final suspend point; a null handle must not be asked.
  bool done() const { return __builtin_coro_done(m_ptr); }
  void operator()() const { resume(); }
  void resume() const { __builtin_coro_resume(m_ptr); }
  void destroy() const { __builtin_coro_destroy(m_ptr); }
  friend bool operator==(coroutine_handle a, coroutine_handle b) noexcept { return a.m_ptr == b.m_ptr; }

 protected:
  void* m_ptr{nullptr};
};

template <typename Promise>
struct coroutine_handle : coroutine_handle<> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(nullptr_t) noexcept {}
  static coroutine_handle from_address(void* a) noexcept {
    coroutine_handle h;
    h.m_ptr = a;
    return h;
  }
  static coroutine_handle from_promise(Promise& p) noexcept {
    coroutine_handle h;
    // The flag true steps from promise to frame, false in promise() the other way; both pass
    // alignof(Promise) because the distance depends on it.
    h.m_ptr = __builtin_coro_promise(std::addressof(p), alignof(Promise), true);
    return h;
  }
  Promise& promise() const {
    return *static_cast<Promise*>(__builtin_coro_promise(this->m_ptr, alignof(Promise), false));
  }
};

struct noop_coroutine_promise {};
template <>
struct coroutine_handle<noop_coroutine_promise> : coroutine_handle<> {
  // These hide the base members, not override them: through a plain coroutine_handle<> the calls
  // reach the builtin's no-op frame.
  constexpr explicit operator bool() const noexcept { return true; }
  constexpr bool done() const noexcept { return false; }
  void operator()() const noexcept {}
  void resume() const noexcept {}
  void destroy() const noexcept {}

 private:
  friend coroutine_handle noop_coroutine() noexcept;
  coroutine_handle() noexcept { this->m_ptr = __builtin_coro_noop(); }
};
using noop_coroutine_handle = coroutine_handle<noop_coroutine_promise>;
inline noop_coroutine_handle noop_coroutine() noexcept { return noop_coroutine_handle(); }

struct suspend_always {
  constexpr bool await_ready() const noexcept { return false; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};
struct suspend_never {
  // Being ready skips await_suspend, so the coroutine runs straight on.
  constexpr bool await_ready() const noexcept { return true; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif
