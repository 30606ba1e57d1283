// The waits hint: winning kinds and unseen copies over a table of hands (the joker among
// them), the discards that keep a wait, and that nothing hidden from seat 0 ever counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/waits_hint.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

std::uint16_t kinds(std::initializer_list<int> ks) {
    std::uint16_t m = 0;
    for (int k : ks) m = static_cast<std::uint16_t>(m | 1u << k);
    return m;
}

class WaitsHintTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        for (int s = 0; s < kSeatCount; ++s) setup_seat(s, mosaiq::kProtagonist);
    }
    WaitsHint hint() const { return waits_hint(visible_to(table, kHumanSeat), mosaiq::YakuTable{}); }
    void face_down(int seat, std::string_view tiles) {
        give(seat, tiles);
        for (int i = 0; i < rec(seat).hand_count; ++i) table.seat(seat)->hand[static_cast<std::size_t>(i)].face = kFaceDown;
    }
};

TEST_F(WaitsHintTest, EightTilesWaitOnTheKindsThatComplete) {
    struct Case {
        const char* hand;
        const char* melds;
        std::uint16_t waits;
    };
    const std::vector<Case> cases{
        {"1 1 1 2 2 2 4 4", "", kinds({4})},
        {"1 1 1 2 2 2 4 5", "", 0},
        {"5 5 5 5 6 6 6 6", "", 0},
        // The joker fills a set: the pair beside it is the wait, or the single it can join.
        {"1 1 1 2 2 2 3 J", "", kinds({3})},
        {"1 1 1 2 2 J 4 4", "", kinds({2, 4})},
        {"J 3 3 3 5 5 5 8", "", kinds({8})},
        // Called sets count with the hand.
        {"1 1 1 2 2", "7 7 7", kinds({2})},
        {"9 9", "1 1 1 3 3 3", kinds({9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hand) + " / " + c.melds);
        give(0, c.hand, c.melds);
        const WaitsHint h = hint();
        EXPECT_EQ(h.waits, c.waits);
        EXPECT_FALSE(h.any_mark());
    }
}

TEST_F(WaitsHintTest, AYakuWaitsOnItsMissingPlace) {
    const std::string yaku = platform::utf8_to_cp932(
        "九人,150,AOI,KURUMI,TSUBAKI,ROSALIE,SHIORI,NINA,HONOKA,ELISE,ORCHID\r\n");
    ASSERT_TRUE(mosaiq::YakuTable{}.load_bytes(yaku).ok);
    give(0, "1 2 3 4 5 6 7 8");
    EXPECT_EQ(hint().waits, kinds({9}));
    give(0, "1 2 3 4 J 6 7 8");
    EXPECT_EQ(hint().waits, kinds({5, 9}));
}

TEST_F(WaitsHintTest, UnseenCopiesCountEverythingSeatZeroCanSee) {
    give(0, "1 1 1 2 2 2 4 4");
    give_river(0, "4 9");
    give_river(1, "4 4 3");
    // Seat 2 called one of seat 1's 4s: it lies in its meld and is counted there only.
    table.seat(1)->river[1].claimed = 1;
    give(2, "6 6", "4 4 4");
    for (int i = 0; i < 2; ++i) table.seat(2)->hand[static_cast<std::size_t>(i)].face = kFaceDown;
    // Seat 3 laid its hand face up (an open reach): those tiles are seen.
    give(3, "4 5 5");
    for (int i = 0; i < 3; ++i) table.seat(3)->hand[static_cast<std::size_t>(i)].face = kFaceUp;
    give_river(3, "J");
    const WaitsHint h = hint();
    ASSERT_EQ(h.waits, kinds({4}));
    // 4s seen: two in the hand, one in seat 0's river, one free in seat 1's, three in the meld,
    // one in seat 3's open hand.
    EXPECT_EQ(h.unseen[4], 9 - 8);
    EXPECT_EQ(h.unseen[1], 9 - 3);
    EXPECT_EQ(h.unseen[6], 9);   // seat 2's face-down 6s are not seen
    EXPECT_EQ(h.unseen[5], 9 - 2);
    EXPECT_EQ(h.unseen[0], 0);   // the one joker lies in a river
}

TEST_F(WaitsHintTest, NothingHiddenFromSeatZeroChangesTheHint) {
    give(0, "1 1 1 2 2 2 4 4");
    give_river(1, "4 3");
    face_down(1, "4 4 4 7 7 7 8 8");
    face_down(2, "1 2 3 5 6 7 8 9");
    const VisibleTable before = visible_to(table, kHumanSeat);
    const WaitsHint hint_before = hint();
    // Other hands and the wall change; what seat 0 sees does not.
    face_down(1, "9 9 9 9 5 5 5 5");
    face_down(3, "4 4 4 4 J 6 6 6");
    use_up_wall(40);
    table.seat(2)->planned_draws[0] = 4;
    EXPECT_EQ(visible_to(table, kHumanSeat), before);
    EXPECT_EQ(hint(), hint_before);
    // A hand laid open is seen at once.
    for (int i = 0; i < 8; ++i) table.seat(3)->hand[static_cast<std::size_t>(i)].face = kFaceUp;
    EXPECT_EQ(hint().unseen[4], hint_before.unseen[4] - 4);
}

TEST_F(WaitsHintTest, NineTilesMarkTheDiscardsThatKeepAWait) {
    give(0, "1 1 1 2 2 2 4 4 9");
    WaitsHint h = hint();
    const std::array<bool, kHandSlots> only_the_nine{false, false, false, false, false, false, false, false, true};
    EXPECT_EQ(h.keeps_waiting, only_the_nine);
    EXPECT_EQ(h.waits, 0) << "no tile under the cursor";
    // The cursor on a marked tile shows the waits its discard leaves; on another, none.
    table.seat(0)->hand[8].cursor = 1;
    EXPECT_EQ(hint().waits, kinds({4}));
    table.seat(0)->hand[8].cursor = 0;
    table.seat(0)->hand[0].cursor = 1;
    EXPECT_EQ(hint().waits, 0);
    // Two ways to wait, the joker's: either single may go.
    give(0, "1 1 1 2 2 2 4 9 J");
    table.seat(0)->hand[0].cursor = 0;
    h = hint();
    const std::array<bool, kHandSlots> four_or_nine{false, false, false, false, false, false, true, true, false};
    EXPECT_EQ(h.keeps_waiting, four_or_nine);
    // Nothing keeps a wait in a hand far from winning.
    give(0, "1 2 3 4 5 6 7 8 9");
    EXPECT_FALSE(hint().any_mark());
}

TEST_F(WaitsHintTest, InReachTheWaitsAreThoseOfTheHandBeforeTheDraw) {
    give(0, "1 1 1 2 2 2 4 4 6");
    table.seat(0)->reach_state = kReach;
    table.seat(0)->last_added_tile = 6;
    const WaitsHint h = hint();
    EXPECT_EQ(h.waits, kinds({4}));
    EXPECT_FALSE(h.any_mark());
}

}  // namespace
}  // namespace players::test
