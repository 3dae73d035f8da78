/*
 * Checks the conversion between enum values and text in both directions. Two small enums get their
 * names through EnumNames specializations, and EnumToString, EnumTypeName and EnumTryParse work
 * from those tables. Values without a name travel as decimal numbers, limited by the range of the
 * underlying type.
 */
#include <gtest/gtest.h>

#include "frame/EnumNames.h"

namespace names_fixture {
// The gap between 1 and 5 makes a value differ from its position in the table, so a lookup by
// index would fail.
enum class Color : int32_t { Red = 0, DarkBlue = 1, Green = 5 };
enum class Small : uint8_t { A = 0, B = 1 };
}  // namespace names_fixture

template <>
struct EnumNames<names_fixture::Color> {
  static constexpr std::string_view typeName = "Color";
  static constexpr EnumName<names_fixture::Color> names[] = {{names_fixture::Color::Red, "Red"},
                                                             {names_fixture::Color::DarkBlue, "DarkBlue"},
                                                             {names_fixture::Color::Green, "Green"}};
};
template <>
struct EnumNames<names_fixture::Small> {
  static constexpr std::string_view typeName = "Small";
  static constexpr EnumName<names_fixture::Small> names[] = {{names_fixture::Small::A, "A"},
                                                             {names_fixture::Small::B, "B"}};
};

namespace {
using names_fixture::Color;
using names_fixture::Small;

TEST(EnumNames, ToStringGivesTheNameOrTheNumber) {
  EXPECT_EQ(EnumToString(Color::Red), "Red");
  EXPECT_EQ(EnumToString(Color::Green), "Green");
  EXPECT_EQ(EnumToString(static_cast<Color>(7)), "7");
  EXPECT_EQ(EnumToString(static_cast<Color>(-2)), "-2");
  // The underlying type is a byte, and the result must be its digits, not a character with that
  // code.
  EXPECT_EQ(EnumToString(static_cast<Small>(200)), "200");
  EXPECT_EQ(EnumTypeName<Color>(), "Color");
}

TEST(EnumNames, TryParseNamesNumbersAndFailures) {
  struct Case {
    const char* text;
    bool ignoreCase;
    std::optional<Color> expected;
  };
  // Surrounding white space, carriage return included, is dropped and a leading plus is accepted.
  // What remains must be one whole name or number, so 1x and two names in a row fail.
  const Case cases[] = {
      {"DarkBlue", false, Color::DarkBlue},  {"darkblue", false, std::nullopt}, {"darkblue", true, Color::DarkBlue},
      {" Green\r", false, Color::Green},     {"5", false, Color::Green},        {"+1", false, Color::DarkBlue},
      {"9", false, static_cast<Color>(9)},  // a number is taken as the value itself
      {"-3", false, static_cast<Color>(-3)}, {"Purple", true, std::nullopt},    {"", true, std::nullopt},
      {"   ", true, std::nullopt},           {"1x", true, std::nullopt},        {"Red Green", true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(EnumTryParse<Color>(c.text, c.ignoreCase), c.expected) << "'" << c.text << "'";
}

TEST(EnumNames, TryParseRejectsNumbersOutsideTheUnderlyingType) {
  // 255 is the largest uint8_t value. 256 and -1 must fail instead of wrapping round to 0 and 255.
  EXPECT_EQ(EnumTryParse<Small>("255", false), static_cast<Small>(255));
  EXPECT_EQ(EnumTryParse<Small>("256", false), std::nullopt);
  EXPECT_EQ(EnumTryParse<Small>("-1", false), std::nullopt);
}
}  // namespace
