// Fuzzes the template reader: any text parsed as a template and, when it is one, built into
// the scene with a probe component that reads every field kind. Includes resolve in
// tests/fuzz/templates (shared, nested and cyclic templates).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace {
class Probe : public ll::Component {
 public:
  LL_COMPONENT(Probe)
  void ReadFields(const ll::FieldReader& f) override {
    f.Read("i", i);
    f.Read("f", x);
    f.Read("b", b);
    f.Read("s", s);
    f.Read("v2", v2);
    f.Read("v3", v3);
    f.Read("c", c);
    f.Read("ss", ss);
    f.Read("is", is);
    f.Read("fs", fs);
    f.Read("ps", ps);
  }
  int i{0};
  float x{0.f};
  bool b{false};
  std::string s;
  glm::vec2 v2{0.f};
  glm::vec3 v3{0.f};
  glm::vec4 c{0.f};
  std::vector<std::string> ss;
  std::vector<int> is;
  std::vector<float> fs;
  std::vector<glm::vec3> ps;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ll::SetLogStderrEnabled(false);
  ll::res::SetRoot(std::string(LL_FUZZ_DIR) + "/templates");
  ll::ComponentRegistry::Add<Probe>("Probe");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto t = ll::ParseTemplate("fuzz", text)) {
    if (ll::GameObject* g = ll::Instantiate(*t)) (void)g->Path();
    ll::Scene::Main().Clear();
  }
  return 0;
}
