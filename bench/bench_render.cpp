// Frame time of the windowed renderer: a 750 x 1334 window (under a private Xvfb with
// software GL when there is no display) drawing a world of about 140 meshes in view with
// shadows, smoke, two ropes, two world-space progress bars and a heads-up display of
// counters, buttons and the stick; five more such areas lie along the road out of view (what
// culling leaves out). Each benchmark renders >= 600 frames and reports the median and p99
// frame time and where the frame goes (scene, UI, swap). "Detailed" waits for the GPU after
// each part so the split is true; the plain one is the frame as the game sees it.
// LL_BENCH_SHOT=FILE.png writes the last plain frame as a picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/sdk/HouseAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistration.h"
#include "platform/visual/Camera.h"
#include "platform/visual/DirectionalLight.h"
#include "platform/visual/LineRenderer.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleEmitter.h"
#include "platform/visual/VisualRegistration.h"
#include "tests/platform/render/TestDisplay.h"

using namespace ll;

namespace {
constexpr int kFrames = 600;

MeshRenderer* Mesh(GameObject* parent, const char* name, MeshShape shape, glm::vec3 pos, glm::vec3 size,
                   glm::vec4 color) {
  GameObject* g = Scene::Main().CreateObject(name, parent);
  g->GetTransform().SetLocalPosition(pos);
  MeshRenderer* m = g->AddComponent<MeshRenderer>();
  m->shape = shape;
  m->size = size;
  m->color = color;
  return m;
}

// An area of trees, a herd of 16 animals of 6 parts and fences around `at`.
void BuildArea(GameObject* world, glm::vec3 at) {
  Scene& s = Scene::Main();
  for (int i = 0; i < 50; ++i) {
    const float a = static_cast<float>(i) * 2.39996f, r = 6.f + static_cast<float>(i % 10) * 2.2f;
    const glm::vec3 p = at + glm::vec3(std::cos(a) * r, 0, std::sin(a) * r);
    Mesh(world, "trunk", MeshShape::Cylinder, p + glm::vec3(0, 0.6f, 0), {0.35f, 1.2f, 0.35f}, {0.55f, 0.36f, 0.2f, 1});
    Mesh(world, "crown", MeshShape::Cone, p + glm::vec3(0, 2.f, 0), {1.6f, 2.2f, 1.6f}, {0.2f, 0.6f, 0.3f, 1});
  }
  for (int i = 0; i < 16; ++i) {
    GameObject* animal = s.CreateObject("Sheep", world);
    animal->GetTransform().SetPosition(
        at + glm::vec3(static_cast<float>(i % 4) * 3.f - 4.5f, 0, static_cast<float>(i / 4) * 3.f - 2.f));
    Mesh(animal, "body", MeshShape::Capsule, {0, 0.7f, 0}, {0.8f, 1.3f, 0.8f}, {0.95f, 0.95f, 0.92f, 1})->rotation = {
        90, 0, 0};
    Mesh(animal, "head", MeshShape::Sphere, {0, 0.95f, 0.65f}, {0.45f, 0.45f, 0.45f}, {0.25f, 0.22f, 0.2f, 1});
    for (int l = 0; l < 4; ++l)
      Mesh(animal, "leg", MeshShape::Cylinder, {l % 2 ? 0.25f : -0.25f, 0.25f, l < 2 ? 0.35f : -0.35f},
           {0.12f, 0.5f, 0.12f}, {0.25f, 0.22f, 0.2f, 1});
  }
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 5; ++k)
      Mesh(world, "fence", MeshShape::Box,
           at + glm::vec3(-12.f + static_cast<float>(k) * 1.2f, 0.5f, 12.f + static_cast<float>(i)), {0.15f, 1.f, 1.1f},
           {0.85f, 0.75f, 0.55f, 1});
}

