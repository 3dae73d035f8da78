// A parsed template's JSON tree, for the few readers that walk it (the template and scene
// readers, components that read raw JSON fields). Everything else includes Template.h, which
// only forward-declares the JSON type.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Template.h"

namespace ll {

struct Template {
  std::string path;     // resource path it came from
  nlohmann::json root;  // the top object
};

// The JSON text `text` under the bounds of a template (nesting at most kMaxTemplateNesting,
// numbers that fit a float or a 32-bit integer), for every JSON file the game reads: nothing
// after one error line "NAME:LINE:COLUMN: REASON" when it is malformed or out of bounds.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view name, std::string_view text);

}  // namespace ll
