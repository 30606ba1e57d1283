// The hand role: sort, search, slot access, turning the hand, jokers and named yaku.
#include "players/seat_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "seat_test_support.h"

namespace players::test {
namespace {

// Seats every player before each test, so a case only has to deal tiles with give() and can then
// compare the seat record with what the hand role left in it.
class HandTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        for (int s = 0; s < kSeatCount; ++s) setup_seat(s, mosaiq::kAoi + s);
    }
    // Reads just the slots that hand_count covers, so an empty slot inside the count shows up in a
    // comparison while stale tiles behind it do not.
    std::vector<TileId> hand_tiles(int seat) const {
        return tiles_of(rec(seat).hand, rec(seat).hand_count);
    }
};

// The return value and the reordering are separate results: a refused sort may still have moved
// tiles, so a caller cannot take false to mean an unchanged hand.
TEST_F(HandTest, SortPutsJokersLastAndKeepsEmptySlotsBehind) {
    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    const Case cases[] = {
        {"J 5 3 3 9 1 J", true, "1 3 3 5 9 J J"},
        {"9 8 7 6 5 4 3 2 1", true, "1 2 3 4 5 6 7 8 9"},
        {"4 - 2 2 J 1 7 7 3", true, "1 2 2 3 4 7 7 J -"},   // one empty slot ends last
        {"4 - 2 - 1", false, "1 2 4 - -"},                   // two: refused, tiles in front
        {"5 5", true, "5 5"},
        {"7", false, "7"},
    };
    // One role object serves all cases, because it reads the seat's record on each call and keeps
    // no copy of the hand.
    SeatHand h(table, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        give(1, c.in);
        EXPECT_EQ(h.sort_hand(), c.ok);
        EXPECT_EQ(hand_tiles(1), hand(c.out));
    }
    // A count of ten exceeds the nine hand slots and must be refused before any slot is read.
    table.seat(1)->hand_count = 10;
    EXPECT_FALSE(h.sort_hand());
}

// The cursor belongs to the position and the other fields to the tile. Slot 0 starts as a lit,
// claimed 3 and ends as a lit, unclaimed 1, while the 3 takes its claim, face and orientation to
// slot 2 and arrives there unlit.
TEST_F(HandTest, SortMovesSlotFieldsWithTheTileButLeavesCursorsInPlace) {
    give(0, "3 1 2");
    SeatRecord* r = table.seat(0);
    r->hand[0] = TileSlot{3, 1, 0x44, 1, 1};   // highlighted, claimed, face down
    r->hand[1] = TileSlot{1, 0, 0x11, 0, 0};
    r->hand[2] = TileSlot{2, 2, 0x88, 0, 0};
    ASSERT_TRUE(SeatHand(table, 0).sort_hand());
    EXPECT_EQ(r->hand[0], (TileSlot{1, 0, 0x11, 1, 0}));
    EXPECT_EQ(r->hand[1], (TileSlot{2, 2, 0x88, 0, 0}));
    EXPECT_EQ(r->hand[2], (TileSlot{3, 1, 0x44, 0, 1}));
}

