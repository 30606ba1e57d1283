// A screen that redraws and presents on every frame of the loop, in a real window: how many
// frames the loop runs and how many reach the display. Needs a display (run under Xvfb).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

void BM_WindowRedrawEveryFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display");
        return;
    }
    platform::Options o;
    o.windowed = true;
    platform::configure(o);
    if (platform::init() != 0) {
        state.SkipWithError("no window");
        return;
    }
    long loops = 0;
    const long shown_before = platform::testing::shown_frames();
    const int start = platform::now_ms();
    for (auto _ : state) {
        // One frame of a hovered item: draw, present, then the loop's message pump.
        platform::draw_box(0, 0, 800, 600, platform::colour(loops % 256, 40, 80), true);
        platform::present();
        platform::process_messages();
        ++loops;
    }
    const double seconds = (platform::now_ms() - start) / 1000.0;
    const long shown = platform::testing::shown_frames() - shown_before;
    state.counters["loops_per_s"] = loops / seconds;
    state.counters["shown_per_s"] = shown / seconds;
    state.counters["refresh_hz"] = platform::testing::refresh_rate();
    platform::shutdown();
}
BENCHMARK(BM_WindowRedrawEveryFrame)->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace
