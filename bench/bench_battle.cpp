// Battle screen drawing speed headless: a full table (every row of every seat, panels, card
// row, buttons) and its present; a single tile. Uses the data set named by MOSAIQ_DATA, or a
// generated stand-in with the same picture sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/battle/fake_battle_data.h"
#include "data/tile_character_table.h"
#include "platform/platform.h"
#include "record/replay_record.h"
#include "replay/replay_player.h"
#include "view/battle/battle_preview.h"
#include "view/battle/battle_view.h"

namespace {

struct BattleBench {
    std::unique_ptr<battle_test::FakeDataSet> fake;
    std::unique_ptr<view::SceneView> common;
    std::unique_ptr<view::BattleView> view;
    bool ready = false;

    BattleBench() {
        const char* env = std::getenv("MOSAIQ_DATA");
        std::string root;
        if (env != nullptr && *env != '\0') {
            root = env;
        } else {
            fake = std::make_unique<battle_test::FakeDataSet>();
            root = fake->root();
        }
        platform::Options o;
        o.headless = true;
        o.data_root = root;
        if (!platform::configure(o) || platform::init() != 0) return;
        if (platform::set_font_face("ＭＳ Ｐ明朝") != 0) return;
        mosaiq::TileCharacterTable tiles;
        const bool tiles_ok = fake ? tiles.load_bytes(battle_test::FakeDataSet::kTileCsv).ok : tiles.load();
        if (!tiles_ok) return;
        common = std::make_unique<view::SceneView>();
        if (!common->load()) return;
        view = std::make_unique<view::BattleView>(0);
        ready = view->load();
    }
};

BattleBench& bench() {
    static BattleBench b;
    return b;
}

void BM_BattleFullTableAndPresent(benchmark::State& state) {
    auto& b = bench();
    if (!b.ready) {
        state.SkipWithError(("set-up failed: " + platform::last_error()).c_str());
        return;
    }
    const view::BattleTableScene scene = view::sample_battle_scene();
    for (auto _ : state) {
        // A failed draw skips the present, and the run then ends, so quick failures never pass for
        // fast frames.
        const bool ok = view::draw_battle_table(*b.view, scene) && b.view->present();
        benchmark::DoNotOptimize(ok);
        if (!ok) {
            state.SkipWithError("drawing failed");
            return;
        }
    }
}
BENCHMARK(BM_BattleFullTableAndPresent)->Unit(benchmark::kMillisecond);

void BM_BattleSingleTile(benchmark::State& state) {
    auto& b = bench();
    if (!b.ready) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.view->draw_tile(167, 425, 2, 0, 0x11, 0, 0, false));
    }
}
BENCHMARK(BM_BattleSingleTile)->Unit(benchmark::kMicrosecond);

}  // namespace

// A replay's steps at 8x: each is the whole table drawn again through the battle view, with
// the step's panel or cut-in, and presented. The record is MOSAIQ_REPLAY_RECORD (a self-play
// record). Counters, once every picture was decoded (after the first pass through the match):
// `slowest_kind_ms` the mean step of the slowest kind of event (the busiest table), `p99_ms`
// the 99th percentile of all steps; `first_pass_ms` the slowest step of the first pass.
double thread_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_ReplayStepAt8x(benchmark::State& state) {
    auto& b = bench();
    const char* path = std::getenv("MOSAIQ_REPLAY_RECORD");
    if (!b.ready || path == nullptr) {
        state.SkipWithError("needs the data set and MOSAIQ_REPLAY_RECORD");
        return;
    }
    const auto record = std::make_shared<match::ReplayRecord>(match::load_replay_record(path));
    if (record->matches.empty()) {
        state.SkipWithError(record->damage.c_str());
        return;
    }
    replay::ReplayPlayer player(record, *b.view, 0);
    if (!player.start(0)) {
        state.SkipWithError("replay did not start");
        return;
    }
    const std::array<replay::ReplayCommand, 3> faster{
        replay::ReplayCommand::kFaster, replay::ReplayCommand::kFaster,
        replay::ReplayCommand::kFaster};
    player.update(faster, 0);
    const std::array<replay::ReplayCommand, 1> next{replay::ReplayCommand::kNextEvent};
    const std::array<replay::ReplayCommand, 1> home{replay::ReplayCommand::kHome};
    std::vector<double> warm_steps;
    std::array<double, 16> kind_ms{};
    std::array<int, 16> kind_n{};
    double first_pass = 0;
    bool warm = false;
    int now = 0;
    for (auto _ : state) {
        if (player.cursor().at_end()) {
            warm = true;
            state.PauseTiming();
            player.update(home, now);
            state.ResumeTiming();
        }
        // The thread's own time: on a shared machine the wall clock counts other programs' turns.
        const double t0 = thread_ms();
        const int status = player.update(next, now += 16);
        const double ms = thread_ms() - t0;
        if (warm) {
            warm_steps.push_back(ms);
            const auto kind = static_cast<std::size_t>(player.cursor().last_event()->ev);
            kind_ms[kind] += ms;
            ++kind_n[kind];
        } else {
            first_pass = std::max(first_pass, ms);
        }
        if (status != replay::ReplayPlayer::kRunning) {
            state.SkipWithError("drawing failed");
            return;
        }
    }
    double slowest_kind = 0;
    for (std::size_t k = 0; k < kind_ms.size(); ++k) {
        if (kind_n[k] > 0) slowest_kind = std::max(slowest_kind, kind_ms[k] / kind_n[k]);
    }
    std::sort(warm_steps.begin(), warm_steps.end());
    state.counters["slowest_kind_ms"] = slowest_kind;
    state.counters["p99_ms"] = warm_steps.empty() ? 0 : warm_steps[warm_steps.size() * 99 / 100];
    state.counters["first_pass_ms"] = first_pass;
}
BENCHMARK(BM_ReplayStepAt8x)->Unit(benchmark::kMillisecond)->Iterations(2000);
