// Templates: object trees as JSON data files under resources/ ("Prefab/Player" is
// resources/Prefab/Player.json), instantiated into the scene. A component registry maps the
// type names of a file to factories; each component reads its own fields (ReadFields).
//
// File form (every key optional but "name"):
//   { "name": "Player", "tag": "Player", "active": true,
//     "position": [x,y,z], "rotation": [x,y,z] (degrees), "scale": [x,y,z] or s,
//     "components": [ { "type": "PlayerProxy", "speed": 5.0 } ],
//     "children": [ { ... }, { "include": "Prefab/Wheel", "name": "001", "position": [..] } ] }
// "include" builds another template in place; the including node's name, tag, active flag,
// transform, extra components and children apply on top. Main thread only.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace ll {

class Component;
class GameObject;

// Bounds of what a template may ask for; beyond them, one error line and the game goes on with
// what it has. A file nesting objects and lists deeper than kMaxTemplateNesting is refused
// like a malformed one ("FILE:LINE:COLUMN: ..."), as is a number that does not fit a float or
// a 32-bit integer. Instantiation stops at kMaxInstantiateObjects objects, builds no object
// deeper than kMaxObjectDepth levels below the scene's top and no include deeper than
// kMaxIncludeDepth; an include of a template that is already being built (a cycle) is not
// built.
inline constexpr int kMaxTemplateNesting = 128;
inline constexpr int kMaxInstantiateObjects = 100'000;
inline constexpr int kMaxObjectDepth = 256;
inline constexpr int kMaxIncludeDepth = 16;

struct Template;  // platform/scene/TemplateJson.h: the parsed tree, for the code that walks it

// Loads (and caches) a template. Missing: nothing, no log (callers log their own line).
// Malformed: one error line "FILE:LINE:COLUMN: REASON" and nothing.
std::shared_ptr<const Template> LoadTemplate(std::string_view path);
// Parses template text; `name` is used in the error line.
std::shared_ptr<const Template> ParseTemplate(std::string_view name, std::string_view text);
void ClearTemplateCache();

// Builds the tree under `parent` (a root when nullptr), at `position` (world) when given,
// runs the creation steps, and returns the top object. Unknown component types are logged.
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr, const glm::vec3* position = nullptr);
GameObject* Instantiate(const Template& t, GameObject* parent, const glm::vec3& position);

// Reads the fields of one component entry with defaults kept on absence or mismatch.
class FieldReader {
 public:
  FieldReader(const nlohmann::json& j, std::string_view context) : m_json(j), m_context(context) {}
  bool Has(std::string_view name) const;
  void Read(std::string_view name, int& out) const;
  void Read(std::string_view name, float& out) const;
  void Read(std::string_view name, bool& out) const;
  void Read(std::string_view name, std::string& out) const;
  void Read(std::string_view name, glm::vec2& out) const;
  void Read(std::string_view name, glm::vec3& out) const;
  // Colours: [r,g,b] / [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  void Read(std::string_view name, glm::vec4& out) const;
  void Read(std::string_view name, std::vector<std::string>& out) const;
  void Read(std::string_view name, std::vector<int>& out) const;
  void Read(std::string_view name, std::vector<float>& out) const;
  void Read(std::string_view name, std::vector<glm::vec3>& out) const;
  const nlohmann::json* Raw(std::string_view name) const;
  const nlohmann::json& Json() const { return m_json; }

 private:
  void Mismatch(std::string_view name, const char* expected) const;
  const nlohmann::json& m_json;
  std::string_view m_context;
};

// Maps a type name in a template to a factory.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Add(std::string name, Factory f);
  template <typename T>
  static void Add(std::string name) {
    Add(std::move(name), [] {
      auto c = std::unique_ptr<Component>(new T());
      c->SetHookMask(ComponentHookMask<T>());
      return c;
    });
  }
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
};

}  // namespace ll
