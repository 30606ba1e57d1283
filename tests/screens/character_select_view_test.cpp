// The character screen's drawing, checked through the draw record: grid icons, the animated
// cursor, seat previews with cards, the roulette, load failures, and a headless screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "character_select_test_support.h"

namespace character_select_test {
namespace {

bool drawn_at(const std::vector<pt::DrawCall>& calls, int x, int y) {
    for (const auto& c : calls) {
        if (c.x == x && c.y == y) return true;
    }
    return false;
}

TEST_F(CharacterSelectTest, EnteringDrawsBackgroundGridCursorAndTheFirstPreview) {
    const auto background = showing("char_select_background");
    ASSERT_FALSE(background.empty());
    EXPECT_EQ(background.front().x, 0);
    EXPECT_EQ(background.front().y, 0);
    EXPECT_TRUE(drawn_at(background, 300, 245));   // the grid piece

    // Unavailable characters are grey, free ones in colour; empty cells show no_select.
    EXPECT_TRUE(drawn_at(showing("face_icon_aoi_g."), 301, 246));
    EXPECT_TRUE(drawn_at(showing("face_icon_orchid_g."), 451, 296));
    EXPECT_TRUE(drawn_at(showing("face_icon_kurumi."), 301, 296));
    EXPECT_TRUE(drawn_at(showing("face_icon_random."), 401, 346));
    EXPECT_TRUE(drawn_at(showing("face_icon_no_select."), 301, 346));
    EXPECT_TRUE(drawn_at(showing("face_icon_no_select."), 451, 346));
    EXPECT_TRUE(drawn_at(showing("face_icon_cursol_1."), 300, 245));

    EXPECT_TRUE(drawn_at(showing("face_graphic_aoi."), 310, 415));
    EXPECT_TRUE(drawn_at(showing("char_select_name_aoi."), 450, 415));
    EXPECT_TRUE(drawn_at(showing("spel_card_aoi_kourin_san."), 525, 412));
    EXPECT_TRUE(drawn_at(showing("spel_card_aoi_kourin_shuu."), 525, 512));
    bool caption = false;
    for (const auto& t : texts()) caption = caption || t.text == "打手選択：１Ｐ";
    EXPECT_TRUE(caption);
    EXPECT_EQ(pt::draws().back().op, "present");
}

TEST_F(CharacterSelectTest, CursorCyclesFiveFramesEvery100Ms) {
    for (int frame = 2; frame <= 6; ++frame) {
        pt::clear_draws();
        pass(99);
        EXPECT_TRUE(showing("face_icon_cursol_").empty()) << frame;
        pass(1);
        const int shown = frame <= 5 ? frame : 1;
        const auto cursor = showing("face_icon_cursol_" + std::to_string(shown) + ".");
        ASSERT_EQ(cursor.size(), 1u) << frame;
        EXPECT_EQ(cursor[0].x, 300);
        EXPECT_EQ(cursor[0].y, 245);
        EXPECT_EQ(pt::draws().back().op, "present");
    }
}

TEST_F(CharacterSelectTest, CursorFollowsToTheNewCell) {
    ASSERT_EQ(key(CommandCode::kDown), flow::kSelectRunning);   // 1 -> 2
    EXPECT_TRUE(drawn_at(showing("face_icon_cursol_1."), 300, 295));
    pt::clear_draws();
    pass(100);
    const auto cursor = showing("face_icon_cursol_");
    ASSERT_EQ(cursor.size(), 1u);   // the old cell's animation was replaced
    EXPECT_EQ(cursor[0].y, 295);
}

TEST_F(CharacterSelectTest, SeatPreviewsGoToTheSeatsOwnPlaces) {
    ASSERT_EQ(click_on(2), flow::kSelectRunning);
    // Seat 1 previews the cursor (still on 2) right away.
    EXPECT_TRUE(drawn_at(showing("face_graphic_kurumi."), 515, 210));
    pt::clear_draws();
    int x = 0, y = 0;
    cell_of(9, x, y);
    hover(x, y);   // orchid: unavailable but previewed, with three cards
    EXPECT_TRUE(drawn_at(showing("face_graphic_orchid."), 515, 210));
    EXPECT_TRUE(drawn_at(showing("char_select_name_orchid."), 655, 210));
    EXPECT_TRUE(drawn_at(showing("spel_card_orchid_melancholia."), 510, 9));
    EXPECT_TRUE(drawn_at(showing("spel_card_orchid_double_horn."), 572, 60));
    EXPECT_TRUE(drawn_at(showing("spel_card_orchid_noise_canon."), 510, 109));
    EXPECT_TRUE(showing("spel_card_orchid_trio_finale.").empty());
    bool caption = false;
    int card_texts = 0;
    for (const auto& t : texts()) {
        caption = caption || t.text == "打手選択：ＣＯＭ１";
        if (t.x == 495 + 90 || t.x == 495 + 150) ++card_texts;
    }
    EXPECT_TRUE(caption);
    EXPECT_GE(card_texts, 6);   // a name and a description per card
}

TEST_F(CharacterSelectTest, CancelClearsTheSeatPanels) {
    ASSERT_EQ(choose(7), flow::kSelectRunning);
    pt::clear_draws();
    ASSERT_EQ(key(CommandCode::kCancel), flow::kSelectRunning);
    // Seat 1's areas are erased and nothing is drawn over them.
    EXPECT_TRUE(drawn_at(showing("char_select_background"), 515, 210));
    EXPECT_TRUE(drawn_at(showing("char_select_background"), 495, 9));
    EXPECT_FALSE(drawn_at(showing("face_graphic_"), 515, 210));
    // Seat 0 is shown again with its character.
    EXPECT_TRUE(drawn_at(showing("face_graphic_honoka."), 310, 415));
}

TEST_F(CharacterSelectTest, RouletteCyclesThePreviewWhileTheCursorRestsOnRandom) {
    int x = 0, y = 0;
    cell_of(view::kRandomCell, x, y);
    hover(x, y);
    EXPECT_TRUE(drawn_at(showing("face_graphic_aoi."), 310, 415));
    EXPECT_TRUE(showing("face_graphic_random.").empty());
    const std::vector<std::string> order{"kurumi", "tsubaki", "rosalie", "shiori", "nina",
                                         "honoka", "elise",   "orchid",  "aoi"};
    for (const auto& name : order) {
        pt::clear_draws();
        pass(50);
        EXPECT_TRUE(drawn_at(showing("face_graphic_" + name + "."), 310, 415)) << name;
    }
    // Leaving the cell stops it.
    key(CommandCode::kLeft);
    EXPECT_FALSE(screen->view()->delayed_actions()->has_key(view::kRouletteKey));
    pt::clear_draws();
    pass(50);
    EXPECT_TRUE(showing("face_graphic_").empty());
}

TEST_F(CharacterSelectTest, DestroyingTheScreenDropsItsAnimations) {
    int x = 0, y = 0;
    cell_of(view::kRandomCell, x, y);
    hover(x, y);
    screen.reset();
    pt::clear_draws();
    pass(1000);
    EXPECT_TRUE(pt::draws().empty());
}

TEST_F(CharacterSelectTest, SavesAHeadlessScreenshot) {
    ASSERT_EQ(choose(8), flow::kSelectRunning);
    ASSERT_EQ(choose(2), flow::kSelectRunning);
    int x = 0, y = 0;
    cell_of(7, x, y);
    hover(x, y);
    const std::string path = std::string(MOSAIQ_BINARY_DIR) + "/screen_character.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(platform::save_screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // Read the picture back against the bare background: faces on the cells, the background
    // in the gaps between them, previews in the three seats chosen or choosing, none in the last.
    struct Square {
        std::string what;
        int x, y, w, h;
        bool covered;   // most of it differs from the background; otherwise none of it does
    };
    std::vector<Square> squares;
    for (const GridCell& c : kGridCells) {
        if (c.id == view::kEmptyCell) continue;
        squares.push_back({c.icon, c.x + 4, c.y + 4, kIconSpan - 8, kIconSpan - 8, true});
        // The gap right of the icon (the last column's gap and the cursor's cell excepted).
        if (c.x < 451 && c.id != 7) squares.push_back({c.icon, c.x + 48, c.y, 2, kIconSpan, false});
    }
    squares.push_back({"seat 0 portrait", 310 + 10, 415 + 10, 115, 160, true});
    squares.push_back({"seat 1 portrait", 515 + 10, 210 + 10, 115, 160, true});
    squares.push_back({"seat 2 portrait", 355 + 10, 5 + 10, 115, 160, true});
    squares.push_back({"seat 3 portrait", 150, 210, 135, 180, false});
    std::vector<std::vector<std::uint32_t>> shown;
    for (const Square& s : squares) {
        auto& px = shown.emplace_back();
        for (int y = s.y; y < s.y + s.h; ++y) {
            for (int x = s.x; x < s.x + s.w; ++x) px.push_back(pt::pixel(x, y));
        }
    }
    const platform::Handle background = platform::load_image("graphic\\char_select_background.png");
    ASSERT_NE(background, platform::kInvalidHandle);
    ASSERT_EQ(platform::draw_image(0, 0, background, false), 0);
    platform::delete_image(background);
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const Square& s = squares[i];
        int changed = 0;
        std::size_t k = 0;
        for (int y = s.y; y < s.y + s.h; ++y) {
            for (int x = s.x; x < s.x + s.w; ++x, ++k) changed += shown[i][k] != pt::pixel(x, y);
        }
        const int total = static_cast<int>(shown[i].size());
        SCOPED_TRACE(s.what + " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + "): " +
                     std::to_string(changed) + " of " + std::to_string(total) + " changed");
        if (s.covered) {
            EXPECT_GT(changed * 4, total * 3);
        } else {
            EXPECT_EQ(changed, 0);
        }
    }
}

// Every file the view loads is required: without the data set the load fails cleanly.
TEST(CharacterSelectLoad, FailsWhenAPictureIsMissing) {
    ASSERT_TRUE(common_scene().ready) << platform::last_error();
    const auto empty = std::filesystem::temp_directory_path() / "mosaiq-charselect-empty";
    std::filesystem::create_directories(empty / "graphic");
    platform::Options o = platform::options();
    o.data_root = empty.string();
    ASSERT_TRUE(platform::configure(o));
    {
        view::CharacterSelectView v;
        EXPECT_FALSE(v.load());
        flow::CharacterSelectController screen;
        EXPECT_EQ(screen.update(CommandCode::kNone, {}), flow::kSelectError);
    }
    o.data_root = MOSAIQ_TEST_DATA_DIR;
    ASSERT_TRUE(platform::configure(o));
    view::CharacterSelectView v;
    EXPECT_TRUE(v.load());
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace character_select_test
