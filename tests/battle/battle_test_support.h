// Shared set-up of the battle screen tests: headless platform over the fake data set, the
// common scene and the battle images loaded once per program; draw records per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/tile_character_table.h"
#include "fake_battle_data.h"
#include "platform/platform.h"
#include "view/battle/battle_view.h"

namespace battle_test {

using platform::testing::DrawCall;

// Lives until the program ends: loading everything once keeps the tests fast.
struct LoadedScreen {
    FakeDataSet data;
    std::unique_ptr<view::SceneView> common;
    bool ready = false;

    LoadedScreen() {
        platform::Options o;
        o.headless = true;
        o.data_root = data.root();
        if (!platform::configure(o) || platform::init() != 0) return;
        if (platform::set_font_face("ＭＳ Ｐ明朝") != 0) return;
        mosaiq::TileCharacterTable tiles;
        if (!tiles.load_bytes(FakeDataSet::kTileCsv).ok) return;
        common = std::make_unique<view::SceneView>();
        if (!common->load()) return;
        view::BattleView stage_view(0);
        ready = stage_view.load();
    }
};

inline LoadedScreen& loaded_screen() {
    static LoadedScreen screen;
    return screen;
}

class BattleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loaded_screen().ready) << platform::last_error();
        platform::set_brightness(255, 255, 255);
        platform::testing::script_random(nullptr);
        platform::testing::record_draws(true);
    }
    void TearDown() override {
        platform::testing::record_draws(false);
        platform::testing::script_random(nullptr);
        platform::set_brightness(255, 255, 255);
    }

    static const std::vector<DrawCall>& draws() { return platform::testing::draws(); }
    static void clear() { platform::testing::clear_draws(); }

    static std::vector<DrawCall> of(const std::string& op) {
        std::vector<DrawCall> out;
        for (const auto& d : draws()) {
            if (d.op == op) out.push_back(d);
        }
        return out;
    }
    // Draws of images whose file name contains `part`.
    static std::vector<DrawCall> showing(const std::string& part) {
        std::vector<DrawCall> out;
        for (const auto& d : draws()) {
            if (!d.image.empty() && d.image.find(part) != std::string::npos) out.push_back(d);
        }
        return out;
    }

    view::BattleView view;   // default-constructed: shares the loaded images
};

inline std::string file_of(const std::string& name) { return "graphic\\" + name; }

}  // namespace battle_test