// About 1,370 meshes, some 140 of them in view: ground, areas of 50 trees, 16 animals of 6
// parts and fences every 70 m along +Z, a truck of 10.
int BuildWorld() {
  Scene& s = Scene::Main();
  GameObject* cam = s.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 14, -13});
  cam->GetTransform().SetEulerAngles({45, 0, 0});
  cam->AddComponent<Camera>();
  GameObject* sun = s.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<DirectionalLight>();
  GameObject* world = s.CreateObject("World");
  Mesh(world, "ground", MeshShape::Plane, {0, 0, 0}, {120, 1, 120}, {0.45f, 0.78f, 0.36f, 1});
  for (int a = 0; a < 6; ++a) BuildArea(world, {0.f, 0.f, 70.f * static_cast<float>(a)});
  GameObject* truck = s.CreateObject("Player", world);
  Mesh(truck, "cab", MeshShape::Box, {0, 1.1f, 0.6f}, {1.6f, 0.9f, 1.2f}, {0.95f, 0.3f, 0.25f, 1});
  Mesh(truck, "bed", MeshShape::Box, {0, 0.75f, -0.6f}, {1.7f, 0.5f, 1.8f}, {0.9f, 0.28f, 0.22f, 1});
  Mesh(truck, "glass", MeshShape::Box, {0, 1.35f, 1.15f}, {1.4f, 0.4f, 0.05f}, {0.6f, 0.85f, 1.f, 0.6f});
  for (int w = 0; w < 4; ++w)
    Mesh(truck, "wheel", MeshShape::Cylinder, {w % 2 ? 0.85f : -0.85f, 0.4f, w < 2 ? 1.f : -1.f}, {0.8f, 0.3f, 0.8f},
         {0.15f, 0.15f, 0.17f, 1})
        ->rotation = {0, 0, 90};
  Mesh(truck, "bumper", MeshShape::Box, {0, 0.5f, 1.3f}, {1.7f, 0.2f, 0.15f}, {0.8f, 0.8f, 0.82f, 1});
  Mesh(truck, "light", MeshShape::Disc, {0.5f, 0.9f, 1.21f}, {0.2f, 1, 0.2f}, {1, 1, 0.8f, 1})->rotation = {90, 0, 0};
  Mesh(truck, "light", MeshShape::Disc, {-0.5f, 0.9f, 1.21f}, {0.2f, 1, 0.2f}, {1, 1, 0.8f, 1})->rotation = {90, 0, 0};
  GameObject* smoke = s.CreateObject("Smoke", truck);
  smoke->GetTransform().SetLocalPosition({0.5f, 0.4f, -1.5f});
  auto* fx = smoke->AddComponent<ParticleEmitter>();
  fx->ApplyPreset("smoke");
  fx->Play();
  for (int r = 0; r < 2; ++r) {
    auto* rope = s.CreateObject("Rope", world)->AddComponent<LineRenderer>();
    rope->width = 0.06f;
    rope->color = {0.85f, 0.7f, 0.45f, 1};
    for (int k = 0; k <= 16; ++k) {
      const float t = static_cast<float>(k) / 16.f;
      rope->points.push_back(glm::mix(glm::vec3(0, 1.3f, -0.8f), glm::vec3(r ? 4.5f : -4.5f, 0.9f, 4.f), t) +
                             glm::vec3(0, -std::sin(t * 3.1416f) * 0.4f, 0));
    }
  }
  return static_cast<int>(MeshRenderer::All().size());
}

