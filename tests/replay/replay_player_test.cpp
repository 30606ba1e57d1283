// The replay screen driven by scripted controls: every control lands where playing forward
// lands, the timer follows the speed and stops when paused, and the table is drawn through
// the match's screen port with the panels a live match shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "match/match_screens.h"
#include "record/replay_cursor.h"
#include "record/replay_record.h"
#include "replay/replay_keys.h"
#include "replay/replay_player.h"

namespace {

using replay::ReplayCommand;
using replay::ReplayPlayer;

// Drives ReplayPlayer, hand_slots and ReplayKeys with clock times the tests make up, so no test
// waits for real time. The fixture runs the self-play program before each of its tests and loads
// the record it wrote; the player then draws into a recording screen. A test hands commands and a
// time to update, then reads back the cursor, the draw count and the screen's calls. Both screen
// and clock carry over from one update to the next, so the tests clear the calls before the step
// they judge and keep time from running backwards. The last two tests need no record.
std::shared_ptr<const match::ReplayRecord> self_play_record(int matches, int seed) {
    testutil::TempDir dir;
    const std::string path = dir.str() + "/r.jsonl";
    // The variable is removed from the child's environment, so a value set in the shell that runs
    // the tests cannot reach the self-play program.
    const std::string cmd = std::string("env -u MOSAIQ_DATA ") + MOSAIQ_BINARY_DIR +
                            "/mosaiq-selfplay --jobs 1 --matches " + std::to_string(matches) +
                            " --seed " + std::to_string(seed) + " --data " + MOSAIQ_TEST_DATA_DIR +
                            " --record " + path + " > /dev/null";
    // std::system gives back a wait status, not an exit code, so it has to be taken apart with the
    // macros below.
    const int rc = std::system(cmd.c_str());
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first. The null
    // returned here is what SetUp's assertion catches.
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) return nullptr;
    // The file is read while `dir` is still in scope; the caller gets the loaded record, not the
    // path.
    return std::make_shared<match::ReplayRecord>(match::load_replay_record(path));
}

class ReplayPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests expect a win in the first match, and the first test needs a second match
        // to run on into. Another count or seed gives another record, so check those expectations
        // when changing either.
        record = self_play_record(3, 21);
        // The pointer is tested before ok() is called on it. A fatal failure in SetUp keeps the
        // test body from running, so the bodies use `record` without checking it.
        ASSERT_TRUE(record && record->ok());
    }
    // Where a cursor played forward from the match's start stands after `position` events.
    match::ReplayTable forward_to(int match_index, int position) const {
        // A new cursor for each call, moved by next_event alone, so the table it gives owes
        // nothing to going back or jumping.
        match::ReplayCursor c(*record);
        c.select_match(match_index);
        for (int i = 0; i < position; ++i) c.next_event();
        return c.table();
    }
    // The vector parameter lets a test write its commands as a braced list.
    int run(ReplayPlayer& p, std::vector<ReplayCommand> commands, int now) {
        return p.update(commands, now);
    }

    std::shared_ptr<const match::ReplayRecord> record;
    // Shared by all the players a test creates, so calls pile up until clear().
    match::RecordingMatchScreen screen;
};

