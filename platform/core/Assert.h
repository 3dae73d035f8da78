// LL_ASSERT(expr): a check of a programmer error, a contract that no file, stored value, input
// script or option can break (a destroyed object's Ref dereferenced with ->, a routine frame
// resumed by the wrong owner). Bad data is never asserted: it is logged and defaulted.
//
// Where asserts are on (builds without NDEBUG, so the debug and sanitizer builds, or any build
// with LL_ENABLE_ASSERTS defined), a failed check writes "assertion failed: EXPR at FILE:LINE in
// FUNCTION" to stderr and aborts. In release builds the check is compiled out: the expression
// is still compiled (so it cannot rot) but never evaluated.
#pragma once

#if !defined(NDEBUG) || defined(LL_ENABLE_ASSERTS)
#define LL_ASSERTS_ON 1
#else
#define LL_ASSERTS_ON 0
#endif

namespace ll::detail {
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, const char* function) noexcept;
}  // namespace ll::detail

#if LL_ASSERTS_ON
#define LL_ASSERT(expr) \
  (static_cast<bool>(expr) ? static_cast<void>(0) : ::ll::detail::AssertFailed(#expr, __FILE__, __LINE__, __func__))
#else
#define LL_ASSERT(expr) static_cast<void>(sizeof(static_cast<bool>(expr)))
#endif
