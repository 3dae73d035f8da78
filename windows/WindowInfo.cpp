/*
 * Fills a window's layer, animation and placement settings from its template fields. ReadFields
 * sends the three enumerations through ReadEnum, which checks them against a list of names, and
 * passes the other fields straight to the reader.
 */
#include "windows/WindowInfo.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Template.h"

namespace {
// Reads an enumeration given by name (one of `names`) or by number (0..count-1).
template <typename E, size_t N>
void ReadEnum(const ll::FieldReader& f, const char* field, const char* const (&names)[N], E& out) {
  const nlohmann::json* j = f.Raw(field);
  if (!j) return;  // the field is absent: the default stays
  if (j->is_number_integer()) {
    int v = j->get<int>();
    if (v >= 0 && v < static_cast<int>(N)) {
      out = static_cast<E>(v);
      return;
    }
  } else if (j->is_string()) {
    // The index of the name becomes the value: "Tips" is at 2 and gives WindowType::Tips. Case
    // counts, so "tips" matches nothing and ends in the warning.
    for (size_t i = 0; i < N; ++i)
      if (j->get<std::string>() == names[i]) {
        out = static_cast<E>(i);
        return;
      }
  }
  ll::LogWarning(std::string("WindowInfo: ") + field + " " + j->dump() + " is not a known value; default kept");
}

// The names must keep the order of the enumerations. Their count also limits the numbers accepted:
// 0..3 here, 0..5 for kAnimTypes.
const char* const kWindowTypes[] = {"Normal", "Modal", "Tips", "System"};
const char* const kAnimTypes[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};
}  // namespace

void WindowInfo::ReadFields(const ll::FieldReader& f) {
  ReadEnum(f, "windowType", kWindowTypes, windowType);
  ReadEnum(f, "openAnimType", kAnimTypes, openAnimType);
  ReadEnum(f, "closeAnimType", kAnimTypes, closeAnimType);
  f.Read("animTime", animTime);
  f.Read("closeOnEmpty", closeOnEmpty);
  f.Read("mask", mask);
  f.Read("defaultPos", defaultPos);
  f.Read("openPos", openPos);
  f.Read("group", group);
}
