// The human's input on a match of its own making: what it asks of the match through its
// interface (which seat discards, where the match goes on to, when a pon is announced), with
// no match controller behind it.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "audio/sound_effect_manager.h"
#include "match/human_input.h"
#include "match/match_screens.h"
#include "match_test_support.h"

namespace {

using input::CommandCode;
using match::Entry;
using match::HumanInput;
using match_test::command;
using mosaiq::CardId;

class Sounds final : public audio::SoundEffectManager {
public:
    bool play(int effect) override {
        played.push_back(effect);
        return true;
    }
    std::vector<int> played;
};

// A match that keeps what it was asked: the states entered, the discards and pons.
class FakeMatch final : public HumanInput::Match {
public:
    explicit FakeMatch(players::Table& table) : table_(table) {
        for (int s = 0; s < 4; ++s) {
            players::SeatSetup setup;
            setup.seat = s;
            setup.character = s + 1;
            seats_[static_cast<std::size_t>(s)] = std::make_unique<match::SeatRoles>(table, setup);
            seats_[static_cast<std::size_t>(s)]->reset_all();
        }
        played_.fill(mosaiq::kEmptyCardSlot);
    }

    match::SeatRoles* roles(int seat) const override {
        return players::valid_seat(seat) ? seats_[static_cast<std::size_t>(seat)].get() : nullptr;
    }
    const players::SeatRecord& record(int seat) const override {
        static const players::SeatRecord kNone{};
        const players::SeatRecord* r = table_.seat(seat);
        return r != nullptr ? *r : kNone;
    }
    bool in_force(int seat, CardId card) const override {
        return record(seat).card_state[static_cast<std::size_t>(card)] == 1;
    }
    bool card_usable(int, CardId card) const override { return card == usable; }
    const std::array<CardId, mosaiq::kCardCount>& played_cards() const override {
        return played_;
    }
    int played_count() const override { return 0; }
    Entry entry() const override { return entry_now; }
    bool enter(int state, Entry entry) override {
        entered.emplace_back(state, entry);
        return true;
    }
    int chain_after(int asked) const override { return match::kComCallCheck + asked; }
    bool refresh_seat(int, int, bool) override { return true; }
    bool refresh_card_icons(int) override { return true; }
    bool discard_for(int seat, int position) override {
        discards.emplace_back(seat, position);
        return true;
    }
    bool declare_reach_for(int seat) override {
        reaches.push_back(seat);
        return true;
    }
    bool take_out_of_force(int, CardId) override { return true; }
    int announce_pon(int seat) override {
        pons.push_back(seat);
        return match::kCarryOn;
    }

    CardId usable = mosaiq::kEmptyCardSlot;
    Entry entry_now = Entry::kPlain;
    std::vector<std::pair<int, Entry>> entered;
    std::vector<std::pair<int, int>> discards;
    std::vector<int> reaches;
    std::vector<int> pons;

private:
    players::Table& table_;
    std::array<std::unique_ptr<match::SeatRoles>, 4> seats_{};
    std::array<CardId, mosaiq::kCardCount> played_{};
};

class HumanInputSeam : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(match_test::platform_ready());
        table.sounds = &sounds;
        match_test::give(table, 0, "1 2 3 4 5 6 7 8 9");
        for (int s = 1; s < 4; ++s) match_test::give(table, s, "1 1 2 2 3 3 4 4");
    }

    players::SeatRecord& seat0() { return *table.seat(0); }

    players::Table table;
    Sounds sounds;
    match::RecordingMatchScreen screen;
    FakeMatch fake{table};
    match::HandState hand;
    HumanInput human{fake, hand, table, screen};
};

// The turn as the draw opens it: the cursor on the drawn tile, the focus on the hand.
TEST_F(HumanInputSeam, ConfirmOnTheTurnDiscardsTheTileUnderTheCursorForSeatZero) {
    ASSERT_TRUE(human.open_turn(false));
    EXPECT_EQ(human.input_area(), match::kAreaHandTiles);
    ASSERT_EQ(human.turn(command(CommandCode::kConfirm)), match::kCarryOn);
    EXPECT_EQ(fake.discards, (std::vector<std::pair<int, int>>{{0, 8}}));
    EXPECT_EQ(hand.discarder, 0);
    EXPECT_EQ(hand.discard_tile, 9);
    EXPECT_TRUE(fake.reaches.empty());
    ASSERT_EQ(fake.entered.size(), 1u);
    EXPECT_EQ(fake.entered[0].first, match::kComCallCheck);
}

