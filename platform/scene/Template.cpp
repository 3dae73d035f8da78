#include "platform/scene/Template.h"

#include <map>
#include <unordered_map>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace ll {
namespace {
using nlohmann::json;

std::unordered_map<std::string, std::shared_ptr<const Template>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const Template>> c;
  return c;
}
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> f;
  return f;
}

void LineColumn(std::string_view text, size_t byte, int& line, int& col) {
  line = 1;
  col = 1;
  if (byte > 0) --byte;  // the parser reports one past the offending character
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
}

bool ReadVec3(const json& j, glm::vec3& out) {
  if (j.is_number()) {
    float s = j.get<float>();
    out = glm::vec3(s);
    return true;
  }
  if (!j.is_array() || j.size() != 3) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  out = glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return true;
}

constexpr int kMaxIncludeDepth = 16;

GameObject* Build(const json& node, GameObject* parent, const std::string& context, int depth);

void ApplyNode(const json& node, GameObject& obj, const std::string& context, int depth) {
  if (auto it = node.find("name"); it != node.end() && it->is_string()) obj.SetName(it->get<std::string>());
  if (auto it = node.find("tag"); it != node.end() && it->is_string()) obj.SetTag(it->get<std::string>());
  glm::vec3 v;
  if (auto it = node.find("position"); it != node.end() && ReadVec3(*it, v)) obj.transform().SetLocalPosition(v);
  if (auto it = node.find("rotation"); it != node.end() && ReadVec3(*it, v)) obj.transform().SetLocalEulerAngles(v);
  if (auto it = node.find("scale"); it != node.end() && ReadVec3(*it, v)) obj.transform().SetLocalScale(v);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const json& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        LogError(Format("{0}: a component entry of {1} has no type", context, obj.name()));
        continue;
      }
      std::string type = c["type"].get<std::string>();
      std::unique_ptr<Component> comp = ComponentRegistry::Create(type);
      if (!comp) {
        LogError(Format("{0}: unknown component type {1} on {2}", context, type, obj.name()));
        continue;
      }
      Component* raw = obj.AttachComponent(std::move(comp), false);
      raw->ReadFields(FieldReader(c, context));
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const json& ch : *it)
      if (ch.is_object()) Build(ch, &obj, context, depth);
  if (auto it = node.find("active"); it != node.end() && it->is_boolean() && !it->get<bool>()) obj.SetActive(false);
}

GameObject* Build(const json& node, GameObject* parent, const std::string& context, int depth) {
  if (auto inc = node.find("include"); inc != node.end() && inc->is_string()) {
    if (depth >= kMaxIncludeDepth) {
      LogError(Format("{0}: includes nest deeper than {1} (a cycle?)", context, kMaxIncludeDepth));
      return nullptr;
    }
    std::string path = inc->get<std::string>();
    auto t = LoadTemplate(path);
    if (!t) {
      LogError(Format("{0}: included template {1} is missing or malformed", context, path));
      return nullptr;
    }
    GameObject* obj = Build(t->root, parent, t->path, depth + 1);
    if (obj) ApplyNode(node, *obj, context, depth + 1);
    return obj;
  }
  GameObject* obj = Scene::Main().CreateObject("GameObject", parent);
  obj->BeginTemplateBuild();
  ApplyNode(node, *obj, context, depth);
  return obj;
}
}  // namespace

std::shared_ptr<const Template> ParseTemplate(std::string_view name, std::string_view text) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    int line = 0, col = 0;
    LineColumn(text, e.byte, line, col);
    std::string what = e.what();
    // Keep the reason, drop the library's own id and position prefix.
    if (auto p = what.find("column "); p != std::string::npos)
      if (auto q = what.find(": ", p); q != std::string::npos) what = what.substr(q + 2);
    LogError(Format("{0}:{1}:{2}: {3}", name, line, col, what));
    return nullptr;
  }
  if (!root.is_object()) {
    LogError(Format("{0}:1:1: a template must be a JSON object", name));
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  t->path = std::string(name);
  t->root = std::move(root);
  return t;
}

std::shared_ptr<const Template> LoadTemplate(std::string_view path) {
  auto& cache = Cache();
  std::string key(path);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto text = res::ReadText(path, {".json"});
  if (!text) return nullptr;
  auto t = ParseTemplate(res::Root() + "/" + key + ".json", *text);
  if (t) {
    auto copy = std::make_shared<Template>(*t);
    copy->path = key;
    cache.emplace(key, copy);
    return copy;
  }
  return nullptr;
}

void ClearTemplateCache() { Cache().clear(); }

GameObject* Instantiate(const Template& t, GameObject* parent, const glm::vec3* position) {
  GameObject* obj = Build(t.root, parent, t.path, 0);
  if (!obj) return nullptr;
  if (position) obj->transform().SetPosition(*position);
  obj->FinishTemplateBuild();
  return obj;
}

GameObject* Instantiate(const Template& t, GameObject* parent, const glm::vec3& position) {
  return Instantiate(t, parent, &position);
}