TEST_F(ReplayPlayerTest, ControlsLandWherePlayingForwardLands) {
    ReplayPlayer p(record, screen);
    ASSERT_TRUE(p.start(0));
    // With the timer paused, the commands are the only thing that moves the position in this test.
    ASSERT_EQ(run(p, {ReplayCommand::kPause}, 0), ReplayPlayer::kRunning);
    ASSERT_TRUE(p.paused());
    struct Step {
        ReplayCommand command;
        int count;
    };
    // The rows mix directions so that going back is tried from many places. The forty hand steps
    // give the replay room to cross into a later match, which the check after the loop needs.
    const std::vector<Step> script = {
        {ReplayCommand::kNextEvent, 25}, {ReplayCommand::kPrevEvent, 3},
        {ReplayCommand::kNextHand, 2},   {ReplayCommand::kNextEvent, 9},
        {ReplayCommand::kPrevHand, 1},   {ReplayCommand::kPrevEvent, 1},
        {ReplayCommand::kPrevHand, 1},   {ReplayCommand::kNextHand, 40},
        {ReplayCommand::kPrevEvent, 5},  {ReplayCommand::kHome, 1},
    };
    int t = 0;
    for (const Step& s : script) {
        for (int i = 0; i < s.count; ++i) {
            t += 10;
            // One command to each update, so the table is compared after every single move and not
            // just at the end of a row. The rows add up to 88 moves, so `t` ends at 880.
            ASSERT_EQ(run(p, {s.command}, t), ReplayPlayer::kRunning);
            const match::ReplayCursor& c = p.cursor();
            // The position to compare at comes from the player's own cursor: this proves that the
            // table fits the position, while the checks after the loop look at where the moves
            // ended.
            ASSERT_TRUE(c.table() == forward_to(c.match_index(), c.position()))
                << "match " << c.match_index() << " position " << c.position();
        }
    }
    EXPECT_EQ(p.cursor().position(), 0) << "Home goes to the match's start";
    // Hand by hand runs on into the next match once one ends.
    EXPECT_GT(p.cursor().match_index(), 0);
    EXPECT_TRUE(p.paused()) << "moving does not start the timer";
    EXPECT_EQ(run(p, {ReplayCommand::kLeave}, t + 10), ReplayPlayer::kLeft);
}

TEST_F(ReplayPlayerTest, TheTimerFollowsTheSpeedAndRestsWhilePaused) {
    // Plays a new player for `ms` milliseconds and returns how many events it has shown. The speed
    // is set at time 0, before any frame passes.
    const auto events_after = [&](int speed_steps, int ms) {
        ReplayPlayer p(record, screen);
        EXPECT_TRUE(p.start(0));
        std::vector<ReplayCommand> set;
        for (int i = 0; i < speed_steps; ++i)
            set.push_back(speed_steps > 0 ? ReplayCommand::kFaster : ReplayCommand::kSlower);
        p.update(set, 0);
        // Frames come 16 ms apart; 20000 ms make 1250 of them, the last exactly at 20000.
        for (int now = 16; now <= ms; now += 16) p.update({}, now);
        // position() counts within the current match, so the events of the matches already
        // finished are added. At position 5 of the third match, after matches of 100 and 90
        // events, the sum is 195.
        int shown = p.cursor().position();
        for (int m = 0; m < p.cursor().match_index(); ++m)
            shown += static_cast<int>(record->matches[static_cast<std::size_t>(m)].events.size());
        return shown;
    };
    const int live = events_after(0, 20000);
    // Three steps up from 1x go through 2x and 4x to 8x.
    const int fastest = events_after(3, 20000);   // 1x -> 8x
    EXPECT_GT(live, 10);
    // Eight times the pace gives many times the events (frames of 16 ms round each rest up).
    EXPECT_GT(fastest, live * 4);

    ReplayPlayer p(record, screen);
    ASSERT_TRUE(p.start(0));
    p.update(std::vector{ReplayCommand::kPause}, 0);
    // Counted after the update that pauses, so a draw made by that update does not count against
    // the idle frames.
    const long drawn = p.draws();
    for (int now = 16; now <= 20000; now += 16) p.update({}, now);
    EXPECT_EQ(p.cursor().position(), 0);
    EXPECT_EQ(p.draws(), drawn) << "a paused replay draws nothing";
    // The same command resumes the replay. It comes at 20000, the time of the last idle frame, so
    // the clock does not jump.
    p.update(std::vector{ReplayCommand::kPause}, 20000);
    for (int now = 20016; now <= 30000; now += 16) p.update({}, now);
    EXPECT_GT(p.cursor().position(), 0);
    // The speed stays within 1/4x .. 8x.
    for (int i = 0; i < 10; ++i) p.update(std::vector{ReplayCommand::kFaster}, 30000);
    // speed() is a place on the scale, not a factor: 0 is 1/4x, 2 is 1x and 5 is 8x. Three of the
    // ten presses reach the top and the other seven must leave it there.
    EXPECT_EQ(p.speed(), 5);
    for (int i = 0; i < 10; ++i) p.update(std::vector{ReplayCommand::kSlower}, 30000);
    EXPECT_EQ(p.speed(), 0);
    EXPECT_NE(p.status_text().find("1/4倍"), std::string::npos) << p.status_text();
}

