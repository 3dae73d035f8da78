/*
 * Turns JSON template text into shared, cached trees, and those trees into GameObjects in the main
 * scene. LoadTemplate reads and parses a text once through TemplateSax, which enforces the nesting
 * and number limits; Instantiate then walks the tree with Build and ApplyNode, which call each
 * other. Components come from the registry by type name and take their values through FieldReader,
 * where a missing or mistyped field keeps its default. The template cache and the factory table
 * are process-wide, and a component type must be registered before a template naming it is
 * instantiated, or that entry is logged and skipped.
 */
#include "platform/scene/Template.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace ll {
namespace {
using nlohmann::json;

// Keyed by resource path without ".json". The entries are shared pointers, so a template still
// held elsewhere outlives ClearTemplateCache.
std::unordered_map<std::string, std::shared_ptr<const Template>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const Template>> c;
  return c;
}
// Created at first use, so Add works even while other globals are still being initialised. The
// transparent std::less<> lets Create and Has look up a string_view without building a string.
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

// A char pointer that remembers how far the parser has read, so that errors found while
// building the tree (too deep, a number out of range) can name their line and column.
struct TrackedChars {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;
  const char* p{nullptr};
  // Points at one variable shared by all copies: the parser takes its iterators by value, so a
  // position kept inside the iterator could not be seen by the handler. The variable must outlive
  // the parse.
  const char** reached{nullptr};
  reference operator*() const { return *p; }
  TrackedChars& operator++() {
    ++p;
    *reached = p;
    return *this;
  }
  TrackedChars operator++(int) {
    TrackedChars old = *this;
    ++*this;
    return old;
  }
  bool operator==(const TrackedChars& o) const { return p == o.p; }
};

// Builds the tree of a template text like the library's own parser, and refuses what the
// game cannot take: nesting deeper than kMaxTemplateNesting (the tree is walked recursively)
// and numbers that do not fit the floats and 32-bit integers it is read into.
class TemplateSax : public nlohmann::json_sax<json> {
 public:
  // `reached` must point into the same buffer as `text`, because Reached() subtracts one from the
  // other.
  TemplateSax(json& root, std::string_view text, const char* const* reached)
      : m_root(root), m_text(text), m_reached(reached) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override {
    // Only the lower bound needs a check: the library reports integers without a minus sign
    // through number_unsigned.
    if (v < std::numeric_limits<int32_t>::min()) return OutOfRange(std::to_string(v));
    return Put(v);
  }
  bool number_unsigned(number_unsigned_t v) override {
    // The bound holds whatever field the number is meant for: 2147483647 passes and 2147483648 is
    // refused, while 2147483648.0 arrives as a float and passes.
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<int32_t>::max())) return OutOfRange(std::to_string(v));
    return Put(v);
  }
  bool number_float(number_float_t v, const string_t& token) override {
    // Written as a negated <= so that a NaN would be refused too.
    if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return OutOfRange(token);
    return Put(v);
  }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t&) override { return Fail(Reached(), "binary values are not JSON text"); }
  bool start_object(std::size_t) override { return Open(json::value_t::object); }
  bool key(string_t& k) override {
    // The slot is used by the very next event, which is this key's value, so nothing can move it
    // in between. A repeated key replaces the earlier value whole, without merging:
    // {"a":{"x":1},"a":{"y":2}} leaves only y in a.
    m_slot = &(*m_stack.back())[k];  // a repeated key: the later value wins
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::value_t::array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override {
    if (ex.id == 406) return OutOfRange(token);  // a number too large for a double
    std::string what = ex.what();
    // Keep the reason, drop the library's own id and position prefix.
    if (auto p = what.find("column "); p != std::string::npos) {
      if (auto q = what.find(": ", p); q != std::string::npos) what = what.substr(q + 2);
    } else if (what.rfind("[json.exception.", 0) == 0) {
      if (auto q = what.find("] "); q != std::string::npos) what = what.substr(q + 2);
    }
    return Fail(position, what);
  }

  // Where the error is (a byte count as the library gives it: one past the character) and why.
  size_t errorByte{0};
  std::string error;

 private:
  size_t Reached() const { return static_cast<size_t>(*m_reached - m_text.data()); }
  // Keeps the first error only. The false it returns travels back through the handler method and
  // makes the parser stop.
  bool Fail(size_t byte, std::string why) {
    if (error.empty()) {
      errorByte = byte;
      error = std::move(why);
    }
    return false;
  }
  bool OutOfRange(const std::string& token) {
    // The parser has read the number and at most one character after it.
    size_t at = m_text.rfind(token, Reached());
    // One is added because LineColumn expects one past the character. In "[3000000000]" the token
    // is found at index 1, so byte 2 is reported, which becomes column 2. When the printed number
    // differs from its spelling in the text, the read position serves instead.
    return Fail(at == std::string_view::npos ? Reached() : at + 1, "number " + token + " is out of range");
  }
  template <typename V>
  bool Put(V&& v) {
    if (m_stack.empty()) {
      // With no container open the value is the whole document, such as a bare 5. Parentheses
      // matter in json(...): braces would wrap the value in an array.
      m_root = json(std::forward<V>(v));
    } else if (m_stack.back()->is_array()) {
      m_stack.back()->emplace_back(std::forward<V>(v));
    } else {
      *m_slot = json(std::forward<V>(v));
    }
    return true;
  }
  bool Open(json::value_t kind) {
    // Checked before the push, so exactly kMaxTemplateNesting containers may be open at once, the
    // outermost included.
    if (m_stack.size() >= static_cast<size_t>(kMaxTemplateNesting))
      return Fail(Reached(), Format("objects and lists nest deeper than {0}", kMaxTemplateNesting));
    json* slot = nullptr;
    if (m_stack.empty()) {
      m_root = json(kind);
      slot = &m_root;
    } else if (m_stack.back()->is_array()) {
      slot = &m_stack.back()->emplace_back(kind);
    } else {
      *m_slot = json(kind);
      slot = m_slot;
    }
    m_stack.push_back(slot);
    return true;
  }
  bool Close() {
    m_stack.pop_back();
    return true;
  }

  json& m_root;
  std::string_view m_text;
  const char* const* m_reached;
  // The open containers, outermost first. Only the last one gains members, so the pointers to its
  // ancestors, and to itself inside its parent, stay valid until it is closed.
  std::vector<json*> m_stack;
  json* m_slot{nullptr};
};

