// The flow through the real screens with scripted input: title, characters, stage, decks and
// the match, the music of each mode, and the opponents' strength chosen on the stage screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>
#include <string>

#include "../platform/temp_dir.h"

#include "input/frame_input.h"
#include "app/input_drivers.h"
#include "audio/music_manager.h"
#include "audio/sound_effect_manager.h"
#include "data/tile_character_table.h"
#include "flow/character_select_controller.h"
#include "flow/flow_controller.h"
#include "flow/title_controller.h"
#include "platform/platform.h"
#include "record/replay_cursor.h"
#include "replay/replay_player.h"
#include "view/scene_tables.h"
#include "view/scene_view.h"
#include "view/screens/character_select_view.h"
#include "view/screens/stage_select_view.h"
#include "view/screens/title_view.h"

namespace {

using input::CommandCode;
using input::FrameInput;
namespace pt = platform::testing;

// The platform and the resources shared by the flow tests. The constructor gives up at the first
// step that fails and leaves ready false, so SetUp can report platform::last_error().
struct World {
    std::unique_ptr<view::SceneView> common;
    bool ready = false;
    World() {
        platform::Options o;
        o.headless = true;
        o.data_root = MOSAIQ_TEST_DATA_DIR;
        if (!platform::configure(o) || platform::init() != 0) return;
        if (platform::set_font_face("ＭＳ Ｐ明朝") != 0) return;
        common = std::make_unique<view::SceneView>();
        // The tables and managers are loaded through temporaries, so what they load has to outlive
        // the objects. The tests count on the same thing when they ask a new MusicManager{} what
        // is playing.
        ready = common->load() && mosaiq::TileCharacterTable{}.load() &&
                audio::MusicManager{}.load_all() && audio::SoundEffectManager{}.load_all();
    }
};

// Built on the first call and kept for the whole process. A failed start isn't tried again: each
// later FlowTest then stops at its first assertion.
World& world() {
    static World w;
    return w;
}

FrameInput key(CommandCode c) {
    FrameInput in;
    in.command = c;
    return in;
}

// Without a click argument the frame only moves the pointer.
FrameInput mouse(int x, int y, int click = input::kClickNone) {
    FrameInput in;
    in.mouse.x = x;
    in.mouse.y = y;
    in.mouse.click = click;
    return in;
}

// Hears what the flow tells the program around it.
class RecordingHost final : public flow::FlowHost {
public:
    void request_window_toggle() override {}
    // Calls are kept in order, so comparing the whole list also catches a call made twice.
    void opponents_chosen(std::int32_t kind) override { chosen.push_back(kind); }
    std::vector<std::int32_t> chosen;
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world().ready) << platform::last_error();
        // The title's cursor outlives its controller, as this temporary shows. Without the reset a
        // test would begin on whatever item the previous one left, such as quit.
        flow::TitleController{}.set_cursor(flow::TitleController::kFreeBattle);
        audio::MusicManager{}.stop_all();
        flow = std::make_unique<flow::FlowController>();
        ASSERT_TRUE(flow->init());
    }
    void TearDown() override {
        // The music and the scripted random numbers live outside the flow and would carry over
        // into the next test if they were not cleared here.
        flow.reset();
        audio::MusicManager{}.stop_all();
        pt::script_random(nullptr);
    }

    // One frame: the flow takes the input, then the test clock moves on by 16 and the scene tables
    // are polled. The result is update's own, and false means that the flow has ended, so tests
    // wrap each step in an assertion.
    bool step(const FrameInput& in = {}) {
        const bool ok = flow->update(in);
        pt::advance_clock(16);
        view::poll_scene_tables();
        return ok;
    }

    // Title → free battle by a click on its item.
    void choose_free_battle() {
        int x = 0;
        int y = 0;
        // The point comes from the helper in app/input_drivers.h, so the test holds no coordinates
        // of its own for the title items.
        ASSERT_TRUE(app::title_item_point(flow::TitleController::kFreeBattle, x, y));
        ASSERT_TRUE(step());                  // the title is entered
        ASSERT_TRUE(step(mouse(x, y)));
        ASSERT_TRUE(step(mouse(x, y, input::kClickLeft)));
        ASSERT_EQ(flow->mode(), flow::kModeCharacterSelect);
        EXPECT_EQ(flow->settings().battle_kind, match::kFreeBattle);
        EXPECT_TRUE(audio::MusicManager{}.is_playing(audio::kMusicTitle));
        ASSERT_TRUE(step());                  // the character screen is entered
    }

    // Clicks a character's cell on the grid.
    bool click_character(mosaiq::CharacterId id) {
        // Searches the grid for the cell showing the id, then spends one frame moving ten pixels
        // into it and one clicking. True means that both frames ran, not that the character was
        // accepted; a refusal shows only in the settings or the mode.
        for (int r = 0; r < view::kGridRows; ++r) {
            for (int c = 0; c < view::kGridColumns; ++c) {
                if (view::kCharacterGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != id)
                    continue;
                const int x = view::cell_x(c) + 10;
                const int y = view::cell_y(r) + 10;
                return step(mouse(x, y)) && step(mouse(x, y, input::kClickLeft));
            }
        }
        // The id stands nowhere on the grid.
        return false;
    }

    // Title to the stage screen, entered: characters 2, 7, 8 and 6.
    void reach_stage_screen() {
        choose_free_battle();
        ASSERT_TRUE(click_character(2));
        ASSERT_TRUE(click_character(7));
        // The keys start from 7: up and confirm try 5, which is refused; right and confirm take 8;
        // up and right pass over 4 to 6. Of the two confirms at the end, the first takes 6 and the
        // second ends the wait after the fourth seat.
        for (CommandCode c : {CommandCode::kUp, CommandCode::kConfirm, CommandCode::kRight,
                              CommandCode::kConfirm, CommandCode::kUp, CommandCode::kRight,
                              CommandCode::kConfirm, CommandCode::kConfirm}) {
            ASSERT_TRUE(step(key(c)));
        }
        ASSERT_EQ(flow->mode(), flow::kModeStageSelect);
        // A change of mode shows at the end of one frame, and the new screen is entered on the
        // next. This frame gets that done, so that the caller's first input reaches a screen
        // already set up.
        ASSERT_TRUE(step());
    }

    // From the stage screen into the built match.
    void start_match(const FrameInput& choose_stage) {
        // The given frame has to be the one that confirms the stage. The next frame deals out the
        // decks and switches to the match mode, and the one after it builds the match; until then
        // match() is null.
        ASSERT_TRUE(step(choose_stage));
        ASSERT_EQ(flow->mode(), flow::kModeDeckAssignment);
        ASSERT_TRUE(step());
        ASSERT_TRUE(step());
        ASSERT_NE(flow->match(), nullptr);
    }

    // Tests that pass a host replace this with a flow of their own. The flow keeps a pointer to
    // the host, so it must be destroyed before a host that is local to the test.
    std::unique_ptr<flow::FlowController> flow;
};