TEST_F(ReplayPlayerTest, DrawsThroughThePortWithTheLivePanels) {
    ReplayPlayer p(record, screen);
    ASSERT_TRUE(p.start(0));
    // Paused, so each kNextEvent below applies exactly one event and the timer adds none.
    p.update(std::vector{ReplayCommand::kPause}, 0);
    ASSERT_EQ(screen.calls_of("prepare").size(), 1u);
    const match::ReplayMatch& m = record->matches[0];
    // The panel checks in the loop run only when their kind of event comes up. These flags prove
    // that a settle and an end really did.
    bool settle_seen = false;
    bool end_seen = false;
    for (std::size_t i = 0; i < m.events.size(); ++i) {
        // Cleared before each step, so the counts below belong to this event alone.
        screen.clear();
        p.update(std::vector{ReplayCommand::kNextEvent}, 10);
        // The replay starts at position 0 and moves one event at a time, so step i has just
        // applied events[i].
        const match::ReplayEvent& e = m.events[i];
        ASSERT_TRUE(screen.called("reset_table"));
        ASSERT_TRUE(screen.called("present"));
        EXPECT_EQ(screen.calls_of("draw_seat_row").size(), 12u) << "three rows of four seats";
        if (e.ev == match::ReplayEv::kSettle) {
            settle_seen = true;
            const auto panel = screen.calls_of("show_hand_result");
            ASSERT_EQ(panel.size(), 1u);
            EXPECT_EQ(panel[0].text, p.cursor().table().win.yaku);
            // four2 holds the totals after the win is paid, indexed by seat.
            for (const auto& pts : screen.calls_of("draw_points"))
                EXPECT_EQ(pts.a, e.four2[static_cast<std::size_t>(pts.seat)]) << "points after the payments";
        }
        if (e.ev == match::ReplayEv::kWin) {
            EXPECT_EQ(screen.calls_of("show_action_cutin").size(), 1u);
        }
        if (e.ev == match::ReplayEv::kCard) {
            EXPECT_TRUE(screen.called("show_card_cutin"));
        }
        if (e.ev == match::ReplayEv::kExhaustive) {
            EXPECT_TRUE(screen.called("show_exhaustive_draw"));
        }
        if (e.ev == match::ReplayEv::kEnd) {
            end_seen = true;
            EXPECT_TRUE(screen.called("show_final_standings"));
        }
        // Every panel opened is closed before the next step draws.
        const int saves = static_cast<int>(screen.calls_of("save_centre").size());
        EXPECT_LE(saves, 1);
    }
    EXPECT_TRUE(end_seen);
    EXPECT_TRUE(settle_seen) << "this record's first match has a win";
}

// Tells the panels that get rehearsed from other drawing calls. The cut-ins are not in the list,
// so the comparison below expects no rehearsal for them.
bool is_panel(const std::string& op) {
    static const std::vector<std::string> kPanels = {
        "show_cycle_banner",     "show_yaku_panel",       "show_hand_result",
        "show_exhaustive_draw",  "show_card_acquisition", "show_final_standings"};
    return std::find(kPanels.begin(), kPanels.end(), op) != kPanels.end();
}

// rfind with position 0 is a test for a prefix, so "rehearsed show_hand_result" is kept and
// "show_hand_result" is not. The order of the calls is kept, which lets them be compared one by
// one.
std::vector<match::RecordingMatchScreen::Call> rehearsed_calls(const match::RecordingMatchScreen& s) {
    std::vector<match::RecordingMatchScreen::Call> out;
    for (const auto& c : s.calls) {
        if (c.op.rfind("rehearsed ", 0) == 0) out.push_back(c);
    }
    return out;
}

