// Input script playback cost per frame for a script of N lines.
// Goal: the cost of a frame does not grow with the script's length (events are indexed by
// frame): a frame of a 100,000-line script costs about what one of a 100-line script costs.
//  - BM_ScriptFrame: N lines, one press, drag or release every few frames, played frame by
//    frame from the start; one iteration = one frame.
//  - BM_ScriptOverlap: N drags that all hold every frame (the latest in the file wins).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/InputScript.h"

namespace {
using namespace ll::app;

std::string Spread(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) {
    const int f = i * 3;
    switch (i % 3) {
      case 0:
        s += std::to_string(f) + " down 100 100\n";
        break;
      case 1:
        s += std::to_string(f) + "-" + std::to_string(f + 2) + " drag 120 180\n";
        break;
      default:
        s += std::to_string(f) + " up\n";
        break;
    }
  }
  return s;
}

std::string Overlapping(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += "0-999999999 drag " + std::to_string(i % 700) + " 10\n";
  return s;
}

// Plays the script frame by frame, from the start again (untimed) after its last frame.
void Play(benchmark::State& state, const std::string& text) {
  const ScriptParse parsed = ParseInputScript(text);
  auto player = std::make_unique<InputScriptPlayer>(parsed.events);
  const int64_t last = std::min<int64_t>(player->LastFrame(), 3'000'000);
  int64_t frame = 0;
  bool pressed = false;
  glm::vec2 pos(0.f);
  for (auto _ : state) {
    if (frame > last) {
      state.PauseTiming();
      player = std::make_unique<InputScriptPlayer>(parsed.events);
      frame = 0;
      state.ResumeTiming();
    }
    player->StateFor(frame++, {}, pressed, pos);
    benchmark::DoNotOptimize(pos);
  }
  state.counters["lines"] = static_cast<double>(parsed.events.size());
}

void BM_ScriptFrame(benchmark::State& state) { Play(state, Spread(static_cast<int>(state.range(0)))); }
void BM_ScriptOverlap(benchmark::State& state) { Play(state, Overlapping(static_cast<int>(state.range(0)))); }

BENCHMARK(BM_ScriptFrame)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ScriptOverlap)->Arg(100)->Arg(10000)->Arg(100000);
}  // namespace

BENCHMARK_MAIN();