GameObject* UiElement(GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject* g = Scene::Main().CreateObject(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return g;
}

Text* Label(GameObject* parent, const char* text, int size, glm::vec4 color) {
  GameObject* g = UiElement(parent, "txt", {0.5f, 0.5f}, {0, 0}, {300, 60});
  auto* t = g->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = color;
  g->AddComponent<Outline>()->effectColor = {0, 0, 0, 0.6f};
  return t;
}

void BuildHud() {
  GameObject* canvas = Scene::Main().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  const char* counters[3] = {"12,345", "678", "<color=#7CFFFF>9</color> gems"};
  for (int i = 0; i < 3; ++i) {
    GameObject* slot =
        UiElement(canvas, "counter", {0.5f, 1.f}, {-230.f + 230.f * static_cast<float>(i), -60}, {210, 64});
    slot->AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    Label(slot, counters[i], 30, {1, 1, 1, 1});
  }
  GameObject* bar = UiElement(canvas, "exp", {0.5f, 1.f}, {0, -120}, {600, 22});
  bar->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.5f};
  auto* fill = UiElement(bar, "fill", {0.5f, 0.5f}, {0, 0}, {600, 22})->AddComponent<Image>();
  fill->color = {1, 0.8f, 0.2f, 1};
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.4f);
  const char* buttons[4] = {"Upgrade", "Shop", "Farm", "Setting"};
  for (int i = 0; i < 4; ++i) {
    GameObject* b = UiElement(canvas, "btn", {1.f, 0.5f}, {-80, 200.f - 130.f * static_cast<float>(i)}, {130, 110});
    b->AddComponent<Image>()->color = {0.25f, 0.6f, 0.95f, 1};
    b->AddComponent<Outline>()->effectColor = {0.1f, 0.2f, 0.4f, 1};
    Label(b, buttons[i], 24, {1, 1, 1, 1});
  }
  GameObject* stick = UiElement(canvas, "stick", {0.5f, 0.f}, {0, 265}, {220, 220});
  auto* base = stick->AddComponent<Image>();
  base->color = {1, 1, 1, 0.3f};
  base->fillMethod = Image::FillMethod::Radial360;
  base->SetFillAmount(1.f);
  UiElement(stick, "knob", {0.5f, 0.5f}, {30, 20}, {90, 90})->AddComponent<Image>()->color = {1, 1, 1, 0.8f};
  GameObject* arrow = UiElement(canvas, "arrow", {0.5f, 0.5f}, {0, 300}, {60, 60});
  arrow->AddComponent<Image>()->color = {1, 0.3f, 0.3f, 1};
  arrow->GetTransform().SetLocalEulerAngles({0, 0, 30});
  // Two world-space progress bars over animals.
  for (int i = 0; i < 2; ++i) {
    GameObject* w = Scene::Main().CreateObject("hunting_Slider");
    auto* c = w->AddComponent<Canvas>();
    c->worldSpace = true;
    c->size = {120, 20};
    w->GetTransform().SetPosition({i ? 1.5f : -4.5f, 2.f, 1.f});
    w->GetTransform().SetEulerAngles({45, 0, 0});
    auto* img = UiElement(w, "fill", {0.5f, 0.5f}, {0, 0}, {120, 20})->AddComponent<Image>();
    img->color = {0.3f, 1, 0.4f, 1};
    img->fillMethod = Image::FillMethod::Horizontal;
    img->SetFillAmount(0.6f);
  }
}

struct RenderBench {
  std::unique_ptr<Window> window;
  int meshes{0};
};

RenderBench* g_bench = nullptr;

RenderBench* Setup(benchmark::State& state) {
  RenderBench*& bench = g_bench;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string why;
    if (!test::EnsureDisplay(why)) {
      state.SkipWithError(("no display: " + why).c_str());
      return nullptr;
    }
    ResetEverything();
    RegisterVisualComponents();
    RegisterUiComponents();
    WindowOptions o;
    o.width = 750;
    o.height = 1334;
    o.vsync = false;
    o.renderScale = 1.f;  // fixed: the frames compare the same picture
    o.title = "bench_render";
    auto w = Window::Create(o);
    if (!w) {
      state.SkipWithError("no OpenGL 3.3 window");
      return nullptr;
    }
    bench = new RenderBench{std::move(w), 0};
    Input::Main().SetScreenSize(bench->window->DrawableSize());
    bench->meshes = BuildWorld();
    BuildHud();
  }
  if (!bench) state.SkipWithError("no window");
  return bench;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

