// Battle screen drawing speed headless: a full table (every row of every seat, panels, card
// row, buttons) and its present; a single tile. Uses the data set named by MOSAIQ_DATA, or a
// generated stand-in with the same picture sizes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../tests/battle/fake_battle_data.h"
#include "data/tile_character_table.h"
#include "platform/platform.h"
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
