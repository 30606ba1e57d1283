// A replay at 8x in a real window: the longest frame, the 99th percentile and the frames that
// draw a step (among them those that show a win's panels), without the time asleep, over a
// record's first minutes. Needs a display (run under Xvfb) and a record named by
// MOSAIQ_REPLAY_RECORD (for example one of `mosaiq --headless --autoplay --matches 3 --record F`).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "flow/flow_controller.h"
#include "platform/platform.h"
#include "replay/replay_player.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kFrames = 60L * 60;   // a minute at 60 frames a second
// A frame longer than this drew something: one that shows no new step takes about 0.03 ms.
constexpr double kDrawingFrameMs = 1.0;

// This thread's CPU time: what a frame cost the game, whatever else the host runs.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string program_path() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

void push_key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
}

void BM_WindowReplayAt8xFrames(benchmark::State& state) {
    const char* record = std::getenv("MOSAIQ_REPLAY_RECORD");
    if (std::getenv("DISPLAY") == nullptr || record == nullptr) {
        state.SkipWithError("needs a display and MOSAIQ_REPLAY_RECORD");
        return;
    }
    std::vector<double> frames;
    std::vector<double> panels;   // the frames that drew a win's yaku panel or its settlement
    std::vector<double> cpu;          // each frame's CPU time
    std::vector<double> panels_cpu;
    int speed = -1;   // the replay's speed step at the end: 5 is 8x
    for (auto _ : state) {
        frames.clear();
        panels.clear();
        cpu.clear();
        panels_cpu.clear();
        long drawn = 0;
        Clock::time_point last{};
        double last_cpu = 0;
        double slept = 0;
        long waits = 0;
        app::set_frame_hook([&](long frame) {
            const Clock::time_point now = Clock::now();
            const double now_cpu = thread_cpu_ms();
            // The speed goes up a step every ten frames from the 30th, three steps: 1x to 8x.
            if (frame >= 30 && frame < 90 && frame % 10 == 0) push_key(SDL_SCANCODE_KP_PLUS, (frame / 10) % 2 == 1);
            // What the frame just ended drew: a step, and which.
            bool panel = false;
            if (const flow::FlowController* flow = app::current_flow(); flow && flow->replay()) {
                const replay::ReplayPlayer& player = *flow->replay();
                speed = player.speed();
                const match::ReplayEvent* e = player.cursor().last_event();
                panel = player.draws() != drawn && e != nullptr &&
                        (e->ev == match::ReplayEv::kWin || e->ev == match::ReplayEv::kSettle);
                drawn = player.draws();
            }
            const double asleep = platform::testing::slept_ms() - slept;
            slept += asleep;
            const bool paused = platform::testing::timed_waits() != waits;
            waits = platform::testing::timed_waits();
            if (frame > 120 && !paused) {
                const double ms = std::chrono::duration<double, std::milli>(now - last).count() - asleep;
                frames.push_back(ms);
                cpu.push_back(now_cpu - last_cpu);
                if (panel) {
                    panels.push_back(ms);
                    panels_cpu.push_back(now_cpu - last_cpu);
                }
            }
            last = now;
            last_cpu = now_cpu;
        });
        slept = platform::testing::slept_ms();
        waits = platform::testing::timed_waits();
        app::ProgramOptions options;
        options.replay = record;
        options.mute = true;
        options.frames = kFrames;
        options.no_keep_records = true;
        const std::string program = program_path();
        if (app::run_game(options, program.c_str()) != app::kExitNormal) {
            state.SkipWithError("the game did not run");
        }
        app::set_frame_hook(nullptr);
    }
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["speed_step"] = speed;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["longest_ms"] = frames.back();
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["over_5ms"] = static_cast<double>(
        frames.end() - std::upper_bound(frames.begin(), frames.end(), 5.0));
    // The frames that draw a step of the replay; the others only look at the clock.
    const auto drawing = std::upper_bound(frames.begin(), frames.end(), kDrawingFrameMs);
    const auto events = frames.end() - drawing;
    state.counters["event_frames"] = static_cast<double>(events);
    if (events > 0) state.counters["event_median_ms"] = *(drawing + events / 2);
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_p99_ms"] = cpu[cpu.size() * 99 / 100];
    state.counters["cpu_longest_ms"] = cpu.back();
    state.counters["cpu_over_5ms"] =
        static_cast<double>(cpu.end() - std::upper_bound(cpu.begin(), cpu.end(), 5.0));
    std::sort(panels.begin(), panels.end());
    std::sort(panels_cpu.begin(), panels_cpu.end());
    state.counters["panel_frames"] = static_cast<double>(panels.size());
    if (!panels.empty()) {
        state.counters["panel_median_ms"] = panels[panels.size() / 2];
        state.counters["panel_longest_ms"] = panels.back();
        state.counters["panel_cpu_median_ms"] = panels_cpu[panels_cpu.size() / 2];
        state.counters["panel_cpu_longest_ms"] = panels_cpu.back();
    }
}
BENCHMARK(BM_WindowReplayAt8xFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
