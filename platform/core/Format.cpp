/*
 * Turns numbers and booleans into text and back without regard to the locale, and supplies the
 * small string helpers this needs. The numeric parsers trim the text, drop one leading '+' and
 * must then consume all the rest, or they return nothing. Trim and Split return views into the
 * caller's text, which has to outlive them.
 */
#include "platform/core/Format.h"

#include <charconv>

#include "platform/core/FloatText.h"

// A standard library with the floating-point <charconv> announces it; the others (the browser
// build's) get the same texts from FloatText.
#if defined(__cpp_lib_to_chars)
#define LL_STD_FLOAT_CHARCONV 1
#else
#define LL_STD_FLOAT_CHARCONV 0
#endif
#include <cmath>
#include <cstdio>

namespace ll {

std::string ToText(int32_t v) { return std::to_string(v); }
std::string ToText(int64_t v) { return std::to_string(v); }
std::string ToText(uint32_t v) { return std::to_string(v); }
std::string ToText(uint64_t v) { return std::to_string(v); }
// ParseBool reads these back, since it ignores case.
std::string ToText(bool v) { return v ? "True" : "False"; }

namespace {
template <typename F>
std::string FloatText(F v) {
  // Handled before the conversion, whose own spellings would be \"nan\" and \"inf\".
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
#if LL_STD_FLOAT_CHARCONV
  // Ample for the shortest form, whose longest double texts, such as -1.7976931348623157e+308,
  // take 24 characters.
  char buf[64];
  // to_chars ignores the locale and gives the shortest round-trip form.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
  std::string s(buf, r.ptr);
#else
  std::string s = floattext::Shortest(v);
#endif
  // Negative zero loses its sign; other negative values keep theirs.
  if (s == "-0") s = "0";
  return s;
}
}  // namespace

std::string ToText(float v) { return FloatText(v); }
std::string ToText(double v) { return FloatText(v); }

std::string ToTextFixed(double v, int decimals) {
#if LL_STD_FLOAT_CHARCONV
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
#else
  return floattext::Fixed(v, decimals);
#endif
}

// Replaces {n} with args[n] in a single pass, so braces inside an argument are not expanded again.
// A placeholder that is no valid index stays in the text: with two arguments, {2} is printed as it
// stands.
std::string FormatList(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{') {
      size_t close = pattern.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view idx = pattern.substr(i + 1, close - i - 1);
        int n = -1;
        auto r = std::from_chars(idx.data(), idx.data() + idx.size(), n);
        // The whole text between the braces must be the number, so {0x} and {} are not
        // placeholders.
        if (r.ec == std::errc() && r.ptr == idx.data() + idx.size() && n >= 0 && static_cast<size_t>(n) < args.size()) {
          out += args[static_cast<size_t>(n)];
          // Lands on the closing brace; the loop's increment then steps past it.
          i = close;
          continue;
        }
      }
    }
    // After a failed placeholder only the '{' is copied and the scan resumes right behind it, so
    // \"{{0}\" gives a brace followed by the first argument.
    out += c;
  }
  return out;
}

std::string_view Trim(std::string_view t) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!t.empty() && ws(t.front())) t.remove_prefix(1);
  while (!t.empty() && ws(t.back())) t.remove_suffix(1);
  return t;
}

// Changes A to Z alone, so the bytes of UTF-8 letters outside ASCII pass through intact.
std::string ToLower(std::string_view t) {
  std::string s(t);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return ToLower(a) == ToLower(b);
}

// Keeps empty pieces and returns at least one: \"a//b\" gives \"a\", \"\", \"b\", and an empty
// text gives one empty piece. Callers can therefore use the first piece unchecked.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t p = text.find(sep, start);
    if (p == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    start = p + 1;
  }
}

namespace {
template <typename T>
std::optional<T> ParseIntegral(std::string_view text) {
  text = Trim(text);
  // std::from_chars accepts no '+', so it is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // Refuses three cases: no digits, trailing characters as in \"12abc\", and overflow.
  // \"2147483648\" gives nothing as int32_t but parses as int64_t.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}
template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
#if LL_STD_FLOAT_CHARCONV
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
#else
  if constexpr (std::is_same_v<T, float>)
    return floattext::ParseWholeFloat(text);
  else
    return floattext::ParseWholeDouble(text);
#endif
}
}  // namespace

std::optional<int32_t> ParseInt(std::string_view t) { return ParseIntegral<int32_t>(t); }
std::optional<int64_t> ParseInt64(std::string_view t) { return ParseIntegral<int64_t>(t); }
std::optional<float> ParseFloat(std::string_view t) { return ParseFloating<float>(t); }
std::optional<double> ParseDouble(std::string_view t) { return ParseFloating<double>(t); }

// Accepts just the two words; \"1\" or \"yes\" gives nothing, which callers can tell from false.
std::optional<bool> ParseBool(std::string_view t) {
  t = Trim(t);
  if (EqualsIgnoreCase(t, "true")) return true;
  if (EqualsIgnoreCase(t, "false")) return false;
  return std::nullopt;
}

}  // namespace ll
