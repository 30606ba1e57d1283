// The computer's discard choice and the human's hand cursor.
#include <gtest/gtest.h>

#include "players/com_discard_chooser.h"
#include "players/human_cursor.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

class ChooserTest : public SeatTest {
protected:
    // Seat 1 with the character, river of `river` tiles and the hand; returns the position.
    int choose(CharacterId character, std::string_view tiles, int river = 0) {
        setup_seat(1, character);
        give(1, tiles);
        table.seat(1)->river_count = river;
        ComDiscardChooser chooser(table, 1);
        EXPECT_TRUE(chooser.choose_discard());
        return chooser.cursor_position();
    }
};

TEST_F(ChooserTest, KurumiKeepsHerFavouriteWhileHerRiverIsShort) {
    // Kind 2 carries KURUMI: a favourite, so the only single is the 9.
    EXPECT_EQ(choose(mosaiq::kKurumi, "1 1 1 2 3 3 5 5 9", 0), 8);
    EXPECT_TRUE(random.limits.empty());
    EXPECT_EQ(choose(mosaiq::kKurumi, "1 1 1 2 3 3 5 5 9", 8), 8);

    // Past her limit of 8 discards the 2 is a single like the 9.
    random.clear();
    random.push({0});
    EXPECT_EQ(choose(mosaiq::kKurumi, "1 1 1 2 3 3 5 5 9", 9), 3);
    random.push({1});
    EXPECT_EQ(choose(mosaiq::kKurumi, "1 1 1 2 3 3 5 5 9", 9), 8);
    EXPECT_EQ(random.limits, (std::vector<int>{1, 1}));
}

