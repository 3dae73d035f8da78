// Text formatting in the en-US form, whatever the machine's locale.
// Index: ToText overloads, Format("{0} and {1}", ...), ParseInt/ParseFloat/ParseBool.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ll {

std::string ToText(int32_t v);
std::string ToText(int64_t v);
std::string ToText(uint32_t v);
std::string ToText(uint64_t v);
// Shortest text that reads back to the same float ("1.5", "0.1", "3", "1E+10" style avoided).
std::string ToText(float v);
std::string ToText(double v);
std::string ToText(bool v);  // "True" / "False"
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }
template <typename E>
requires std::is_enum_v<E> std::string ToText(E v) { return ToText(static_cast<int64_t>(v)); }
// Fixed number of decimals ("0.50").
std::string ToTextFixed(double v, int decimals);

// Replaces {0}, {1}, ... with the texts of the arguments.
std::string FormatList(std::string_view pattern, const std::vector<std::string>& args);
template <typename... A>
std::string Format(std::string_view pattern, const A&... args) {
  return FormatList(pattern, std::vector<std::string>{ToText(args)...});
}

// Whole-text parses; white space around the number is allowed, nothing else.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True"/"False" in any case.
std::optional<bool> ParseBool(std::string_view text);

std::string_view Trim(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::vector<std::string_view> Split(std::string_view text, char sep);

}  // namespace ll
