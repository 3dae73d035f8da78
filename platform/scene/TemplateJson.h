// A parsed template's JSON tree, for the few readers that walk it (the template and scene
// readers, components that read raw JSON fields). Everything else includes Template.h, which
// only forward-declares the JSON type.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/Template.h"

namespace ll {

struct Template {
  std::string path;     // resource path it came from
  nlohmann::json root;  // the top object
};

}  // namespace ll
