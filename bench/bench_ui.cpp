// UI cost with the real heads-up display and the upgrade popup open (about 150 objects).
// Goal: the UI work of one frame while the finger is down (one hit test by the event system
// plus the draw list the renderer walks) stays under 2% of a 60 fps frame (0.33 ms).
//  - BM_UiDrawList: BuildDrawList over every canvas.
//  - BM_UiRaycast: one hit test at the stick's rest place (nothing is hit: the whole tree is
//    walked) and one on the upgrade popup's first buy button.
//  - BM_UiPointerFrame: EventSystem::Process of a held pointer, as every frame of a drag.
#include <benchmark/benchmark.h>

#include "app/GameWiring.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/Launch.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiLayout.h"
#include "windows/MainWindow.h"
#include "windows/UpgradeWindow.h"
#include "windows/WindowMgr.h"

namespace {
using namespace ll;

void OpenHud(bool popup) {
  ResetEverything();
  SetLogStderrEnabled(false);
  WireGame();
  Input::Main().SetScreenSize({1080, 1920});
  RunStartUpOrder(StartUpStep::Grade, StartUpStep::Currency);
  WindowMgr::Instance().OpenWindow<MainWindow>();
  if (popup) WindowMgr::Instance().OpenWindow<UpgradeWindow>();
  for (int i = 0; i < 30; ++i) RunFrame(1.f / 60.f);
}

void BM_UiDrawList(benchmark::State& state) {
  OpenHud(state.range(0) != 0);
  size_t items = 0;
  for (auto _ : state) {
    auto list = ui::BuildDrawList();
    items = 0;
    for (auto& c : list) items += c.items.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = static_cast<double>(items);
  ResetEverything();
}

void BM_UiRaycast(benchmark::State& state) {
  OpenHud(true);
  glm::vec2 onButton(0.f);
  GameObject* buy = UpgradeWindow::Instance()->GetGameObject().Find("Root/UPGRADES/OptionRoot/options/row0/btnBuy");
  ui::ScreenCenterOf(*buy, onButton);
  WindowMgr::Instance().CloseWindow<UpgradeWindow>();
  for (int i = 0; i < 30; ++i) RunFrame(1.f / 60.f);
  const glm::vec2 rest(540.f, 265.f * 1.44f);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ui::Raycast(rest));
    benchmark::DoNotOptimize(ui::Raycast(onButton));
  }
  ResetEverything();
}

void BM_UiPointerFrame(benchmark::State& state) {
  OpenHud(false);
  const PointerState held{false, true, false, {300.f, 500.f}};
  for (auto _ : state) ui::EventSystem::Main().Process(held);
  ResetEverything();
}

BENCHMARK(BM_UiDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPointerFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