TEST_F(ChooserTest, RulesApplyInOrder) {
    // The protagonist has no favourites: every kind is filed by its count.
    struct Case {
        const char* name;
        const char* hand;
        std::initializer_list<int> rolls;
        int position;
        std::vector<int> limits;
    };
    const Case cases[] = {
        {"two fours beat a single", "1 1 1 1 2 2 2 2 3", {1}, 4, {1}},
        {"a random single", "1 1 1 2 2 2 3 5 7", {2}, 8, {2}},
        {"a single four", "1 1 1 1 2 2 2 3 3", {}, 0, {}},
        {"one five beats the pairs", "1 1 1 1 1 2 2 3 3", {}, 0, {}},
        {"a random pair", "1 1 1 2 2 3 3 4 4", {1}, 5, {2}},
        {"a joker is never thrown by kind", "J 2 2 3 3 3 4 4 4", {0}, 1, {}},
        // Last resort: only threes. Below the threshold with two or more threes the roll
        // picks a favourite slot; the protagonist has none, so the position is random.
        {"threes, low roll", "1 1 1 2 2 2 3 3 3", {10, 2, 1, 6}, 6, {99, 2, 1, 8}},
        {"threes, high roll", "1 1 1 2 2 2 3 3 3", {50, 3}, 3, {99, 8}},
        {"a six blocks the three roll", "1 1 1 1 1 1 2 2 2", {0, 7}, 7, {99, 8}},
        {"eight of a kind is filed nowhere", "1 1 1 1 1 1 1 1 2", {}, 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        random.clear();
        random.push(c.rolls);
        EXPECT_EQ(choose(mosaiq::kProtagonist, c.hand), c.position);
        EXPECT_EQ(random.limits, c.limits);
    }
}

TEST_F(ChooserTest, LastResortAmongFavourites) {
    // TSUBAKI keeps kinds 3, 4, 5 for three discards.
    random.push({99, 2});
    EXPECT_EQ(choose(mosaiq::kTsubaki, "3 3 3 4 4 4 5 5 5", 3), 6);
    EXPECT_EQ(random.limits, (std::vector<int>{99, 2}));

    // ROSALIE holds one favourite (4) beside two threes: a low roll picks favourite 1.
    random.clear();
    random.push({10, 1});
    EXPECT_EQ(choose(mosaiq::kRosalie, "1 1 1 2 2 2 4 4 4"), 6);
    EXPECT_EQ(random.limits, (std::vector<int>{99, 1}));

    // After her limit the same kinds are plain threes again.
    random.clear();
    random.push({99, 5});
    EXPECT_EQ(choose(mosaiq::kTsubaki, "3 3 3 4 4 4 5 5 5", 4), 5);
}

TEST_F(ChooserTest, LastResortThresholdByCharacter) {
    // The seat's own kind three times (its favourite) beside two other threes: a roll below
    // the threshold takes the three branch (one more roll here), one at it takes the
    // favourite branch (no roll with one favourite). Either way favourite 1 is thrown.
    struct Case {
        CharacterId character;
        int threshold;
        const char* hand;
    };
    const Case cases[] = {
        {mosaiq::kAoi, 20, "1 1 1 8 8 8 9 9 9"},     {mosaiq::kKurumi, 20, "2 2 2 8 8 8 9 9 9"},
        {mosaiq::kTsubaki, 15, "3 3 3 8 8 8 9 9 9"}, {mosaiq::kRosalie, 50, "4 4 4 8 8 8 9 9 9"},
        {mosaiq::kShiori, 30, "5 5 5 8 8 8 9 9 9"},  {mosaiq::kNina, 50, "6 6 6 8 8 8 9 9 9"},
        {mosaiq::kHonoka, 30, "7 7 7 8 8 8 9 9 9"},  {mosaiq::kElise, 50, "8 8 8 1 1 1 9 9 9"},
        {mosaiq::kOrchid, 25, "9 9 9 1 1 1 8 8 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        random.clear();
        random.push({c.threshold - 1, 1});
        EXPECT_EQ(choose(c.character, c.hand), 0);
        EXPECT_EQ(random.limits, (std::vector<int>{99, 1}));
        random.clear();
        random.push({c.threshold});
        EXPECT_EQ(choose(c.character, c.hand), 0);
        EXPECT_EQ(random.limits, (std::vector<int>{99}));
    }
}

TEST_F(ChooserTest, FavouritesAndRiverLimitsByCharacter) {
    // The favourites are held as singles and kept while the river is within the limit, so
    // the one other single goes; one discard past it they are singles like any other.
    struct Case {
        CharacterId character;
        int limit;
        const char* hand;   // favourites as singles, one non-favourite single at the end
    };
    const Case cases[] = {
        {mosaiq::kAoi, 8, "1 2 2 2 3 3 4 4 5"},     {mosaiq::kKurumi, 8, "2 1 1 1 3 3 4 4 5"},
        {mosaiq::kTsubaki, 3, "3 4 5 1 1 1 2 2 6"}, {mosaiq::kRosalie, 7, "3 4 5 1 1 1 2 2 6"},
        {mosaiq::kShiori, 7, "3 4 5 1 1 1 2 2 6"},  {mosaiq::kNina, 5, "2 6 1 1 1 3 3 3 9"},
        {mosaiq::kHonoka, 7, "4 5 7 1 1 1 2 2 6"},  {mosaiq::kElise, 7, "3 5 8 1 1 1 2 2 6"},
        {mosaiq::kOrchid, 6, "7 9 1 1 1 2 2 2 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        random.clear();
        EXPECT_EQ(choose(c.character, c.hand, c.limit), 8);   // the lone non-favourite
        EXPECT_TRUE(random.limits.empty());
        random.push({0});
        EXPECT_EQ(choose(c.character, c.hand, c.limit + 1), 0);   // now a single like it
        EXPECT_FALSE(random.limits.empty());
    }
}

TEST_F(ChooserTest, AnyOtherCharacterHasNoFavourites) {
    random.push({0});
    EXPECT_EQ(choose(mosaiq::kProtagonist, "1 2 3 3 3 4 4 4 5"), 0);
    EXPECT_EQ(random.limits, std::vector<int>{2});
}

TEST_F(ChooserTest, LockedKindLeadsToAnUnlockedRandomPosition) {
    setup_seat(2, mosaiq::kProtagonist);
    give(2, "1 1 1 2 2 2 3 5 7");
    ComDiscardChooser chooser(table, 2);
    chooser.set_discard_lock(3, 1);
    chooser.set_discard_lock(1, 1);
    random.push({0, 0, 6, 7});   // single 3 (locked); positions of a 1, the 3, then the 5
    EXPECT_TRUE(chooser.choose_discard());
    EXPECT_EQ(chooser.cursor_position(), 7);
    EXPECT_EQ(random.limits, (std::vector<int>{2, 8, 8, 8}));
}

TEST_F(ChooserTest, AllLockedTakesTheHundredthRoll) {
    setup_seat(2, mosaiq::kProtagonist);
    give(2, "1 1 1 2 2 2 3 5 7");
    ComDiscardChooser chooser(table, 2);
    for (TileId t = 0; t <= 9; ++t) chooser.set_discard_lock(t, 1);
    random.push({0});
    for (int i = 0; i < 99; ++i) random.push({1});
    random.push({4, 8});
    EXPECT_TRUE(chooser.choose_discard());
    EXPECT_EQ(chooser.cursor_position(), 4);
    EXPECT_EQ(random.limits.size(), 101u);
    EXPECT_EQ(random.left(), 1u);
}

TEST_F(ChooserTest, LastRandomAndSetPosition) {
    setup_seat(3, mosaiq::kElise);
    give(3, "1 2 3 4 5 6 7 8 9");
    ComDiscardChooser chooser(table, 3);
    EXPECT_EQ(chooser.cursor_position(), 0);
    table.seat(3)->hand[2].cursor = 1;
    EXPECT_TRUE(chooser.choose_last());
    EXPECT_EQ(chooser.cursor_position(), 8);
    EXPECT_EQ(rec(3).hand[2].cursor, 0);

    table.seat(3)->hand[2].cursor = 1;
    random.push({5});
    EXPECT_TRUE(chooser.choose_random());
    EXPECT_EQ(chooser.cursor_position(), 5);
    EXPECT_EQ(rec(3).hand[2].cursor, 0);
    EXPECT_EQ(random.limits, std::vector<int>{8});

    table.seat(3)->hand[2].cursor = 1;
    EXPECT_FALSE(chooser.set_position(9));
    EXPECT_FALSE(chooser.set_position(-1));
    EXPECT_EQ(chooser.cursor_position(), 5);
    EXPECT_EQ(rec(3).hand[2].cursor, 1);
    EXPECT_TRUE(chooser.set_position(8));
    EXPECT_EQ(chooser.cursor_position(), 8);
    EXPECT_EQ(rec(3).hand[2].cursor, 0);

    table.seat(3)->hand[8].cursor = 1;
    EXPECT_TRUE(chooser.clear_cursor_and_show());   // clears the flag at the chosen place
    EXPECT_EQ(rec(3).hand[8].cursor, 0);
    EXPECT_TRUE(chooser.reset());
    EXPECT_EQ(chooser.cursor_position(), 0);
}

TEST_F(ChooserTest, HumanCursorMoves) {
    setup_seat(0, mosaiq::kAoi);
    give(0, "1 2 3 4 5 6 7 8 9");
    HumanCursor cursor(table, 0);
    EXPECT_TRUE(cursor.move_cursor(3, 1));
    EXPECT_EQ(cursor.cursor_position(), 3);
    EXPECT_TRUE(cursor.move_cursor(5, 0));   // not exclusive: 3 stays lit
    EXPECT_EQ(rec(0).hand[3].cursor, 1);
    EXPECT_EQ(rec(0).hand[5].cursor, 1);
    EXPECT_TRUE(cursor.move_cursor_to(1));
    EXPECT_EQ(rec(0).hand[3].cursor, 0);
    EXPECT_EQ(rec(0).hand[5].cursor, 0);
    EXPECT_EQ(rec(0).hand[1].cursor, 1);

    // The place after the last tile is a position, but a full hand has no slot for it.
    const SeatRecord before = rec(0);
    EXPECT_TRUE(cursor.move_cursor(9, 1));
    EXPECT_EQ(cursor.cursor_position(), 9);
    EXPECT_EQ(rec(0).hand[1].cursor, 0);
    EXPECT_EQ(rec(0).hand_count, before.hand_count);
    EXPECT_FALSE(cursor.move_cursor(10, 1));
    EXPECT_FALSE(cursor.move_cursor(-1, 1));
    EXPECT_EQ(cursor.cursor_position(), 9);
    EXPECT_TRUE(cursor.clear_cursor_and_show());

    give(0, "1 2 3 4 5 6 7 8");
    EXPECT_TRUE(cursor.move_cursor(8, 1));
    EXPECT_EQ(rec(0).hand[8].cursor, 1);
    EXPECT_TRUE(cursor.clear_cursors());
    EXPECT_EQ(rec(0).hand[8].cursor, 1);   // beyond the hand in use: left alone
    cursor.move_cursor(2, 0);
    EXPECT_TRUE(cursor.clear_cursors());
    EXPECT_EQ(rec(0).hand[2].cursor, 0);
    EXPECT_TRUE(cursor.reset());
    EXPECT_EQ(cursor.cursor_position(), 0);
}

}  // namespace
}  // namespace players::test