void RunFrames(benchmark::State& state, bool detailed) {
  RenderBench* b = Setup(state);
  if (!b) return;
  Window& w = *b->window;
  w.SetDetailedTiming(detailed);
  std::vector<double> total, scene, shadow, ui, swap;
  std::vector<WindowEvent> events;
  GameObject* cam = Camera::Main() ? &Camera::Main()->GetGameObject() : nullptr;
  if (cam) cam->GetTransform().SetPosition({0, 14, -13});  // each run sees the same
  for (int i = 0; i < 30; ++i) w.Render(Scene::Main());    // warm-up: meshes, glyphs, buffers
  for (auto _ : state) {
    w.PollEvents(events);
    RunFrame(1.f / 60.f);  // particles and the rest advance as in the game (not timed below)
    if (cam) cam->GetTransform().Translate({0.f, 0.f, 0.01f});
    w.Render(Scene::Main());
    const FrameTimings& t = w.LastTimings();
    state.SetIterationTime(t.totalMs / 1000.0);
    total.push_back(t.totalMs);
    scene.push_back(t.sceneMs);
    shadow.push_back(t.shadowMs);
    ui.push_back(t.uiMs);
    swap.push_back(t.swapMs);
  }
  if (const char* shot = std::getenv("LL_BENCH_SHOT"); shot && !detailed) w.Screenshot(shot);
  const FrameTimings& t = w.LastTimings();
  state.counters["median_ms"] = Percentile(total, 0.5);
  state.counters["p99_ms"] = Percentile(total, 0.99);
  state.counters["scene_ms"] = Percentile(scene, 0.5);
  if (detailed) state.counters["shadow_ms"] = Percentile(shadow, 0.5);
  state.counters["ui_ms"] = Percentile(ui, 0.5);
  state.counters["swap_ms"] = Percentile(swap, 0.5);
  state.counters["meshes"] = t.meshes;
  state.counters["casters"] = t.casters;
  state.counters["culled"] = t.culled;
  state.counters["world_meshes"] = b->meshes;
  state.counters["scene_calls"] = t.sceneDrawCalls;
  state.counters["ui_calls"] = t.uiDrawCalls;
  state.counters["ui_items"] = t.uiItems;
  state.counters["particles"] = t.particles;
}

// Frames drawn in turn with each variant of a setting, the same view for every frame of a
// round (the order turns each round), so that the machine's other work falls on all alike.
// Counters: each variant's median and p99 frame, and its median over the reference's.
struct Variant {
  std::string name;
  std::function<void(Window&)> apply;
  std::vector<double> ms;
};
void FramesInTurn(benchmark::State& state, std::vector<Variant>& variants, size_t reference) {
  RenderBench* b = Setup(state);
  if (!b) return;
  Window& w = *b->window;
  w.SetDetailedTiming(false);
  std::vector<WindowEvent> events;
  GameObject* cam = Camera::Main() ? &Camera::Main()->GetGameObject() : nullptr;
  if (cam) cam->GetTransform().SetPosition({0, 14, -13});
  for (Variant& v : variants) {  // every program and target made and warm before timing
    v.apply(w);
    for (int i = 0; i < 10; ++i) w.Render(Scene::Main());
  }
  size_t round = 0;
  for (auto _ : state) {
    w.PollEvents(events);
    RunFrame(1.f / 60.f);
    if (cam) cam->GetTransform().Translate({0.f, 0.f, 0.01f});
    double sum = 0.0;
    for (size_t k = 0; k < variants.size(); ++k) {
      Variant& v = variants[(k + round) % variants.size()];
      v.apply(w);
      w.Render(Scene::Main());
      v.ms.push_back(w.LastTimings().totalMs);
      sum += v.ms.back();
    }
    ++round;
    state.SetIterationTime(sum / static_cast<double>(variants.size()) / 1000.0);
  }
  const double ref = Percentile(variants[reference].ms, 0.5);
  for (size_t i = 0; i < variants.size(); ++i) {
    const Variant& v = variants[i];
    const double m = Percentile(v.ms, 0.5);
    state.counters[v.name + "_ms"] = m;
    state.counters[v.name + "_p99_ms"] = Percentile(v.ms, 0.99);
    if (i != reference && ref > 0.0) state.counters[v.name + "_over_" + variants[reference].name] = m / ref;
  }
}

// What shadows cost: no shadows at all (no shadow map, no lookup), hard and soft ones. Each
// is its own program: the hard one holds no code of the soft one. soft_over_hard is the cost
// of the soft edge, off_over_hard what shadows save.
void BM_ShadowCost(benchmark::State& state) {
  auto filter = [](ShadowFilter f) { return [f](Window& w) { w.SetShadowFilter(f); }; };
  std::vector<Variant> variants = {{"off", filter(ShadowFilter::Off), {}},
                                   {"hard", filter(ShadowFilter::Hard), {}},
                                   {"soft", filter(ShadowFilter::Soft), {}}};
  FramesInTurn(state, variants, 1);
  if (g_bench) g_bench->window->SetShadowFilter(ShadowFilter::Soft);
}