// A single number fills all three axes: 2 gives (2, 2, 2). `out` is written only on success, so
// callers keep their default on failure.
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

// One instantiation: the chain of templates being included (to refuse a template that
// includes itself) and the objects built so far (to stop one that builds without end).
struct BuildContext {
  // Views of the `path` of templates that Instantiate's caller or an outer Build call keeps alive.
  std::vector<std::string_view> includes;
  int objects{0};
  int depth{0};         // levels below the scene's top of the object being built
  bool stopped{false};  // the object bound was reached; nothing more is built
};

GameObject* Build(const json& node, GameObject* parent, const std::string& context, int depth, BuildContext& bc);

// Applies one node's keys to an existing object. For an including node this runs a second time on
// the same object: name, tag and transform override those of the included template, while
// components and children are added to what it built.
void ApplyNode(const json& node, GameObject& obj, const std::string& context, int depth, BuildContext& bc) {
  if (auto it = node.find("name"); it != node.end() && it->is_string()) obj.SetName(it->get<std::string>());
  if (auto it = node.find("tag"); it != node.end() && it->is_string()) obj.SetTag(it->get<std::string>());
  glm::vec3 v;
  if (auto it = node.find("position"); it != node.end() && ReadVec3(*it, v)) obj.GetTransform().SetLocalPosition(v);
  if (auto it = node.find("rotation"); it != node.end() && ReadVec3(*it, v)) obj.GetTransform().SetLocalEulerAngles(v);
  if (auto it = node.find("scale"); it != node.end() && ReadVec3(*it, v)) obj.GetTransform().SetLocalScale(v);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const json& c : *it) {
      // The order of the tests matters: operator[] on a const json needs the key to exist.
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        LogError(Format("{0}: a component entry of {1} has no type", context, obj.GetName()));
        continue;
      }
      std::string type = c["type"].get<std::string>();
      std::unique_ptr<Component> comp = ComponentRegistry::Create(type);
      if (!comp) {
        LogError(Format("{0}: unknown component type {1} on {2}", context, type, obj.GetName()));
        continue;
      }
      // Ownership moves to the object here, so the raw pointer is what remains for filling the
      // fields. This happens before any child of this node is built.
      Component* raw = obj.AttachComponent(std::move(comp), false);
      raw->ReadFields(FieldReader(c, context));
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const json& ch : *it)
      if (ch.is_object() && !bc.stopped) Build(ch, &obj, context, depth, bc);
  // Comes last, after components and children are in place. Only false has an effect; true leaves
  // the object as it is.
  if (auto it = node.find("active"); it != node.end() && it->is_boolean() && !it->get<bool>()) obj.SetActive(false);
}

