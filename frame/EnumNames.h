// Names of enumeration values: keys built from a value's name ("SignInDay") and table cells
// that name a value. The owner of an enumeration specialises EnumNames<E> beside it:
//
//   template <>
//   struct EnumNames<TaskType> {
//     static constexpr std::string_view typeName = "TaskType";
//     static constexpr EnumName<TaskType> names[] = {
//         {TaskType::Nothing, "Nothing"}, {TaskType::SignInDay, "SignInDay"}, ...};
//   };
//
// Index: EnumName, EnumNames (the trait), NamedEnum, EnumTypeName, EnumToString, EnumTryParse,
//        kEnumNameTexts.
#pragma once
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// One value and its name.
template <typename E>
struct EnumName {
  E value{};
  std::string_view name{};
};

// Specialised per enumeration with `typeName` and `names` (see above); no primary definition.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
  { EnumNames<E>::typeName } -> std::convertible_to<std::string_view>;
  EnumNames<E>::names[0].name;
};

// The enumeration's own name ("TaskType").
template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
  return EnumNames<E>::typeName;
}

// The value's name, or its number in decimal when the table has no name for it.
template <NamedEnum E>
std::string EnumToString(E value) {
  for (const auto& n : EnumNames<E>::names)
    if (n.value == value) return std::string(n.name);
  using U = std::underlying_type_t<E>;
  return std::to_string(static_cast<std::conditional_t<std::is_signed_v<U>, int64_t, uint64_t>>(value));
}

namespace enum_detail {
inline bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (ignoreCase) {
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    }
    if (x != y) return false;
  }
  return true;
}
inline std::string_view TrimBlanks(std::string_view t) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!t.empty() && ws(t.front())) t.remove_prefix(1);
  while (!t.empty() && ws(t.back())) t.remove_suffix(1);
  return t;
}
}  // namespace enum_detail

// The value named by `text` (white space around it ignored; letters compared without case
// when `ignoreCase`), or the value of a decimal number ("3", "-1") that fits the underlying
// type, named or not. Nothing for an empty text, an unknown name or a number out of range.
template <NamedEnum E>
std::optional<E> EnumTryParse(std::string_view text, bool ignoreCase) {
  text = enum_detail::TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  char c = text.front();
  if ((c >= '0' && c <= '9') || c == '-' || c == '+') {
    if (c == '+') text.remove_prefix(1);
    std::underlying_type_t<E> v{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return static_cast<E>(v);
  }
  for (const auto& n : EnumNames<E>::names)
    if (enum_detail::SameText(n.name, text, ignoreCase)) return n.value;
  return std::nullopt;
}

// The names of E's values in table order, as a constant array (the parts of a family of
// stored keys built from the names, platform/prefs/StoredKey.h).
template <NamedEnum E>
inline constexpr auto kEnumNameTexts = [] {
  std::array<std::string_view, std::size(EnumNames<E>::names)> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = EnumNames<E>::names[i].name;
  return out;
}();
