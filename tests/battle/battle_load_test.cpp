// Loading and releasing the battle images, the stage choice and the view's delayed actions.
#include <filesystem>
#include <functional>

#include "battle_test_support.h"
#include "players/battle_screen_port.h"
#include "view/scene_tables.h"

namespace battle_test {
namespace {

using Loading = BattleScreen;

// Puts the standard stage-0 images back for the tests that follow.
void reload_stage0() {
    // The loading view dies at the end of this function, yet the fixture's own view can draw again
    // afterwards: the images are shared by the views and outlive one that used load().
    view::BattleView stage_view(0);
    // A fatal assertion in a helper returns from the helper alone, so the calling test carries on
    // and then fails on its own draws.
    ASSERT_TRUE(stage_view.load());
}

// Each picture is moved out of the way in turn and the load has to notice. Asserting on load()'s
// result rather than on a draw covers pictures that a single draw would not touch.
TEST_F(Loading, EveryRequiredPictureIsChecked) {
    auto& data = loaded_screen().data;
    for (const char* name : {"graphic\\battle_bg_status_com.png", "graphic\\pai_tail.png",
                             "graphic\\pai_char_nina.png", "graphic\\battle_pai_score_number.png",
                             "graphic\\pai_cursor_head_rota_side.png", "graphic\\battle_cutin_sena.png",
                             "graphic\\battle_act_pon_break.png", "graphic\\string_dance_poppet_com3.png",
                             "graphic\\battle_reach_chip.png", "graphic\\battle_dealer_icon.png",
                             "graphic\\spel_icon_player_snatch_reach.png",
                             "graphic\\battle_button_agari_f.png", "graphic\\battle_frame_score.png",
                             "graphic\\battle_retry_no_f.png", "graphic\\frame_battle_kurumitaku.png"}) {
        SCOPED_TRACE(name);
        const auto path = data.file(name);
        // The suffix goes on the full path, so the picture stays in its own directory and moving
        // it back is a plain rename.
        const auto kept = path.string() + ".kept";
        std::filesystem::rename(path, kept);
        view::BattleView stage_view(0);
        // This is a non-fatal expectation on purpose: a fatal one would leave the test before the
        // rename below, and the data set would lack this picture for the tests that follow.
        EXPECT_FALSE(stage_view.load());
        std::filesystem::rename(kept, path);
    }
    // The last load in the loop failed and left a partial set of images behind, so a complete load
    // must follow.
    reload_stage0();
}

// A missing picture stops the load at its check: pictures loaded before it stay usable and
// the ones after it are never loaded. The stage pictures are all loaded before their check,
// so a missing status panel still leaves the message backdrop loaded.
TEST_F(Loading, LoadStopsAtTheFirstFailedCheckInOrder) {
    using Op = std::function<bool(view::BattleView&)>;
    // One row names the picture to hide, a draw whose images are loaded before the failing check,
    // and a draw whose images come later.
    struct Case {
        const char* missing;
        Op loaded_before;   // must work
        Op not_loaded;      // must fail
    };
    const Op message = [](view::BattleView& v) { return v.draw_message_backdrop(); };
    // The tile draws differ only in their arguments, because each combination needs other images.
    // This one still works without the portrait pictures, where the cursor draw fails.
    const Op hidden_tile = [](view::BattleView& v) { return v.draw_tile(100, 100, 1, 1, 0x11, 0, 0, false); };
    const Op portrait = [](view::BattleView& v) { return v.draw_tile(100, 100, 0, 0, 0x11, 0, 0, false); };
    // Same call as the portrait draw except for the sixth argument, which makes it depend on the
    // cursor pictures as well. With a cursor picture missing, the portrait draw succeeds and this
    // one fails.
    const Op cursor = [](view::BattleView& v) { return v.draw_tile(100, 100, 0, 0, 0x11, 1, 0, false); };
    const Op cutin = [](view::BattleView& v) { return v.show_card_cutin(1, 3); };
    const Op banner = [](view::BattleView& v) { return v.show_action_cutin(1, view::kActionPon); };
    const Op poppet = [](view::BattleView& v) { return v.draw_poppet(0, 0); };
    const Op chip = [](view::BattleView& v) { return v.draw_reach_chips(1); };
    const Op dealer = [](view::BattleView& v) { return v.draw_dealer_mark(0, true); };
    const Op icon = [](view::BattleView& v) { return v.draw_card_icon(0, 5, 0, true); };
    const Op reach_button = [](view::BattleView& v) { return v.draw_action_button(view::kButtonReach, false); };
    const Op win_button = [](view::BattleView& v) { return v.draw_action_button(view::kButtonWin, false); };
    const Op yaku = [](view::BattleView& v) { return v.show_yaku_panel("x"); };
    const Op banner_frame = [](view::BattleView& v) { return v.show_cycle_banner(1); };
    const Op retry = [](view::BattleView& v) { return v.show_retry(true); };
    // Neighbouring rows overlap to pin the order. Without battle_reach_chip.png the poppet draws
    // and the dealer mark fails; without battle_dealer_icon.png the chips draw and the card icon
    // fails. So the order is poppets, chips, dealer mark, card icons. A change to the load order
    // has to be matched here.
    const Case cases[] = {
        {"graphic\\battle_bg_status_com.png", message, hidden_tile},
        {"graphic\\pai_char_nina.png", hidden_tile, cursor},
        {"graphic\\battle_pai_score_number.png", portrait, cursor},
        {"graphic\\pai_cursor_head_rota_side.png", portrait, cutin},
        {"graphic\\battle_cutin_sena.png", cursor, banner},
        {"graphic\\battle_act_pon_break.png", cutin, poppet},
        {"graphic\\string_dance_poppet_com3.png", poppet, chip},
        {"graphic\\battle_reach_chip.png", poppet, dealer},
        {"graphic\\battle_dealer_icon.png", chip, icon},
        {"graphic\\spel_icon_player_snatch_reach.png", icon, reach_button},
        {"graphic\\battle_button_reach.png", dealer, win_button},
        {"graphic\\battle_button_agari_f.png", reach_button, yaku},
        {"graphic\\battle_frame_yaku.png", win_button, banner_frame},
        {"graphic\\battle_retry_yes.png", banner_frame, retry},
    };
    auto& data = loaded_screen().data;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const auto path = data.file(c.missing);
        const auto kept = path.string() + ".kept";
        std::filesystem::rename(path, kept);
        {
            view::BattleView stage_view(0);
            // The rest of the block relies on this failed load keeping its partial result, so the
            // expectations run on the same view before the picture returns.
            EXPECT_FALSE(stage_view.load());
            EXPECT_TRUE(c.loaded_before(stage_view)) << "loaded before the failed check";
            EXPECT_FALSE(c.not_loaded(stage_view)) << "after the failed check";
        }
        std::filesystem::rename(kept, path);
    }
    // After the last row the images from the retry pictures onward are still missing, which would
    // break later tests.
    reload_stage0();
}

TEST_F(Loading, StageChoosesTheFrameAndAnInvalidStageFails) {
    {
        // Stage 2 differs from the fixture's stage 0, so a frame left over from an earlier load
        // would show up as the wrong image.
        view::BattleView stage_view(2);
        ASSERT_TRUE(stage_view.load());
        EXPECT_EQ(view::BattleView::stage(), 2);
        // Built without a stage and without a load of its own, so whatever it draws comes from the
        // shared state.
        view::BattleView seat_view;   // the seats' short-lived view sees the same stage
        clear();
        ASSERT_TRUE(seat_view.draw_stage_frame());
        EXPECT_EQ(draws().at(0).image, "graphic\\frame_battle_kurosagikannai.png");
    }
    {
        view::BattleView stage_view(4);
        EXPECT_FALSE(stage_view.load());
        // Stage 2's frame was loaded just before, so this also shows that a refused stage does not
        // leave the previous frame in use.
        EXPECT_FALSE(stage_view.draw_stage_frame());
    }
    reload_stage0();
    clear();
    // The fixture's view was not the one that loaded stage 0 again, yet it follows the change.
    ASSERT_TRUE(view.draw_stage_frame());
    EXPECT_EQ(draws().at(0).image, "graphic\\frame_battle_sakakijinja.png");
}

TEST_F(Loading, BackdropsSitAtTheirPlaces) {
    ASSERT_TRUE(view.draw_table_background());
    ASSERT_TRUE(view.draw_human_backdrop());
    ASSERT_TRUE(view.draw_message_backdrop());
    ASSERT_TRUE(view.draw_status_panel(1));
    ASSERT_TRUE(view.draw_status_panel(0));
    const auto& d = draws();
    // One picture per call, in call order. The assertion is fatal because the indexing below needs
    // all five entries.
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ((std::pair{d[0].x, d[0].y}), (std::pair{5, 5}));
    EXPECT_EQ((std::pair{d[1].x, d[1].y}), (std::pair{5, 490}));
    EXPECT_EQ((std::pair{d[2].x, d[2].y}), (std::pair{650, 490}));
    EXPECT_EQ((std::pair{d[3].x, d[3].y}), (std::pair{728, 255}));
    EXPECT_EQ(d[3].image, file_of("battle_bg_status_com.png"));
    EXPECT_EQ(d[4].image, file_of("battle_bg_status_1p.png"));
}

TEST_F(Loading, ReleaseDropsTheImagesAndTheTable) {
    // Checked first so that the null pointer after the release proves something.
    ASSERT_NE(view::BattleView::delayed_actions(), nullptr);
    ASSERT_TRUE(view.release_assets());
    EXPECT_EQ(view::BattleView::delayed_actions(), nullptr);
    // The scene slot and delayed_actions() refer to the same table, so both have to go. A stale
    // slot would let the frame-end poll run actions on a released view.
    EXPECT_EQ(view::scene_table(view::SceneTableSlot::kBattleView), nullptr);
    EXPECT_FALSE(view.draw_stage_frame());
    EXPECT_FALSE(view.draw_tile(100, 100, 1, 0, 0x11, 0, 0, false));
    // The record was not cleared, so this covers the release itself as well as the two refused
    // draws.
    EXPECT_TRUE(draws().empty());
    reload_stage0();
    EXPECT_TRUE(view.draw_stage_frame());
}

// The match's port: the first prepare of a match loads its stage; release lets all of it go,
// pictures left open included.
TEST_F(Loading, PrepareLoadsOnceAndReleaseLetsEverythingGo) {
    {
        view::BattleView screen;
        // Unlike load(), prepare() takes the stage as its argument, so the view is built without
        // one.
        ASSERT_TRUE(screen.prepare(2));
        EXPECT_EQ(view::BattleView::stage(), 2);
        // One area is held from here on, to show that a second prepare keeps it and that a release
        // drops it.
        ASSERT_TRUE(screen.save_centre());
        // Stage 3 is a valid-looking request that has no effect while the view is prepared: the
        // call succeeds and stage() stays at 2. Changing stage takes a release first.
        ASSERT_TRUE(screen.prepare(3)) << "a replay of the match keeps what is loaded";
        EXPECT_EQ(view::BattleView::stage(), 2);
        EXPECT_EQ(screen.saved_count(), 1);

        // No restore_centre() comes before this, so the release itself has to take the count from
        // 1 to 0.
        ASSERT_TRUE(screen.release());
        EXPECT_EQ(screen.saved_count(), 0) << "the next match starts with nothing held";
        EXPECT_EQ(view::BattleView::delayed_actions(), nullptr);
        EXPECT_FALSE(screen.draw_stage_frame());
        EXPECT_TRUE(screen.release()) << "a second release has nothing to do";

        // Left prepared on purpose: the end of this block destroys the view without a release,
        // which the check after it depends on.
        ASSERT_TRUE(screen.prepare(1));
        EXPECT_EQ(view::BattleView::stage(), 1) << "the next match's stage";
    }
    // Destroyed while prepared: no delayed action is left to call a view that is gone.
    EXPECT_EQ(view::BattleView::delayed_actions(), nullptr);
    {
        view::BattleView screen;
        EXPECT_FALSE(screen.prepare(4)) << "no such stage";
    }
    // The views above dropped the shared images on their way out, so the fixture's view has
    // nothing to draw until this load.
    reload_stage0();
}

TEST_F(Loading, ResetTableDrawsTheWholeScreenAfresh) {
    ASSERT_TRUE(view.reset_table());
    const auto& d = draws();
    // Eight pictures: the stage frame, three backdrops and four seat panels. The frame comes
    // first, so the others lie on top of it.
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d[0].image, "graphic\\frame_battle_sakakijinja.png");
    EXPECT_EQ(d[1].image, file_of("battle_bg_main.png"));
    EXPECT_EQ(d[2].image, file_of("battle_bg_player.png"));
    EXPECT_EQ(d[3].image, file_of("battle_bg_sub.png"));
    EXPECT_EQ(d[4].image, file_of("battle_bg_status_1p.png"));
    for (int seat = 1; seat < 4; ++seat) {
        // Panels follow seat order from index 4, so seats 1, 2 and 3 are entries 5, 6 and 7.
        EXPECT_EQ(d[static_cast<std::size_t>(4 + seat)].image, file_of("battle_bg_status_com.png"));
    }
    EXPECT_EQ((std::pair{d[7].x, d[7].y}), (std::pair{650, 255})) << "seat 3's panel";
}

