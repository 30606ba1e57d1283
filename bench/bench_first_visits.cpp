// The whole game in a real window, the built-in player going from the title through the
// character and stage screens into a match: the longest frame of each screen's first visit,
// when its pictures are first needed. A frame is counted without the time it slept (the wait
// for the display), so only work can make it long; frames that hold a timed pause (the
// battle's flashes and shakes, which block the loop by design) are left out. Needs a display (run under Xvfb); uses the data set
// beside the program unless MOSAIQ_DATA names one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/shell.h"
#include "flow/flow_controller.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kModes = flow::kModeMatch + 1;
constexpr long kFrames = 60L * 45;   // the match's first half minute or so, at 60 frames a second

std::string program_path() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

void BM_WindowFirstVisitLongestFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display");
        return;
    }
    std::array<double, kModes> longest{};
    double start_up = 0;
    for (auto _ : state) {
        longest.fill(0);
        std::array<bool, kModes> left{};   // a screen left once is no longer a first visit
        int mode = -1;
        Clock::time_point last{};
        double slept = 0;
        long waits = 0;
        const Clock::time_point begun = Clock::now();
        app::set_frame_hook([&](long frame) {
            const Clock::time_point now = Clock::now();
            if (frame == 0) start_up = std::chrono::duration<double, std::milli>(now - begun).count();
            const flow::FlowController* flow = app::current_flow();
            const int next = flow != nullptr ? flow->mode() : -1;
            // The frame that just ended belongs to the screen it ended on: a screen loads and
            // first draws in the frame that switches to it.
            const double asleep = platform::testing::slept_ms() - slept;
            slept += asleep;
            const bool paused = platform::testing::timed_waits() != waits;
            waits = platform::testing::timed_waits();
            if (frame > 0 && !paused && next >= 0 && next < kModes &&
                !left[static_cast<std::size_t>(next)]) {
                auto& worst = longest[static_cast<std::size_t>(next)];
                const double ms = std::chrono::duration<double, std::milli>(now - last).count();
                worst = std::max(worst, ms - asleep);
            }
            if (next != mode && mode >= 0 && mode < kModes) left[static_cast<std::size_t>(mode)] = true;
            mode = next;
            last = now;
        });
        slept = platform::testing::slept_ms();
        waits = platform::testing::timed_waits();
        app::ProgramOptions options;
        options.autoplay = true;
        options.seed = 1;
        options.mute = true;
        options.frames = kFrames;
        const std::string program = program_path();
        if (app::run_game(options, program.c_str()) != app::kExitNormal) {
            state.SkipWithError("the game did not run");
        }
        app::set_frame_hook(nullptr);
    }
    state.counters["start_up_ms"] = start_up;
    state.counters["title_ms"] = longest[flow::kModeTitle];
    state.counters["characters_ms"] = longest[flow::kModeCharacterSelect];
    state.counters["stage_ms"] = longest[flow::kModeStageSelect];
    state.counters["match_ms"] = longest[flow::kModeMatch];
}
BENCHMARK(BM_WindowFirstVisitLongestFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
