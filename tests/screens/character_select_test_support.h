// Shared set-up of the character screen tests: the headless platform over the built data set,
// the common scene loaded once; scripted input, random draws and clock per test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "input/frame_input.h"
#include "flow/character_select_controller.h"
#include "platform/platform.h"
#include "view/scene_tables.h"
#include "view/scene_view.h"

namespace character_select_test {

namespace pt = platform::testing;
using input::CommandCode;
using flow::CharacterSelectController;

struct LoadedCommonScene {
    std::unique_ptr<view::SceneView> common;
    bool ready = false;

    LoadedCommonScene() {
        platform::Options o;
        o.headless = true;
        o.data_root = MOSAIQ_TEST_DATA_DIR;
        if (!platform::configure(o) || platform::init() != 0) return;
        if (platform::set_font_face("ＭＳ Ｐ明朝") != 0) return;
        common = std::make_unique<view::SceneView>();
        ready = common->load();
    }
};

inline LoadedCommonScene& common_scene() {
    static LoadedCommonScene scene;
    return scene;
}

// The face grid as laid out on the background, row by row.
struct GridCell {
    int x, y;                 // top-left of the 48 x 48 icon
    mosaiq::CharacterId id;   // 0: empty
    const char* icon;         // the icon at the start: grey for the unavailable characters
};
constexpr std::array<GridCell, 12> kGridCells{{
    {301, 246, 1, "face_icon_aoi_g."},       {351, 246, 3, "face_icon_tsubaki_g."},
    {401, 246, 4, "face_icon_rosalie_g."},   {451, 246, 6, "face_icon_nina."},
    {301, 296, 2, "face_icon_kurumi."},      {351, 296, 5, "face_icon_shiori_g."},
    {401, 296, 8, "face_icon_elise."},       {451, 296, 9, "face_icon_orchid_g."},
    {301, 346, 0, "face_icon_no_select."},   {351, 346, 7, "face_icon_honoka."},
    {401, 346, 11, "face_icon_random."},     {451, 346, 0, "face_icon_no_select."},
}};
constexpr int kIconSpan = 48;   // the icon and its mouse square, borders included

// Top-left pixel of the cell holding the character (the grid has one cell per character).
inline void cell_of(mosaiq::CharacterId id, int& x, int& y) {
    for (int r = 0; r < view::kGridRows; ++r) {
        for (int c = 0; c < view::kGridColumns; ++c) {
            if (view::kCharacterGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ==
                id) {
                x = view::cell_x(c);
                y = view::cell_y(r);
                return;
            }
        }
    }
    ADD_FAILURE() << "no cell holds character " << id;
}

class CharacterSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(common_scene().ready) << platform::last_error();
        pt::script_random(nullptr);
        pt::record_draws(true);
        screen = std::make_unique<CharacterSelectController>();
        ASSERT_TRUE(screen->init());
        ASSERT_EQ(step(), flow::kSelectRunning);   // the first frame enters
        ASSERT_EQ(screen->state(), flow::kSelectSeat0);
    }
    void TearDown() override {
        screen.reset();
        pt::record_draws(false);
        pt::script_random(nullptr);
    }

    int step(CommandCode command = CommandCode::kNone, input::MouseRecord mouse = {}) {
        return screen->update(command, mouse);
    }
    int key(CommandCode command) { return step(command); }
    int click_on(mosaiq::CharacterId id, int button = input::kClickLeft) {
        input::MouseRecord m;
        cell_of(id, m.x, m.y);
        m.x += 10;
        m.y += 10;
        m.click = button;
        return step(CommandCode::kNone, m);
    }
    int hover(int x, int y) {
        input::MouseRecord m;
        m.x = x;
        m.y = y;
        return step(CommandCode::kNone, m);
    }
    // Lets time pass and runs the frame-end poll, as the frame loop does.
    static void pass(int ms) {
        pt::advance_clock(ms);
        view::poll_scene_tables();
    }
    // Moves the cursor to the character by mouse and confirms with the key.
    int choose(mosaiq::CharacterId id) {
        int x = 0, y = 0;
        cell_of(id, x, y);
        EXPECT_EQ(hover(x + 1, y + 1), flow::kSelectRunning);
        return key(CommandCode::kConfirm);
    }

    static std::vector<pt::DrawCall> showing(const std::string& part) {
        std::vector<pt::DrawCall> out;
        for (const auto& d : pt::draws()) {
            if (d.image.find(part) != std::string::npos) out.push_back(d);
        }
        return out;
    }
    static std::vector<pt::DrawCall> texts() {
        std::vector<pt::DrawCall> out;
        for (const auto& d : pt::draws()) {
            if (d.op == "text") out.push_back(d);
        }
        return out;
    }

    std::unique_ptr<CharacterSelectController> screen;
};

}  // namespace character_select_test