// The strength picked with the keys or the mouse is who plays seats 1 to 3; seat 0 stays the
// person's, and the host hears of a change once, to remember it.
TEST_F(FlowTest, TheStrengthChosenOnTheStageScreenPlaysTheComputerSeats) {
    const view::ScreenRect strong = view::kOpponentButtons[1];
    const view::ScreenRect normal = view::kOpponentButtons[0];
    struct Case {
        const char* name;
        match::SeatPlayers before;
        std::vector<FrameInput> input;
        std::int32_t after;
        // What the host should hear by the time the match starts. It is the net change that
        // counts: right and then left ends on the strength it began with, so the list is empty.
        std::vector<std::int32_t> told;
    };
    const std::vector<Case> cases = {
        {"nothing chosen", {}, {}, match::kNormalPlayer, {}},
        {"right arrow", {}, {key(CommandCode::kRight)}, match::kStrongPlayer, {match::kStrongPlayer}},
        {"click on つよい", {}, {mouse(strong.x + 20, strong.y + 10), mouse(strong.x + 20, strong.y + 10, input::kClickLeft)},
         match::kStrongPlayer, {match::kStrongPlayer}},
        {"there and back", {}, {key(CommandCode::kRight), key(CommandCode::kLeft)}, match::kNormalPlayer, {}},
        {"shown as set, kept", {0, 1, 1, 1}, {}, match::kStrongPlayer, {}},
        {"left arrow from つよい", {0, 1, 1, 1}, {key(CommandCode::kLeft)}, match::kNormalPlayer, {match::kNormalPlayer}},
        {"click on ふつう", {0, 1, 1, 1}, {mouse(normal.x + 5, normal.y + 5, input::kClickLeft)},
         match::kNormalPlayer, {match::kNormalPlayer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        // Replaces the flow from SetUp, which was made without a host.
        flow = std::make_unique<flow::FlowController>(&host);
        ASSERT_TRUE(flow->init());
        // Must come before the stage screen, which starts from these players: with {0, 1, 1, 1}
        // and no input the computer seats stay strong.
        flow->set_players(c.before);
        // The cases share one SetUp, so the cursor and the music left by the previous case are
        // reset here as well.
        flow::TitleController{}.set_cursor(flow::TitleController::kFreeBattle);
        audio::MusicManager{}.stop_all();
        reach_stage_screen();
        for (const FrameInput& in : c.input) ASSERT_TRUE(step(in));
        start_match(key(CommandCode::kConfirm));
        EXPECT_EQ(host.chosen, c.told);
        EXPECT_FALSE(flow->match()->strong(0)) << "seat 0 is the person's";
        for (int seat = 1; seat < 4; ++seat) {
            EXPECT_EQ(flow->match()->strong(seat), c.after == match::kStrongPlayer) << seat;
            EXPECT_EQ(flow->players()[static_cast<std::size_t>(seat)], c.after) << seat;
        }
        // The host ends with this pass of the loop, and the flow must not outlive it.
        flow.reset();
    }
}

// A player for seat 0 set by the program (the autopilot) goes into the match as it is.
TEST_F(FlowTest, SeatZerosPlayerGoesIntoTheMatchUntouchedByTheScreen) {
    // Only seat 0 starts strong. The right arrow then raises seats 1 to 3, so four strong seats at
    // the end show that the screen changed its own three and didn't put seat 0 back to normal.
    flow->set_players({match::kStrongPlayer, 0, 0, 0});
    reach_stage_screen();
    ASSERT_TRUE(step(key(CommandCode::kRight)));
    start_match(key(CommandCode::kConfirm));
    for (int seat = 0; seat < 4; ++seat) EXPECT_TRUE(flow->match()->strong(seat)) << seat;
}

TEST_F(FlowTest, TitleCharactersStageAndDecksLeadIntoTheMatch) {
    choose_free_battle();
    // Two seats by mouse, two by keys; 1, 3, 4, 5 and 9 cannot be chosen.
    ASSERT_TRUE(click_character(2));
    ASSERT_TRUE(click_character(7));
    for (CommandCode c : {CommandCode::kUp, CommandCode::kConfirm, CommandCode::kRight,
                          CommandCode::kConfirm, CommandCode::kUp, CommandCode::kRight,
                          CommandCode::kConfirm}) {
        ASSERT_TRUE(step(key(c)));   // 7 → 5 (refused) → 8; 8 → 4 → 6
    }
    ASSERT_TRUE(step(key(CommandCode::kConfirm)));   // ends the wait after the fourth seat
    ASSERT_EQ(flow->mode(), flow::kModeStageSelect);
    EXPECT_EQ(flow->settings().seats[0].character, 2);
    EXPECT_EQ(flow->settings().seats[1].character, 7);
    EXPECT_EQ(flow->settings().seats[2].character, 8);
    EXPECT_EQ(flow->settings().seats[3].character, 6);

    ASSERT_TRUE(step());   // the stage screen is entered
    ASSERT_TRUE(step(key(CommandCode::kCancel)));
    EXPECT_EQ(flow->mode(), flow::kModeStageSelect) << "cancel leaves the stage screen up";
    // Three presses of up leave the choice on stage 3, which the settings confirm once the screen
    // is left.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(step(key(CommandCode::kUp)));
    ASSERT_TRUE(step(key(CommandCode::kConfirm)));
    ASSERT_EQ(flow->mode(), flow::kModeDeckAssignment);
    EXPECT_EQ(flow->settings().stage, 3);
    EXPECT_FALSE(audio::MusicManager{}.is_playing(audio::kMusicTitle));

    ASSERT_TRUE(step());
    ASSERT_EQ(flow->mode(), flow::kModeMatch);
    for (const match::SeatSettings& seat : flow->settings().seats) {
        // default_deck is asked for the same character again, so the test checks that the deck
        // reached the seat's settings without repeating the card lists.
        std::array<std::int32_t, mosaiq::kCardCount> expected{};
        ASSERT_TRUE(flow::default_deck(seat.character, expected));
        EXPECT_EQ(seat.card_count, expected) << "character " << seat.character;
        EXPECT_EQ(seat.deck_size, 6);
    }
    ASSERT_TRUE(step());
    ASSERT_NE(flow->match(), nullptr);
    EXPECT_EQ(flow->match()->record(0).character, 2);
    EXPECT_EQ(flow->match()->record(1).character, 7);
    EXPECT_TRUE(audio::MusicManager{}.is_playing(audio::kMusicBattleFinal)) << "stage 3 plays track 2";
}

TEST_F(FlowTest, ASecondFreeBattleAfterTheFirstStartsClean) {
    app::AutoplayDriver player(1, false, 1);
    int matches_seen = 0;
    int last_mode = -1;
    // The limit only keeps a flow that is stuck from running forever; in that case the count after
    // the loop is short of two and the test fails.
    for (int frame = 0; frame < 200000 && matches_seen < 2; ++frame) {
        const int before = flow->mode();
        if (!step(player.next(frame, *flow))) break;
        // Comparing the mode before and after the step counts the entry into a match once, not
        // each frame spent in it.
        if (before != flow::kModeMatch && flow->mode() == flow::kModeMatch) {
            ASSERT_TRUE(step());   // the match is built on its first frame
            ++matches_seen;
            // Every field the match uses was written again: fresh decks, stage and points.
            for (const match::SeatSettings& seat : flow->settings().seats) {
                std::array<std::int32_t, mosaiq::kCardCount> expected{};
                ASSERT_TRUE(flow::default_deck(seat.character, expected));
                EXPECT_EQ(seat.card_count, expected);
            }
            EXPECT_EQ(flow->settings().stage, 1);
            // The first match moved points and chips and played cards, so these starting values
            // would be off in the second if anything were carried over.
            for (int s = 0; s < 4; ++s) EXPECT_EQ(flow->match()->record(s).points, 300) << s;
            EXPECT_EQ(flow->match()->chip_pot(), 0);
            EXPECT_EQ(flow->match()->played_count(), 0);
        }
        // True on the single frame where the first match gives way to the title.
        if (matches_seen == 1 && last_mode == flow::kModeMatch && flow->mode() == flow::kModeTitle) {
            EXPECT_EQ(flow->matches_finished(), 1);
            player = app::AutoplayDriver(1, false, 1);   // one more match
        }
        last_mode = flow->mode();
    }
    EXPECT_EQ(matches_seen, 2);
}

TEST_F(FlowTest, BackingOutOfTheFirstSeatReturnsToTheTitleWithItsMusic) {
    choose_free_battle();
    ASSERT_TRUE(step(key(CommandCode::kCancel)));
    EXPECT_EQ(flow->mode(), flow::kModeTitle);
    // The title is entered on this frame, so its music is looked for only afterwards.
    ASSERT_TRUE(step());
    EXPECT_TRUE(audio::MusicManager{}.is_playing(audio::kMusicTitle));
}

TEST_F(FlowTest, QuitEndsTheFlowAndIsTheOnlyNormalEnd) {
    ASSERT_TRUE(step());
    ASSERT_TRUE(step(key(CommandCode::kCancel)));   // the cursor goes to quit
    // Here update returns false. A failure would look the same to the caller, and quit_chosen() is
    // what tells the two apart.
    EXPECT_FALSE(step(key(CommandCode::kConfirm)));
    EXPECT_TRUE(flow->quit_chosen());
}

TEST(DefaultDecks, EveryCharacterHasSixCardsAndOthersNone) {
    for (int c = 1; c <= 10; ++c) {
        std::array<std::int32_t, mosaiq::kCardCount> deck{};
        ASSERT_TRUE(flow::default_deck(c, deck)) << c;
        int total = 0;
        for (int n : deck) total += n;
        EXPECT_EQ(total, 6) << c;
        // The counts are added up to check three cards at once: a sum of 0 means that none of them
        // is in the deck.
        EXPECT_EQ(deck[0] + deck[1] + deck[21], 0) << c;
    }
    std::array<std::int32_t, mosaiq::kCardCount> deck{};
    for (int c : {0, 11, 13, 14, -1}) EXPECT_FALSE(flow::default_deck(c, deck)) << c;
    std::array<std::int32_t, mosaiq::kCardCount> trio{};
    ASSERT_TRUE(flow::default_deck(9, trio));
    // Two each of three cards make the six that the loop above found for character 9, so this deck
    // holds no others.
    EXPECT_EQ(trio[18], 2);
    EXPECT_EQ(trio[19], 2);
    EXPECT_EQ(trio[20], 2);
}

}  // namespace

namespace {

// Hands the flow a kept record, as the program's shell does.
class OfferingHost final : public flow::FlowHost {
public:
    void request_window_toggle() override {}
    std::string last_record_path() override { return path; }
    std::string path;
};

// Looks through the recorded draw calls, so record_draws(true) must come before the frame in
// question. The phrase may be part of a longer text.
bool plate_drawn() {
    for (const platform::testing::DrawCall& d : platform::testing::draws()) {
        if (d.op == "text" && d.text.find("前回の対局を見る") != std::string::npos) return true;
    }
    return false;
}

constexpr int kKeyR = 19;

TEST_F(FlowTest, TheTitleOffersTheLastMatchAndLeavingComesBack) {
    testutil::TempDir dir;
    const std::string record = dir.str() + "/r.jsonl";
    // MOSAIQ_DATA is removed from the child's environment, leaving --data to name the data set.
    // The seed is fixed so that each run records the same match.
    const std::string cmd = std::string("env -u MOSAIQ_DATA ") + MOSAIQ_BINARY_DIR +
                            "/mosaiq-selfplay --jobs 1 --matches 1 --seed 5 --data " +
                            MOSAIQ_TEST_DATA_DIR + " --record " + record + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // No record: no plate, and R is only a key.
    pt::record_draws(true);
    ASSERT_TRUE(step());
    EXPECT_FALSE(plate_drawn());
    // The key is held for one frame and then released. It goes in through the platform's key
    // state, since the FrameInput that step() passes is empty.
    pt::set_key(kKeyR, true);
    ASSERT_TRUE(step());
    pt::set_key(kKeyR, false);
    EXPECT_EQ(flow->mode(), flow::kModeTitle);

    OfferingHost host;
    host.path = record;
    flow = std::make_unique<flow::FlowController>(&host);
    pt::record_draws(true);
    ASSERT_TRUE(step());
    EXPECT_TRUE(plate_drawn());
    pt::set_key(kKeyR, true);
    ASSERT_TRUE(step());
    pt::set_key(kKeyR, false);
    ASSERT_EQ(flow->mode(), flow::kModeReplay);
    ASSERT_NE(flow->replay(), nullptr);
    // The replay is entered on this frame; before it the music need not have changed.
    ASSERT_TRUE(step());
    EXPECT_FALSE(audio::MusicManager{}.is_playing(audio::kMusicTitle));
    // Which battle track plays goes by the stage, and the stage comes from the recorded match, so
    // either will do.
    EXPECT_TRUE(audio::MusicManager{}.is_playing(audio::kMusicBattle) ||
                audio::MusicManager{}.is_playing(audio::kMusicBattleFinal));
    // A hundred frames without input move the clock on by 1600, so a cursor past 0 can only come
    // from the replay running on its own.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(step());
    EXPECT_GT(flow->replay()->cursor().position(), 0) << "the match plays on by itself";
    pt::set_key(platform::kKeyEscape, true);
    ASSERT_TRUE(step()) << "leaving a replay begun on the title is no end of the game";
    pt::set_key(platform::kKeyEscape, false);
    EXPECT_EQ(flow->mode(), flow::kModeTitle);
    EXPECT_FALSE(flow->quit_chosen());
    // Frames for the title to be entered again and its music to start, before the music is checked
    // and the plate is clicked.
    ASSERT_TRUE(step());
    ASSERT_TRUE(step());
    EXPECT_TRUE(audio::MusicManager{}.is_playing(audio::kMusicTitle));

    // A click on the plate does the same.
    ASSERT_TRUE(step(mouse(view::kTitleReplayHint[0] + 20, view::kTitleReplayHint[1] + 20,
                           input::kClickLeft)));
    EXPECT_EQ(flow->mode(), flow::kModeReplay);
    flow.reset();   // before the host it points at
}

}  // namespace