// What the scene's resolution costs: fixed scales from whole to half (below 1 the scene goes
// into a smaller target, stretched over the window; the UI stays whole).
void BM_RenderScale(benchmark::State& state) {
  auto scale = [](float s) { return [s](Window& w) { w.SetRenderScale(s); }; };
  std::vector<Variant> variants = {{"s100", scale(1.f), {}}, {"s85", scale(0.85f), {}}, {"s75", scale(0.75f), {}},
                                   {"s70", scale(0.7f), {}}, {"s60", scale(0.6f), {}},  {"s50", scale(0.5f), {}},
                                   {"s40", scale(0.4f), {}}};
  FramesInTurn(state, variants, 0);
  if (g_bench) g_bench->window->SetRenderScale(1.f);
}

void BM_RenderFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_RenderFrameDetailed(benchmark::State& state) { RunFrames(state, true); }

// The same frame with a house ad on screen: the full-screen rewarded video (backdrop, picture,
// texts, countdown, close button) or the banner strip. The ad is on screen every other frame
// and off in between, so that both halves see the same machine (a shared one drifts):
// with_ms / without_ms are the medians of each half, added_ms their difference (the goal: under
// 1 ms). A full-screen ad hides the game, which is then not drawn at all.
void RunFramesWithAd(benchmark::State& state, sdk::AdFormat format, bool detailed) {
  RenderBench* b = Setup(state);
  if (!b) return;
  Window& w = *b->window;
  w.SetDetailedTiming(detailed);
  sdk::HouseAdSettings s;
  s.latencyMin = s.latencyMax = 0.f;  // loaded at once
  s.rewardedLengthMin = s.rewardedLengthMax = 1.0e6f;
  s.closableAfter = 0.f;
  sdk::HouseAdNetwork net(s);
  auto unit = net.CreateAd(format, "bench");
  unit->Load();
  unit->Show();
  RunFrame(1.f / 60.f);
  GameObject* root = Scene::Main().FindRoot("HouseAds");
  if (!root) {
    state.SkipWithError("the ad did not come on screen");
    return;
  }
  std::vector<double> with, without, uiWith, uiWithout;
  std::vector<WindowEvent> events;
  for (int i = 0; i < 30; ++i) w.Render(Scene::Main());
  int i = 0;
  for (auto _ : state) {
    const bool on = (i++ % 2) == 0;
    root->SetActive(on);
    w.PollEvents(events);
    RunFrame(1.f / 60.f);
    w.Render(Scene::Main());
    const double ms = w.LastTimings().totalMs;
    state.SetIterationTime(ms / 1000.0);
    (on ? with : without).push_back(ms);
    (on ? uiWith : uiWithout).push_back(w.LastTimings().uiMs);
  }
  root->SetActive(true);
  state.counters["with_ms"] = Percentile(with, 0.5);
  state.counters["without_ms"] = Percentile(without, 0.5);
  state.counters["added_ms"] = Percentile(with, 0.5) - Percentile(without, 0.5);
  state.counters["with_p99_ms"] = Percentile(with, 0.99);
  state.counters["without_p99_ms"] = Percentile(without, 0.99);
  // Detailed: the UI part waited for to its last pixel, so its difference is the ad's own.
  if (detailed) state.counters["added_ui_ms"] = Percentile(uiWith, 0.5) - Percentile(uiWithout, 0.5);
  w.SetDetailedTiming(false);
  unit->Hide();
  Scene::Main().Destroy(root);
  RunFrame(1.f / 60.f);
}
void BM_RenderFrameRewardedAd(benchmark::State& state) { RunFramesWithAd(state, sdk::AdFormat::Rewarded, false); }
void BM_RenderFrameBanner(benchmark::State& state) { RunFramesWithAd(state, sdk::AdFormat::Banner, false); }
void BM_RenderFrameBannerDetailed(benchmark::State& state) { RunFramesWithAd(state, sdk::AdFormat::Banner, true); }
}  // namespace

BENCHMARK(BM_RenderFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameDetailed)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameRewardedAd)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameBanner)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameBannerDetailed)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowCost)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScale)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // Close the window while the display is still there (a private Xvfb stops at exit).
  delete g_bench;
  g_bench = nullptr;
  ResetEverything();
  benchmark::Shutdown();
  return 0;
}