// A frame with nothing to draw rehearses the panel the next step shows: the very call that
// step then makes, and nothing else (a rehearsed save would hold a stale picture).
TEST_F(ReplayPlayerTest, TheNextPanelIsRehearsedInAFrameThatDrawsNothing) {
    ReplayPlayer p(record, screen);
    ASSERT_TRUE(p.start(0));
    // Round brackets make three copies of the command, all handled in one update.
    p.update(std::vector(3, ReplayCommand::kFaster), 0);
    ASSERT_EQ(p.speed(), 5);
    std::vector<match::RecordingMatchScreen::Call> ready;   // since the last step drawn
    int panels = 0;
    int settles = 0;
    // Runs until the first match is over; the limit on `now` ends the loop if the replay stops
    // moving.
    for (int now = 16; p.cursor().match_index() == 0 && now < 1000000; now += 16) {
        screen.clear();
        const long drawn = p.draws();
        ASSERT_EQ(p.update({}, now), ReplayPlayer::kRunning);
        const auto here = rehearsed_calls(screen);
        // An unchanged draw count marks an idle frame, the only kind in which a rehearsal may
        // appear.
        if (p.draws() == drawn) {
            // One of the two must be empty, so a second rehearsal before the next drawn step fails
            // here.
            EXPECT_TRUE(ready.empty() || here.empty()) << "once for each step, at " << now;
            if (!here.empty()) ready = here;
            continue;
        }
        ASSERT_TRUE(here.empty()) << "a frame that draws rehearses nothing";
        std::vector<match::RecordingMatchScreen::Call> shown;
        for (const auto& c : screen.calls) {
            if (is_panel(c.op)) shown.push_back(c);
        }
        // At 8x every rest outlasts a 16 ms frame, so every panel was readied.
        ASSERT_EQ(ready.size(), shown.size()) << "position " << p.cursor().position();
        // The sizes were asserted equal just above, so ready[i] exists for each panel shown.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(ready[i].op, "rehearsed " + shown[i].op);
            EXPECT_EQ(ready[i].a, shown[i].a);
            EXPECT_EQ(ready[i].b, shown[i].b);
            EXPECT_EQ(ready[i].text, shown[i].text);
            ++panels;
            settles += shown[i].op == "show_hand_result";
        }
        // Emptied after each drawn step, so a rehearsal left from one step cannot stand in for the
        // next.
        ready.clear();
    }
    EXPECT_GT(settles, 0) << "this record's first match has a win";
    // More panels than settles means that at least one panel of another kind was compared too.
    EXPECT_GT(panels, settles);
}

TEST_F(ReplayPlayerTest, APausedReplayRehearsesTheNextPanelOnce) {
    ReplayPlayer p(record, screen);
    ASSERT_TRUE(p.start(0));
    p.update(std::vector{ReplayCommand::kPause}, 0);
    const match::ReplayMatch& m = record->matches[0];
    const auto settle = std::find_if(m.events.begin(), m.events.end(), [](const auto& e) {
        return e.ev == match::ReplayEv::kSettle;
    });
    // The iterator is used to work out a distance below, so a record without a settle has to stop
    // here.
    ASSERT_NE(settle, m.events.end());
    int now = 0;
    // Stops with the settle as the next event: if it is events[60], sixty steps leave position 60
    // with events 0 to 59 applied.
    while (p.cursor().position() < settle - m.events.begin()) {
        p.update(std::vector{ReplayCommand::kNextEvent}, now += 16);
    }
    // Drops what the steps on the way rehearsed and drew, leaving just the calls of the idle
    // frames.
    screen.clear();
    const long drawn = p.draws();
    for (int i = 0; i < 50; ++i) p.update({}, now += 16);
    const auto ready = rehearsed_calls(screen);
    ASSERT_EQ(ready.size(), 1u) << "fifty idle frames, one rehearsal";
    EXPECT_EQ(ready[0].op, "rehearsed show_hand_result");
    EXPECT_EQ(p.draws(), drawn);
    EXPECT_FALSE(screen.called("present"));
    screen.clear();
    p.update(std::vector{ReplayCommand::kNextEvent}, now += 16);
    const auto shown = screen.calls_of("show_hand_result");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, ready[0].text);
    EXPECT_EQ(shown[0].text, p.cursor().table().win.yaku);
}

TEST(ReplayHandSlots, FaceUpOrAsSeatZeroSawIt) {
    match::ReplaySeat seat;
    // Eight tiles fill slots 0 to 7 and leave slot 8 empty, as checked at the end of the loop.
    seat.hand = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const auto up = replay::hand_slots(seat, s, true);
        const auto seen = replay::hand_slots(seat, s, false);
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(up[i].tile, seat.hand[i]);
            EXPECT_EQ(up[i].face, players::kFaceUp);
            EXPECT_EQ(seen[i].face, s == 0 ? players::kFaceUp : players::hand_face_default(s));
        }
        EXPECT_EQ(up[8].tile, mosaiq::kNoTile) << "an empty ninth place";
    }
    // An open hand outweighs the view: seat 2 is asked for with face-up off and still comes out
    // face up.
    seat.revealed = true;
    EXPECT_EQ(replay::hand_slots(seat, 2, false)[0].face, players::kFaceUp) << "a hand laid open";
}

