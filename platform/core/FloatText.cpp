#include "platform/core/FloatText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ll::floattext {
namespace {

// v = digits[0].digits[1..] x 10^exp, digits without trailing zeros (none at all for zero).
struct Decimal {
  std::string digits;
  int exp{0};
};

// The correctly rounded `precision`-digit decimal of |v| (printf's %e), read without the
// locale's decimal point.
Decimal Rounded(double v, int precision) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
  Decimal d;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  if (*p == 'e') d.exp = std::atoi(p + 1);
  return d;
}

// The same count of digits one unit in the last place up or down (carries move the exponent).
Decimal Step(const Decimal& d, int delta) {
  Decimal r = d;
  uint64_t n = std::strtoull(d.digits.c_str(), nullptr, 10);
  n = delta > 0 ? n + 1 : n - 1;
  std::string s = std::to_string(n);
  const size_t count = d.digits.size();
  if (s.size() > count) {  // 999 -> 1000
    s.resize(count);
    r.exp += 1;
  } else if (s.size() < count) {  // 100 -> 99 (read as 990 of one exponent less)
    s.append(count - s.size(), '0');
    r.exp -= 1;
  }
  r.digits = s;
  return r;
}

// "DIGITSeN" with the point moved into the exponent: strtod reads it whatever the locale.
std::string IntegerForm(bool negative, const std::string& digits, long exp) {
  std::string s;
  if (negative) s += '-';
  s += digits.empty() ? std::string("0") : digits;
  s += 'e';
  s += std::to_string(exp);
  return s;
}

template <typename F>
F ReadBack(const Decimal& d) {
  const std::string s = IntegerForm(false, d.digits, d.exp - static_cast<long>(d.digits.size()) + 1);
  if constexpr (sizeof(F) == sizeof(float)) {
    return std::strtof(s.c_str(), nullptr);
  } else {
    return std::strtod(s.c_str(), nullptr);
  }
}

void TrimZeros(Decimal& d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// The shortest digits that read back to v; of several, the one nearest to v.
template <typename F>
Decimal ShortestDigits(F v) {
  const F mag = std::fabs(v);
  constexpr int kMaxDigits = sizeof(F) == sizeof(float) ? 9 : 17;
  for (int p = 1; p < kMaxDigits; ++p) {
    Decimal d = Rounded(static_cast<double>(mag), p);
    if (ReadBack<F>(d) == mag) {
      TrimZeros(d);
      return d;
    }
    // Just above a power of two the values below are twice as dense as those above, so the
    // nearest p digits may miss while a neighbour of them reads back.
    for (int delta : {-1, 1}) {
      Decimal n = Step(d, delta);
      if (ReadBack<F>(n) == mag) {
        TrimZeros(n);
        return n;
      }
    }
  }
  Decimal d = Rounded(static_cast<double>(mag), kMaxDigits);
  TrimZeros(d);
  return d;
}

template <typename F>
std::string ShortestText(F v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  std::string out = std::signbit(v) ? "-" : "";
  if (v == 0) return out + "0";
  const Decimal d = ShortestDigits(v);
  const int n = static_cast<int>(d.digits.size());
  const int x = d.exp;
  if (x < -4 || x >= 6) {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits, 1, std::string::npos);
    }
    out += x < 0 ? "e-" : "e+";
    const int ax = x < 0 ? -x : x;
    if (ax < 10) out += '0';
    out += std::to_string(ax);
  } else if (x >= 0) {
    if (n <= x + 1) {
      out += d.digits;
      out.append(static_cast<size_t>(x) + 1 - static_cast<size_t>(n), '0');
    } else {
      const size_t whole = static_cast<size_t>(x) + 1;
      out.append(d.digits, 0, whole);
      out += '.';
      out.append(d.digits, whole, std::string::npos);
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-x - 1), '0');
    out += d.digits;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool EqualsFolded(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != lower[i]) return false;
  return true;
}

// A whole text in from_chars' general grammar; false for anything else.
template <typename F>
std::optional<F> ParseWhole(std::string_view t) {
  bool negative = false;
  if (!t.empty() && t.front() == '-') {
    negative = true;
    t.remove_prefix(1);
  }
  const F sign = negative ? F(-1) : F(1);
  if (EqualsFolded(t, "inf") || EqualsFolded(t, "infinity")) return sign * std::numeric_limits<F>::infinity();
  if (t.size() >= 3 && EqualsFolded(t.substr(0, 3), "nan")) {
    std::string_view rest = t.substr(3);
    bool ok = rest.empty();
    if (!ok && rest.front() == '(' && rest.back() == ')') {
      ok = true;
      for (char c : rest.substr(1, rest.size() - 2))
        if (!IsDigit(c) && !(Lower(c) >= 'a' && Lower(c) <= 'z') && c != '_') ok = false;
    }
    if (!ok) return std::nullopt;
    return sign * std::numeric_limits<F>::quiet_NaN();
  }
  std::string digits;
  long shift = 0;  // digits after the point
  size_t i = 0, mantissaDigits = 0;
  bool nonZero = false;
  for (; i < t.size() && IsDigit(t[i]); ++i, ++mantissaDigits) digits += t[i];
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && IsDigit(t[i]); ++i, ++mantissaDigits, ++shift) digits += t[i];
  }
  if (mantissaDigits == 0) return std::nullopt;
  for (char c : digits)
    if (c != '0') nonZero = true;
  long exp = 0;
  if (i < t.size()) {
    if (Lower(t[i]) != 'e') return std::nullopt;
    ++i;
    bool expNegative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
    if (i == t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
      if (!IsDigit(t[i])) return std::nullopt;
      if (exp < 1000000) exp = exp * 10 + (t[i] - '0');
    }
    if (expNegative) exp = -exp;
  }
  const std::string s = IntegerForm(negative, digits, exp - shift);
  F v;
  if constexpr (sizeof(F) == sizeof(float)) {
    v = std::strtof(s.c_str(), nullptr);
  } else {
    v = std::strtod(s.c_str(), nullptr);
  }
  if (std::isinf(v)) return std::nullopt;      // too large for the type
  if (v == 0 && nonZero) return std::nullopt;  // so small it reads as zero
  return v;
}
}  // namespace

std::string Shortest(double v) { return ShortestText(v); }
std::string Shortest(float v) { return ShortestText(v); }

std::string Fixed(double v, int decimals) {
  const int size = std::snprintf(nullptr, 0, "%.*f", decimals, v);
  std::string s(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%.*f", decimals, v);
  s.pop_back();
  for (char& c : s)
    if (c == ',') c = '.';  // a comma-decimal locale's point
  return s;
}

std::optional<double> ParseWholeDouble(std::string_view text) { return ParseWhole<double>(text); }
std::optional<float> ParseWholeFloat(std::string_view text) { return ParseWhole<float>(text); }

}  // namespace ll::floattext