// The buttons answer only what the hand's state allows; a refused card only sounds.
TEST_F(HumanInputSeam, TurnButtonsAndCardsFollowWhatTheHandAllows) {
    struct Case {
        const char* name;
        bool tsumo;
        bool reach;
        int button;
        int entered;  // -1 none
    };
    const Case cases[] = {
        {"tsumo not open", false, false, 1, -1},
        {"tsumo open", true, false, 1, match::kSelfDrawnWin},
        {"reach not open", false, false, 3, -1},
        {"reach open", false, true, 3, match::kReach},
        {"pon is no turn button", true, true, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.entered.clear();
        seat0().reach_state = players::kNoReach;
        hand.can_tsumo = c.tsumo ? 1 : 0;
        hand.can_reach = c.reach ? 1 : 0;
        ASSERT_TRUE(human.open_turn(false));
        for (int i = 0; i < c.button + 1; ++i) {
            // Tab to the buttons, then down to the one asked for.
            const CommandCode key = i == 0 ? CommandCode::kTab : CommandCode::kDown;
            ASSERT_EQ(human.turn(command(key)), match::kCarryOn);
        }
        ASSERT_EQ(human.button_cursor(), c.button);
        ASSERT_EQ(human.turn(command(CommandCode::kConfirm)), match::kCarryOn);
        if (c.entered < 0) {
            EXPECT_TRUE(fake.entered.empty());
        } else {
            ASSERT_EQ(fake.entered.size(), 1u);
            EXPECT_EQ(fake.entered[0].first, c.entered);
        }
        EXPECT_TRUE(fake.discards.empty());
    }

    fake.entered.clear();
    seat0().deck[mosaiq::card::kMasterKey] = 1;
    seat0().deck_total = 1;
    ASSERT_TRUE(human.open_turn(false));
    ASSERT_EQ(human.turn(command(CommandCode::kShiftTab)), match::kCarryOn);
    ASSERT_EQ(human.input_area(), match::kAreaCards);
    ASSERT_EQ(human.turn(command(CommandCode::kConfirm)), match::kCarryOn);
    EXPECT_TRUE(fake.entered.empty());
    EXPECT_EQ(sounds.played, std::vector<int>{audio::kEffectSpellRefused});
    EXPECT_EQ(hand.card_in_use, mosaiq::kEmptyCardSlot);
}

// The call on a discard: nothing open goes straight on, a pass goes on down the chain, and
// the pon is the match's to announce, for seat 0 and only while it is open.
TEST_F(HumanInputSeam, TheCallChoiceGoesOnWhereTheMatchSays) {
    hand.discarder = 3;
    hand.discard_index = 0;
    match_test::give(table, 3, "5 5 5 5 5 5 5 5");
    table.seat(3)->river_count = 1;
    table.seat(3)->river[0].tile = 5;

    ASSERT_EQ(human.open_call_choice(), match::kCarryOn);
    ASSERT_EQ(fake.entered.size(), 1u);
    EXPECT_EQ(fake.entered[0].first, match::kComCallCheck);  // chain_after(0)
    EXPECT_TRUE(screen.calls_of("show_instruction").empty());

    fake.entered.clear();
    hand.can_pon = 1;
    ASSERT_EQ(human.open_call_choice(), match::kCarryOn);
    ASSERT_EQ(fake.entered.size(), 1u);
    EXPECT_EQ(fake.entered[0].first, match::kHumanCallChoice);
    EXPECT_EQ(human.input_area(), match::kAreaButtons);
    EXPECT_EQ(human.button_cursor(), 0);
    EXPECT_TRUE(human.button_enabled(2));
    EXPECT_FALSE(human.button_enabled(1));

    // Ron is not open: its button does nothing.
    ASSERT_EQ(human.call_choice(command(CommandCode::kDown)), match::kCarryOn);
    ASSERT_EQ(human.call_choice(command(CommandCode::kConfirm)), match::kCarryOn);
    EXPECT_TRUE(fake.pons.empty());
    ASSERT_EQ(human.call_choice(command(CommandCode::kDown)), match::kCarryOn);
    ASSERT_EQ(human.call_choice(command(CommandCode::kConfirm)), match::kCarryOn);
    EXPECT_EQ(fake.pons, std::vector<int>{0});
    EXPECT_EQ(fake.entered.size(), 1u);  // the announcement's wait goes on, not the input

    fake.entered.clear();
    ASSERT_EQ(human.call_choice(command(CommandCode::kCancel)), match::kCarryOn);
    ASSERT_EQ(fake.entered.size(), 1u);
    EXPECT_EQ(fake.entered[0].first, match::kComCallCheck);
}

}  // namespace