// A node with "include" makes no object of its own: the included template's top object takes its
// place and the node's other keys are laid over it. {"include":"A","name":"B"} builds A under
// `parent` and renames it B. Returns nullptr when the node is refused; siblings still go on unless
// bc.stopped is set.
GameObject* Build(const json& node, GameObject* parent, const std::string& context, int depth, BuildContext& bc) {
  if (bc.stopped) return nullptr;
  if (auto inc = node.find("include"); inc != node.end() && inc->is_string()) {
    const std::string path = inc->get<std::string>();
    for (std::string_view open : bc.includes) {
      if (open != path) continue;
      std::string chain;
      for (std::string_view p : bc.includes) chain += std::string(p) + " > ";
      // The chain ends with " > ", so appending {1} closes the loop: with A and B open, an include
      // of A prints "A > B > A".
      LogError(Format("{0}: include of {1} loops back to itself ({2}{1}); not built", context, path, chain));
      return nullptr;
    }
    if (depth >= kMaxIncludeDepth) {
      LogError(Format("{0}: includes nest deeper than {1}; {2} not built", context, kMaxIncludeDepth, path));
      return nullptr;
    }
    auto t = LoadTemplate(path);
    if (!t) {
      LogError(Format("{0}: included template {1} is missing or malformed", context, path));
      return nullptr;
    }
    // The local `t` keeps the path alive while its view is in the list, even if the cache is
    // cleared meanwhile.
    bc.includes.push_back(t->path);
    GameObject* obj = Build(t->root, parent, t->path, depth + 1, bc);
    // Popped before ApplyNode, since the node's own children belong to the including template.
    // They may include the same template again without that being a loop.
    bc.includes.pop_back();
    if (obj) ApplyNode(node, *obj, context, depth + 1, bc);
    return obj;
  }
  if (bc.objects >= kMaxInstantiateObjects) {
    // Unlike the depth limits, which drop one branch, this ends the whole instantiation. Objects
    // already built stay in the scene.
    bc.stopped = true;
    LogError(Format("{0}: one instantiation builds more than {1} objects; stopped under {2}", context,
                    kMaxInstantiateObjects, parent ? parent->Path() : std::string("the top")));
    return nullptr;
  }
  if (parent && bc.depth >= kMaxObjectDepth) {
    LogError(Format("{0}: objects nest deeper than {1} levels; nothing built under {2}", context, kMaxObjectDepth,
                    parent->Path()));
    return nullptr;
  }
  ++bc.objects;
  // The name stays "GameObject" unless the node has a "name" text.
  GameObject* obj = Scene::Main().CreateObject("GameObject", parent);
  // Done for each object as it is created, whereas Instantiate calls FinishTemplateBuild once, on
  // the top object, when the tree is complete.
  obj->BeginTemplateBuild();
  ++bc.depth;
  ApplyNode(node, *obj, context, depth, bc);
  --bc.depth;
  return obj;
}
}  // namespace

// Gives nothing on failure, after one error line of the form name:line:column: reason. Text left
// over after the JSON value is an error as well.
std::optional<json> ParseBoundedJson(std::string_view name, std::string_view text) {
  json root;
  const char* reached = text.data();
  TemplateSax sax(root, text, &reached);
  bool ok = false;
  try {
    ok = json::sax_parse(TrackedChars{text.data(), &reached}, TrackedChars{text.data() + text.size(), &reached}, &sax);
  } catch (const json::exception& e) {  // the handler reports every error; this is a last guard
    // `reached` is already one past the last character read, the form LineColumn expects.
    sax.errorByte = static_cast<size_t>(reached - text.data());
    sax.error = e.what();
  }
  if (!ok) {
    int line = 0, col = 0;
    LineColumn(text, sax.errorByte, line, col);
    LogError(Format("{0}:{1}:{2}: {3}", name, line, col, sax.error.empty() ? "not JSON text" : sax.error));
    return std::nullopt;
  }
  return root;
}

// `name` serves both as the prefix of error lines and as the template's path. The cache is not
// touched, so each call parses again.
std::shared_ptr<const Template> ParseTemplate(std::string_view name, std::string_view text) {
  std::optional<json> parsed = ParseBoundedJson(name, text);
  if (!parsed) return nullptr;
  json& root = *parsed;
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
  // A missing text gives nullptr without a log line here; Build and the scene loader report it
  // themselves. Failures are not cached, so the next call tries again.
  if (!text) return nullptr;
  auto t = ParseTemplate(res::Root() + "/" + key + ".json", *text);
  if (t) {
    // Parsing used the full file name so that errors point at the file. The cached copy carries
    // the resource path instead, because Build compares include paths with `path` to detect loops.
    auto copy = std::make_shared<Template>(*t);
    copy->path = key;
    cache.emplace(key, copy);
    return copy;
  }
  return nullptr;
}

void ClearTemplateCache() { Cache().clear(); }