// ---- FieldReader ----
bool FieldReader::Has(std::string_view name) const { return m_json.contains(name); }
const json* FieldReader::Raw(std::string_view name) const {
  auto it = m_json.find(name);
  return it == m_json.end() ? nullptr : &*it;
}
void FieldReader::Mismatch(std::string_view name, const char* expected) const {
  LogWarning(Format("{0}: field {1} of {2} is not {3}; default kept", m_context, name,
                    m_json.value("type", std::string("?")), expected));
}
void FieldReader::Read(std::string_view name, int& out) const {
  if (auto* j = Raw(name)) {
    if (j->is_number_integer())
      out = j->get<int>();
    else if (j->is_number())
      out = static_cast<int>(j->get<double>());
    else
      Mismatch(name, "an integer");
  }
}
void FieldReader::Read(std::string_view name, float& out) const {
  if (auto* j = Raw(name)) {
    if (j->is_number())
      out = j->get<float>();
    else
      Mismatch(name, "a number");
  }
}
void FieldReader::Read(std::string_view name, bool& out) const {
  if (auto* j = Raw(name)) {
    if (j->is_boolean())
      out = j->get<bool>();
    else
      Mismatch(name, "true or false");
  }
}
void FieldReader::Read(std::string_view name, std::string& out) const {
  if (auto* j = Raw(name)) {
    if (j->is_string())
      out = j->get<std::string>();
    else
      Mismatch(name, "a text");
  }
}
void FieldReader::Read(std::string_view name, glm::vec2& out) const {
  if (auto* j = Raw(name)) {
    if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number())
      out = glm::vec2((*j)[0].get<float>(), (*j)[1].get<float>());
    else
      Mismatch(name, "[x, y]");
  }
}
void FieldReader::Read(std::string_view name, glm::vec3& out) const {
  if (auto* j = Raw(name)) {
    glm::vec3 v;
    if (ReadVec3(*j, v))
      out = v;
    else
      Mismatch(name, "[x, y, z]");
  }
}
void FieldReader::Read(std::string_view name, glm::vec4& out) const {
  auto* j = Raw(name);
  if (!j) return;
  if (j->is_string()) {
    std::string s = j->get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        auto hex = [&](size_t i) -> int {
          auto v = std::stoi(s.substr(i, 2), nullptr, 16);
          return v;
        };
        bool ok = s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (ok) {
          out = glm::vec4(hex(1) / 255.f, hex(3) / 255.f, hex(5) / 255.f, s.size() == 9 ? hex(7) / 255.f : 1.f);
          return;
        }
      }
    }
    Mismatch(name, "a colour");
    return;
  }
  if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
    for (auto& e : *j)
      if (!e.is_number()) return Mismatch(name, "a colour");
    out = glm::vec4((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                    j->size() == 4 ? (*j)[3].get<float>() : 1.f);
    return;
  }
  Mismatch(name, "a colour");
}
void FieldReader::Read(std::string_view name, std::vector<std::string>& out) const {
  if (auto* j = Raw(name)) {
    if (!j->is_array()) return Mismatch(name, "a list of texts");
    std::vector<std::string> v;
    for (auto& e : *j) {
      if (!e.is_string()) return Mismatch(name, "a list of texts");
      v.push_back(e.get<std::string>());
    }
    out = std::move(v);
  }
}
void FieldReader::Read(std::string_view name, std::vector<int>& out) const {
  if (auto* j = Raw(name)) {
    if (!j->is_array()) return Mismatch(name, "a list of integers");
    std::vector<int> v;
    for (auto& e : *j) {
      if (!e.is_number()) return Mismatch(name, "a list of integers");
      v.push_back(e.get<int>());
    }
    out = std::move(v);
  }
}
void FieldReader::Read(std::string_view name, std::vector<float>& out) const {
  if (auto* j = Raw(name)) {
    if (!j->is_array()) return Mismatch(name, "a list of numbers");
    std::vector<float> v;
    for (auto& e : *j) {
      if (!e.is_number()) return Mismatch(name, "a list of numbers");
      v.push_back(e.get<float>());
    }
    out = std::move(v);
  }
}
void FieldReader::Read(std::string_view name, std::vector<glm::vec3>& out) const {
  if (auto* j = Raw(name)) {
    if (!j->is_array()) return Mismatch(name, "a list of points");
    std::vector<glm::vec3> v;
    for (auto& e : *j) {
      glm::vec3 p;
      if (!ReadVec3(e, p)) return Mismatch(name, "a list of points");
      v.push_back(p);
    }
    out = std::move(v);
  }
}

// ---- ComponentRegistry ----
void ComponentRegistry::Add(std::string name, Factory f) { Factories()[std::move(name)] = std::move(f); }
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& f = Factories();
  auto it = f.find(name);
  if (it == f.end()) return nullptr;
  return it->second();
}
bool ComponentRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

}  // namespace ll