TEST(ReplayKeys, PressesRepeatsAndTheController) {
    // One object reads all the input in this test. It remembers what was down at the last read, so
    // each press needs a read with the key up before it can fire again.
    replay::ReplayKeys keys;
    std::uint8_t k[platform::kKeyCount] = {};
    k[platform::kKeySpace] = 1;
    EXPECT_TRUE(keys.read(k, 0, 0).empty()) << "a key held when the replay opens does not fire";
    k[platform::kKeySpace] = 0;
    EXPECT_TRUE(keys.read(k, 0, 10).empty());
    struct Case {
        int key;
        bool shift;
        ReplayCommand command;
    };
    // Shift turns Tab from faster to slower.
    const std::vector<Case> cases = {
        {platform::kKeySpace, false, ReplayCommand::kPause},
        {platform::kKeyEnter, false, ReplayCommand::kPause},
        {platform::kKeyRight, false, ReplayCommand::kNextEvent},
        {platform::kKeyLeft, false, ReplayCommand::kPrevEvent},
        {platform::kKeyDown, false, ReplayCommand::kNextHand},
        {platform::kKeyUp, false, ReplayCommand::kPrevHand},
        {replay::kKeyEquals, true, ReplayCommand::kFaster},
        {replay::kKeyPadPlus, false, ReplayCommand::kFaster},
        {replay::kKeyMinus, false, ReplayCommand::kSlower},
        {replay::kKeyPadMinus, false, ReplayCommand::kSlower},
        {platform::kKeyTab, false, ReplayCommand::kFaster},
        {platform::kKeyTab, true, ReplayCommand::kSlower},
        {replay::kKeyHome, false, ReplayCommand::kHome},
        {platform::kKeyEscape, false, ReplayCommand::kLeave},
        {replay::kKeyV, false, ReplayCommand::kToggleView},
    };
    // Each of the 15 cases takes three reads of 10 ms, so the table ends at 550, before the repeat
    // checks start at 1000.
    int now = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.shift) k[platform::kKeyLeftShift] = 1;
        k[c.key] = 1;
        const auto fired = keys.read(k, 0, now += 10);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0], c.command);
        EXPECT_TRUE(keys.read(k, 0, now += 10).empty()) << "held is not pressed again";
        k[c.key] = 0;
        k[platform::kKeyLeftShift] = 0;
        // This read lets `keys` see the release; without it the next case would start from a stale
        // state.
        keys.read(k, 0, now += 10);
    }
    // An arrow held repeats after its delay, then at its interval.
    k[platform::kKeyRight] = 1;
    EXPECT_EQ(keys.read(k, 0, 1000).size(), 1u);
    // One millisecond short of the delay must stay quiet, and the next read, exactly on it, must
    // fire.
    EXPECT_TRUE(keys.read(k, 0, 1000 + replay::ReplayKeys::kRepeatDelayMs - 1).empty());
    EXPECT_EQ(keys.read(k, 0, 1000 + replay::ReplayKeys::kRepeatDelayMs).size(), 1u);
    EXPECT_TRUE(keys.read(k, 0, 1000 + replay::ReplayKeys::kRepeatDelayMs + 1).empty());
    // The second repeat comes one interval after the first, not after another full delay.
    EXPECT_EQ(keys.read(k, 0, 1000 + replay::ReplayKeys::kRepeatDelayMs +
                                   replay::ReplayKeys::kRepeatIntervalMs).size(), 1u);
    k[platform::kKeyRight] = 0;
    // The arrow's release is read first, so no repeat can mix with the mouse commands below.
    keys.read(k, 0, 3000);
    // The mouse: a left click pauses, a right click leaves.
    EXPECT_EQ(keys.read(k, 1, 3010), std::vector{ReplayCommand::kPause});
    // The buttons are read as up between the clicks, and letting go fires nothing.
    EXPECT_EQ(keys.read(k, 0, 3020), std::vector<ReplayCommand>{});
    EXPECT_EQ(keys.read(k, 2, 3030), std::vector{ReplayCommand::kLeave});
}

}  // namespace
