// FloatText: the texts of floating-point numbers that <charconv> gives (shortest round trip,
// C locale), built on snprintf/strtod for a standard library that lacks the floating-point
// std::to_chars / std::from_chars. Format.cpp uses the standard ones where they exist; the
// tests check that both give the same texts and values.
//
// Index: Shortest, Fixed, ParseWhole.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ll::floattext {

// The text of std::to_chars(v, chars_format::general): the fewest significant digits that read
// back to exactly v (the nearest such digits when several do), written fixed when the decimal
// exponent is from -4 to 5 ("500014.5", "0.0001") and as d.ddde+XX otherwise ("1e+06",
// "1.5e-07"); "inf", "-inf", "nan" and "-0" as the standard writes them.
std::string Shortest(double v);
std::string Shortest(float v);
// The text of std::to_chars(v, chars_format::fixed, decimals): "0.50".
std::string Fixed(double v, int decimals);
// The value std::from_chars(text, v) reads when it reads the whole text: an optional '-', digits
// with an optional point and exponent, "inf"/"infinity"/"nan"/"nan(...)" in any case; no
// spaces, no '+', no hex. Nothing for anything else, and for a number out of the type's range
// (too large, or so small that it reads as zero).
std::optional<double> ParseWholeDouble(std::string_view text);
std::optional<float> ParseWholeFloat(std::string_view text);

}  // namespace ll::floattext