TEST_F(Loading, DelayedActionsRunAtTheFrameEnd) {
    auto* table = view::BattleView::delayed_actions();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(view::scene_table(view::SceneTableSlot::kBattleView), table);
    // The action is due 30 clock units from now and is filed under key 1, which the last check
    // looks up again.
    ASSERT_TRUE(table->add(30, 1, &view, &view::BattleView::present_after, {7, 8, 9}));
    view::poll_scene_tables();
    EXPECT_TRUE(of("present").empty()) << "not due yet";
    // Moving the clock by exactly the delay is enough: an action is due when its time is reached,
    // not after it has passed.
    platform::testing::advance_clock(30);
    view::poll_scene_tables();
    EXPECT_EQ(of("present").size(), 1u);
    // An action that has run leaves the table, so a later poll does not repeat it.
    EXPECT_FALSE(table->has_key(1));
}

TEST_F(Loading, TwoDigitValuesFollowTheTileTable) {
    // Values come from the tile table at load time.
    mosaiq::TileCharacterTable tiles;
    // Rows map to tiles in order: AOI is tile 1 with 47, KURUMI tile 2 with 3, TSUBAKI tile 3 with
    // -1, and ORCHID tile 9 with 99.
    ASSERT_TRUE(tiles.load_bytes("AOI,47\r\nKURUMI,3\r\nTSUBAKI,-1\r\nROSALIE,3\r\nSHIORI,4\r\n"
                                 "NINA,6\r\nHONOKA,7\r\nELISE,8\r\nORCHID,99\r\n")
                    .ok);
    // The view reads the values while loading, so without this it would go on drawing the old
    // ones.
    reload_stage0();
    // The third picture is the value: 8 wide for the two-digit 47 and 99, 5 wide for the single
    // digit 3.
    for (const auto& [tile, width] : {std::pair{1, 8}, std::pair{2, 5}, std::pair{9, 8}}) {
        clear();
        ASSERT_TRUE(view.draw_tile(100, 100, tile, 0, 0x11, 0, 0, false));
        ASSERT_EQ(draws().size(), 3u);
        EXPECT_EQ(draws()[2].w, width);
    }
    clear();
    ASSERT_TRUE(view.draw_tile(100, 100, 3, 0, 0x11, 0, 0, false));
    EXPECT_EQ(draws().size(), 2u) << "a negative value shows none";
    // The table outlives this test as far as the view is concerned, so the standard values go back
    // first and the reload then picks them up. The other order would leave the view with the
    // test's values.
    ASSERT_TRUE(tiles.load_bytes(FakeDataSet::kTileCsv).ok);
    reload_stage0();
}

}  // namespace
}  // namespace battle_test