// Tiles of one kind can differ in their other fields; which slot ends where is fixed by the
// order the swaps happen in. Each slot's face field numbers where it started.
TEST_F(HandTest, SortSwapsTilesIntoPlaceInSlotOrder) {
    struct Case {
        const char* in;
        const char* out;
        // The expected positions are those of a selection sort that swaps in the first slot
        // holding the lowest remaining kind. For 9 9 8 8 7 7 6 6 5, the 5 from slot 8 trades
        // places with slot 0, then the 6 from slot 6 with slot 1, which gives 8, 6 and so on. A
        // stable sort would give the same tiles but fail here.
        std::array<int, 9> starts;   // the face field of each slot after the sort
    };
    const Case cases[] = {
        {"5 3 5 1 3 J 1 5 3", "1 1 3 3 3 5 5 5 J", {3, 6, 4, 1, 8, 0, 7, 2, 5}},
        {"2 - 2 1 2 J 1 2 2", "1 1 2 2 2 2 2 J -", {3, 6, 2, 0, 4, 7, 8, 5, 1}},
        {"9 9 8 8 7 7 6 6 5", "5 6 6 7 7 8 8 9 9", {8, 6, 7, 4, 5, 3, 2, 1, 0}},
        {"J 4 J 4 J 4 1 1 1", "1 1 1 4 4 4 J J J", {6, 7, 8, 3, 5, 1, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        give(0, c.in);
        SeatRecord* r = table.seat(0);
        // Numbering comes after give(), which deals the slots anew, and it also makes every slot
        // differ, so the swaps decide the result.
        for (std::size_t i = 0; i < c.starts.size(); ++i) r->hand[i].face = static_cast<int>(i);
        ASSERT_TRUE(SeatHand(table, 0).sort_hand());
        EXPECT_EQ(hand_tiles(0), hand(c.out));
        std::array<int, 9> starts{};
        for (std::size_t i = 0; i < starts.size(); ++i) starts[i] = r->hand[i].face;
        EXPECT_EQ(starts, c.starts);
    }
}

// Slots that differ in nothing but their tiles take a shorter way to the same order; slots
// whose other fields differ show the order the swaps give, and the tiles must read the same.
TEST_F(HandTest, SortGivesTheSameTilesWhetherOrNotTheSlotsDifferOtherwise) {
    std::mt19937 rng(11);
    const std::array<TileId, 12> values{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, mosaiq::kNoTile, 42};
    for (int round = 0; round < 5000; ++round) {
        const int n = 2 + static_cast<int>(rng() % 8);
        const int holes = static_cast<int>(rng() % 4);       // slots without a kind
        const bool odd_hole = round % 7 == 0;                 // one of them not even empty
        SeatRecord* r = table.seat(0);
        r->hand_count = n;
        for (int i = 0; i < kHandSlots; ++i) {
            const bool hole = i < n && static_cast<int>(rng() % 9) < holes;
            TileId t = hole ? mosaiq::kNoTile : values[rng() % 10];
            if (hole && odd_hole && rng() % 2 == 0) t = values[11];
            r->hand[static_cast<std::size_t>(i)] = TileSlot{t, kFaceUp, 0x21, 0, 0};
        }
        SCOPED_TRACE(testing::PrintToString(tiles_of(r->hand, n)));
        const SeatRecord before = *r;
        const bool same_ok = SeatHand(table, 0).sort_hand();
        const std::vector<TileId> same = tiles_of(r->hand, n);
        // The slots past the hand are not the sort's.
        for (int i = n; i < kHandSlots; ++i) {
            ASSERT_EQ(r->hand[static_cast<std::size_t>(i)], before.hand[static_cast<std::size_t>(i)]);
        }

        *r = before;
        r->hand[rng() % static_cast<std::size_t>(n)].face = kFaceDown;
        const bool marked_ok = SeatHand(table, 0).sort_hand();
        EXPECT_EQ(same_ok, marked_ok);
        ASSERT_EQ(same, tiles_of(r->hand, n));
    }
}

// The display sort as its rule reads: for each kind in display order, each slot holding it, in
// slot order, swaps into the next place, the cursor staying put; done one slot before the end.
bool reference_sort(std::array<TileSlot, kHandSlots>& hand, int n) {
    if (n < 2 || n > kHandSlots) return false;
    int p = 0;
    for (TileId kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, mosaiq::kJoker}) {
        for (int q = p; q < n; ++q) {
            TileSlot& a = hand[static_cast<std::size_t>(q)];
            if (a.tile != kind) continue;
            TileSlot& b = hand[static_cast<std::size_t>(p)];
            std::swap(a, b);
            std::swap(a.cursor, b.cursor);
            if (++p == n - 1) return true;
        }
    }
    return false;
}

// Whole slots after the sort, against the rule, over hands shaped as the match leaves them
// (dealt, drawn onto a sorted hand, one slot emptied by a discard) and stranger ones: values
// whose low byte is a kind, slots whose face, orient or claimed mark differ, cursors anywhere.
TEST_F(HandTest, SortMatchesTheRuleSlotForSlot) {
    std::mt19937 rng(29);
    const std::array<TileId, 5> odd{42, 0x103, -253, 0x1FF, -1};   // low bytes 42, 3, 3, 255, 255
    int perturbed = 0;
    for (int round = 0; round < 20000; ++round) {
        const int n = 2 + static_cast<int>(rng() % 8);
        SeatRecord* r = table.seat(0);
        r->hand_count = round % 97 == 0 ? (round % 2 == 0 ? 1 : 10) : n;
        for (int i = 0; i < kHandSlots; ++i) {
            r->hand[static_cast<std::size_t>(i)] =
                TileSlot{static_cast<TileId>(rng() % 10), kFaceDown, 0x22, 0, 0};
        }
        const int shape = static_cast<int>(rng() % 4);
        if (shape == 0) {
            // A sorted hand with a tile drawn onto its end and one slot emptied.
            std::sort(r->hand.begin(), r->hand.begin() + n - 1, [](const TileSlot& a, const TileSlot& b) {
                return (a.tile + 9) % 10 < (b.tile + 9) % 10;
            });
            r->hand[rng() % static_cast<std::size_t>(n)].tile = mosaiq::kNoTile;
        } else if (shape == 1) {
            for (int holes = static_cast<int>(rng() % 3); holes > 0; --holes)
                r->hand[rng() % static_cast<std::size_t>(n)].tile = mosaiq::kNoTile;
        } else if (shape == 2) {
            r->hand[rng() % static_cast<std::size_t>(n)].tile = odd[rng() % odd.size()];
        }
        if (rng() % 3 == 0) r->hand[rng() % kHandSlots].cursor = 1;
        if (rng() % 3 == 0) {
            TileSlot& s = r->hand[rng() % static_cast<std::size_t>(n)];
            const int field = static_cast<int>(rng() % 3);
            if (field == 0) s.face = kFaceUp;
            if (field == 1) s.orient = 0x44;
            if (field == 2) s.claimed = 1;
            ++perturbed;
        }
        std::array<TileSlot, kHandSlots> expected = r->hand;
        const bool expected_ok = reference_sort(expected, r->hand_count);
        SCOPED_TRACE(testing::PrintToString(tiles_of(r->hand, kHandSlots)));
        EXPECT_EQ(SeatHand(table, 0).sort_hand(), expected_ok);
        ASSERT_EQ(r->hand, expected) << "round " << round;
    }
    EXPECT_GT(perturbed, 5000);
}

// The last argument is the slot to start from, itself included, and 255 means not found. A
// negative start or an unknown area gives the same answer and is not clamped to something valid.
TEST_F(HandTest, FindSearchesOnlyTheSlotsInUse) {
    SeatHand h(table, 2);
    give(2, "3 3 3 4");
    give_river(2, "5 6 5");
    table.seat(2)->hand[5].tile = 4;   // beyond hand_count: never found
    EXPECT_EQ(h.find(kAreaHand, 3, 2), 2);
    EXPECT_EQ(h.find(kAreaHand, 3, 3), 255);
    EXPECT_EQ(h.find(kAreaHand, 4, 4), 255);
    EXPECT_EQ(h.find(kAreaRiver, 5, 1), 2);
    EXPECT_EQ(h.find(kAreaRiver, 5, -1), 255);
    EXPECT_EQ(h.find(kAreaMelds, 5, 0), 255);
    EXPECT_EQ(h.find(3, 5, 0), 255);
    EXPECT_EQ(h.find(-1, 5, 0), 255);
    EXPECT_EQ(h.count_in_hand(3), 3);
    EXPECT_EQ(h.count_in_hand(4), 1);
    EXPECT_EQ(h.count_in_hand(10), 0);
    EXPECT_EQ(h.count_in_hand(255), 0);
}

// The limit is the count in use, not the array size: with eight tiles, slot 8 exists but can be
// neither read nor written, and setting a tile never lengthens the hand.
TEST_F(HandTest, SlotAccessIsLimitedToTheSlotsInUse) {
    SeatHand h(table, 3);
    give(3, "1 2 3 4 5 6 7 8");
    give_river(3, "9");
    EXPECT_EQ(h.hand_tile(7), 8);
    EXPECT_EQ(h.hand_tile(8), 255);
    EXPECT_EQ(h.hand_tile(-1), 255);
    EXPECT_TRUE(h.set_hand_tile(9, 7));
    EXPECT_EQ(h.hand_tile(7), 9);
    EXPECT_FALSE(h.set_hand_tile(9, 8));
    EXPECT_EQ(rec(3).hand[8].tile, 255);
    EXPECT_EQ(h.river_tile(0), 9);
    EXPECT_EQ(h.river_tile(1), 255);
    EXPECT_TRUE(h.set_river_tile(2, 0));
    EXPECT_EQ(h.river_tile(0), 2);
    EXPECT_FALSE(h.set_river_tile(2, 1));
    EXPECT_FALSE(h.set_river_tile(2, -1));
}

TEST_F(HandTest, AppendRecordsTheLastTileAndRefusesATenth) {
    SeatHand h(table, 0);
    give(0, "1 2 3 4 5 6 7");
    EXPECT_EQ(h.last_added(), 255);
    EXPECT_TRUE(h.append_to_hand(8));
    EXPECT_EQ(h.last_added(), 8);
    EXPECT_TRUE(h.append_to_hand(mosaiq::kJoker));
    // The joker is kind 0, so 0 is a real last tile and only 255 stands for none.
    EXPECT_EQ(h.last_added(), 0);
    EXPECT_EQ(hand_tiles(0), hand("1 2 3 4 5 6 7 8 J"));
    const SeatRecord before = rec(0);
    EXPECT_FALSE(h.append_to_hand(5));
    EXPECT_EQ(rec(0), before);
    // The refused 5 must not replace the joker as the last tile.
    EXPECT_EQ(h.last_added(), 0);
    EXPECT_TRUE(h.set_last_added(3));
    EXPECT_EQ(h.last_added(), 3);
}

// The acting marker lives in the role object and the last tile in the shared record, so a role's
// reset clears the first and leaves the second.
TEST_F(HandTest, ResetTouchesOnlyTheObjectsOwnState) {
    SeatHand h(table, 1);
    give(1, "1 2");
    h.set_acting_marker(1);
    h.append_to_hand(4);
    const SeatRecord before = rec(1);
    EXPECT_TRUE(h.reset());
    EXPECT_EQ(h.acting_marker(), 0);
    EXPECT_EQ(rec(1), before);
    EXPECT_EQ(h.last_added(), 4) << "the last tile is the record's, cleared by the hand reset";
    EXPECT_TRUE(hand_reset(1));
    EXPECT_EQ(h.last_added(), 255);
}

TEST_F(HandTest, HideAndShowTurnEveryHandSlotAndPlayTheirSounds) {
    struct Case {
        int seat;
        std::uint8_t hidden_orient;
        std::uint8_t shown_orient;
    };
    for (const Case& c : {Case{0, 0x11, 0x14}, Case{1, 0x22, 0x22}, Case{2, 0x44, 0x44},
                          Case{3, 0x88, 0x88}}) {
        SCOPED_TRACE(c.seat);
        // The recorder is shared by all four seats, so it is emptied to check each seat's two
        // sounds alone.
        sounds.played.clear();
        SeatHand h(table, c.seat);
        give(c.seat, "1 2 3");
        EXPECT_TRUE(h.hide_hand());
        // Walks all the slots, not just the three dealt, since turning the hand also covers the
        // empty ones.
        for (const TileSlot& s : rec(c.seat).hand) {
            EXPECT_EQ(s.face, kFaceDown);
            EXPECT_EQ(s.orient, c.hidden_orient);
        }
        EXPECT_TRUE(h.show_hand());
        for (const TileSlot& s : rec(c.seat).hand) {
            EXPECT_EQ(s.face, kFaceUp);
            EXPECT_EQ(s.orient, c.shown_orient);
        }
        EXPECT_EQ(sounds.played, (std::vector<int>{audio::kEffectTileClose, audio::kEffectTileOpen}));
    }
}

// Sound is an extra: both effects are still requested, but their failure changes neither the slots
// nor the result.
TEST_F(HandTest, AMissingSoundLeavesTheTurnedHandAsSuccess) {
    sounds.succeed = false;
    SeatHand h(table, 0);
    give(0, "1 2 3");
    EXPECT_TRUE(h.hide_hand());
    EXPECT_EQ(rec(0).hand[0].face, kFaceDown);
    EXPECT_TRUE(h.show_hand());
    EXPECT_EQ(sounds.played.size(), 2u);
}

// Jokers are taken out, the other tiles close up, and the resolved kinds go in at the end. On
// failure the joker is lost: 1 to 8 with a joker keeps nine slots in use, the last one empty.
TEST_F(HandTest, ResolveJokersWritesTheLargestWaitingKind) {
    struct Case {
        const char* hand;
        const char* melds;
        bool ok;
        const char* out;
    };
    const Case cases[] = {
        {"1 1 1 2 2 2 4 4 J", "", true, "1 1 1 2 2 2 4 4 4"},
        {"1 1 1 2 2 2 4 J J", "", true, "1 1 1 2 2 2 4 4 4"},
        // The resolved kind stays in the last slot; the caller sorts afterwards.
        {"J 3 3 5 5 5", "7 7 7", true, "3 3 5 5 5 3"},
        // A set, two pairs and a joker: both pairs complete the hand; the larger one stays.
        {"1 1 1 3 3 5 5 J J", "", true, "1 1 1 3 3 5 5 5 3"},
        {"1 2 3 4 5 6 7 8 9", "", true, "1 2 3 4 5 6 7 8 9"},   // no joker: nothing to do
        {"1 2 3 4 5 6 7 8 J", "", false, "1 2 3 4 5 6 7 8 -"},  // not a won hand
    };
    SeatHand h(table, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        give(2, c.hand, c.melds);
        EXPECT_EQ(h.resolve_jokers(), c.ok);
        EXPECT_EQ(hand_tiles(2), hand(c.out));
    }
}

TEST_F(HandTest, NamedYakuCountsHandAndMelds) {
    const std::string yaku = "TEST,50,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,-,-,-\r\n";
    // The loading object is a temporary, yet the role sees the yaku afterwards, because the loaded
    // rules are shared and not held by that object.
    ASSERT_TRUE(mosaiq::YakuTable{}.load_bytes(yaku).ok);
    SeatHand h(table, 1);
    give(1, "1 1 1 2 2 2 5 7 9");
    EXPECT_TRUE(h.has_named_yaku());
    // The three 2s now lie in a set, so the yaku matches only if hand and sets are counted
    // together as nine tiles.
    give(1, "1 1 1 5 7 9", "2 2 2");
    EXPECT_TRUE(h.has_named_yaku());
    give(1, "3 3 3 4 4 4 5 5 5");   // wins, but only as a plain hand
    EXPECT_FALSE(h.has_named_yaku());
    // Only two 2s where the yaku asks for three, so the match fails although the dashes accept the
    // other tiles.
    give(1, "1 1 1 2 2 3 4 5 6");
    EXPECT_FALSE(h.has_named_yaku());
}

// Seats run from 0 to 3. Building a role for seat 4 is allowed; each call then refuses with false
// or 255, and no sound is played for a hand that was not turned.
TEST_F(HandTest, SeatOutsideTheTableIsRefused) {
    SeatHand h(table, 4);
    EXPECT_FALSE(h.sort_hand());
    EXPECT_FALSE(h.hide_hand());
    EXPECT_FALSE(h.show_hand());
    EXPECT_FALSE(h.append_to_hand(1));
    EXPECT_FALSE(h.resolve_jokers());
    EXPECT_FALSE(h.has_named_yaku());
    EXPECT_EQ(h.find(kAreaHand, 1, 0), 255);
    EXPECT_EQ(h.hand_tile(0), 255);
    EXPECT_TRUE(sounds.played.empty());
}

}  // namespace
}  // namespace players::test