// Returns the top object, or nullptr when it could not be built. A null `position` keeps the place
// the template gives.
GameObject* Instantiate(const Template& t, GameObject* parent, const glm::vec3* position) {
  BuildContext bc;
  bc.includes.push_back(t.path);
  // Counts the parent and its ancestors, so the depth limit covers the whole scene tree: under a
  // parent that is itself a child of a root, building starts at 2.
  for (const GameObject* p = parent; p; p = p->Parent()) ++bc.depth;
  GameObject* obj = Build(t.root, parent, t.path, 0, bc);
  if (!obj) return nullptr;
  // Set after the template's own position, which it overrides, and before the build is finished.
  if (position) obj->GetTransform().SetPosition(*position);
  obj->FinishTemplateBuild();
  return obj;
}

GameObject* Instantiate(const Template& t, GameObject* parent, const glm::vec3& position) {
  return Instantiate(t, parent, &position);
}

// ---- FieldReader ----
bool FieldReader::Has(std::string_view name) const { return m_json.contains(name); }
// nullptr means the field is absent, which the Read overloads accept silently; a value of the
// wrong type goes to Mismatch instead.
const json* FieldReader::Raw(std::string_view name) const {
  auto it = m_json.find(name);
  return it == m_json.end() ? nullptr : &*it;
}
void FieldReader::Mismatch(std::string_view name, const char* expected) const {
  LogWarning(Format("{0}: field {1} of {2} is not {3}; default kept", m_context, name,
                    m_json.value("type", std::string("?")), expected));
}
namespace {
// A number read as an integer: integers as they are, others truncated; nothing when it does
// not fit (a conversion of such a double would be undefined).
std::optional<int> AsInt(const json& j) {
  if (j.is_number_integer()) {
    // Clamped before the cast, so a huge unsigned value cannot wrap to a negative one; the range
    // test below then rejects it.
    const int64_t v = j.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), INT64_MAX))
                                             : j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (!j.is_number()) return std::nullopt;
  // Truncates towards zero before the range test: 2.9 gives 2, -2.9 gives -2, and 2147483647.5
  // still fits.
  const double d = std::trunc(j.get<double>());
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return std::nullopt;
  return static_cast<int>(d);
}
}  // namespace

void FieldReader::Read(std::string_view name, int& out) const {
  if (auto* j = Raw(name)) {
    if (auto v = AsInt(*j)) {
      out = *v;
    } else {
      Mismatch(name, "an integer");
    }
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
    // Numbers are not taken as booleans: 0 or 1 logs a mismatch and keeps the default.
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
// Takes "#" with 6 or 8 hex digits, or a list of 3 or 4 numbers; alpha is 1 when left out.
// "#FF8000" gives (1, 0.502, 0, 1), since 0x80 is 128 and 128 / 255 is about 0.502.
void FieldReader::Read(std::string_view name, glm::vec4& out) const {
  auto* j = Raw(name);
  if (!j) return;  // the field is absent: the default stays
  if (j->is_string()) {
    std::string s = j->get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        auto hex = [&](size_t i) -> int {
          auto v = std::stoi(s.substr(i, 2), nullptr, 16);
          return v;
        };
        // Must come before any hex() call: std::stoi throws on a pair with no leading digit and
        // accepts one like "1g" as 1.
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
    // List values are used as written, not divided by 255, so full red is [1, 0, 0].
    out = glm::vec4((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                    j->size() == 4 ? (*j)[3].get<float>() : 1.f);
    return;
  }
  Mismatch(name, "a colour");
}
void FieldReader::Read(std::string_view name, std::vector<std::string>& out) const {
  if (auto* j = Raw(name)) {
    if (!j->is_array()) return Mismatch(name, "a list of texts");
    // Collected aside and moved out at the end, so one bad entry keeps the whole default. A valid
    // list replaces the default rather than extending it, and [] empties it. The other list
    // overloads work the same way.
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
      // Same rule as for a single integer: [1, 2.7] reads as 1 and 2.
      auto n = AsInt(e);
      if (!n) return Mismatch(name, "a list of integers");
      v.push_back(*n);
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
      // Entries follow ReadVec3, so a bare number is a point too: [[0, 1, 0], 2] gives (0, 1, 0)
      // and (2, 2, 2).
      if (!ReadVec3(e, p)) return Mismatch(name, "a list of points");
      v.push_back(p);
    }
    out = std::move(v);
  }
}

// ---- ComponentRegistry ----
void ComponentRegistry::Add(std::string name, Factory f) { Factories()[std::move(name)] = std::move(f); }
// An unknown name gives nullptr without logging; ApplyNode writes the error, as it knows the
// template and the object.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& f = Factories();
  auto it = f.find(name);
  if (it == f.end()) return nullptr;
  return it->second();
}
bool ComponentRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

}  // namespace ll
