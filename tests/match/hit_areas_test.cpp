// The human's hit areas: border points, shared borders, the card row's widths, river tiles.
#include <gtest/gtest.h>

#include <initializer_list>

#include "match/hit_areas.h"
#include "view/battle/battle_layout.h"

namespace {

using match::kNoHit;

struct PointCase {
    int x;
    int y;
    int count;  // hand size, card total or played count; unused for fixed areas
    int expected;
};

template <typename HitFn>
void check(const char* area, std::initializer_list<PointCase> cases, HitFn hit) {
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << area << " at (" << c.x << ", " << c.y << ") of " << c.count);
        EXPECT_EQ(hit(c), c.expected);
    }
}

TEST(HitAreasTest, HandTilesIncludeTheBottomRowButNotTheNextTilesColumn) {
    check("hand",
          {
              {167, 425, 8, 0},
              {204, 476, 8, 0},
              {205, 425, 8, 1},
              {166, 450, 8, kNoHit},
              {167, 424, 8, kNoHit},
              {167, 477, 8, kNoHit},
              {470, 450, 8, 7},
              {471, 450, 8, kNoHit},  // no ninth tile in an eight-tile hand
              {471, 450, 9, 8},
              {508, 450, 9, 8},
              {509, 450, 9, kNoHit},
              {167, 450, 0, kNoHit},
          },
          [](const PointCase& c) { return match::hand_tile_at(c.x, c.y, c.count); });
}

TEST(HitAreasTest, ButtonsShareBorderLinesWithTheLowerNumberWinning) {
    check("button",
          {
              {580, 495, 0, 0},
              {640, 495, 0, 0},
              {641, 500, 0, kNoHit},
              {579, 500, 0, kNoHit},
              {600, 494, 0, kNoHit},
              {600, 520, 0, 0},  // the line between 0 and 1
              {600, 521, 0, 1},
              {600, 545, 0, 1},
              {600, 546, 0, 2},
              {600, 570, 0, 2},
              {600, 571, 0, 3},
              {640, 595, 0, 3},
              {600, 596, 0, kNoHit},
          },
          [](const PointCase& c) { return match::button_at(c.x, c.y); });
}

TEST(HitAreasTest, TurnCardRowSplitsItsWidthAndShowsWideOrLastEntriesWhole) {
    check("turn row",
          {
              // six cards: w = 62, each entry 60 wide with a gap of two
              {146, 510, 6, 0},
              {205, 589, 6, 0},
              {206, 550, 6, kNoHit},
              {207, 550, 6, kNoHit},
              {208, 550, 6, 1},
              {146, 509, 6, kNoHit},
              {146, 590, 6, kNoHit},
              {145, 550, 6, kNoHit},
              {515, 550, 6, 5},
              {516, 550, 6, kNoHit},
              // seven cards: w = 53, entries touch, the last is 60 wide
              {198, 550, 7, 0},
              {199, 550, 7, 1},
              {463, 550, 7, 5},
              {464, 550, 7, 6},
              {523, 550, 7, 6},
              {524, 550, 7, kNoHit},
              // one card: w = 374, shown 60 wide
              {205, 550, 1, 0},
              {206, 550, 1, kNoHit},
              // no cards: no row
              {146, 550, 0, kNoHit},
          },
          [](const PointCase& c) { return match::turn_card_at(c.x, c.y, c.count); });
}

TEST(HitAreasTest, PreDealCardRowEntriesAreExactlyTheirShare) {
    check("pre-deal row",
          {
              {146, 510, 6, 0},
              {207, 589, 6, 0},  // no gap: the entry runs to the next one
              {208, 550, 6, 1},
              {146, 590, 6, kNoHit},
              {463, 550, 7, 5},
              {464, 550, 7, 6},
              {516, 550, 7, 6},
              {517, 550, 7, kNoHit},  // the last entry is no wider than the others
              {146, 550, 0, kNoHit},
          },
          [](const PointCase& c) { return match::pre_deal_card_at(c.x, c.y, c.count); });
}

TEST(HitAreasTest, TargetFacesAndRetryAnswers) {
    check("face",
          {
              {737, 263, 0, 1},
              {784, 310, 0, 1},
              {785, 300, 0, kNoHit},
              {737, 311, 0, kNoHit},
              {698, 13, 0, 2},
              {745, 60, 0, 2},
              {746, 30, 0, kNoHit},
              {698, 12, 0, kNoHit},
              {659, 263, 0, 3},
              {706, 310, 0, 3},
              {707, 300, 0, kNoHit},
              {658, 300, 0, kNoHit},
          },
          [](const PointCase& c) { return match::target_face_at(c.x, c.y); });
    check("retry",
          {
              {239, 208, 0, 1},
              {319, 258, 0, 1},
              {320, 230, 0, kNoHit},
              {238, 230, 0, kNoHit},
              {300, 207, 0, kNoHit},
              {300, 259, 0, kNoHit},
              {330, 230, 0, kNoHit},
              {331, 208, 0, 0},
              {411, 258, 0, 0},
              {412, 230, 0, kNoHit},
          },
          [](const PointCase& c) { return match::retry_answer_at(c.x, c.y); });
}

TEST(HitAreasTest, PlayedCardsAreCentredAndTheLastOneIsWide) {
    check("played",
          {
              // one card: s = 295, 60 wide
              {295, 175, 1, 0},
              {354, 254, 1, 0},
              {355, 200, 1, kNoHit},
              {294, 200, 1, kNoHit},
              {300, 255, 1, kNoHit},
              {300, 174, 1, kNoHit},
              // two: s = 280
              {280, 200, 2, 0},
              {309, 200, 2, 0},
              {310, 200, 2, 1},
              {369, 200, 2, 1},
              {370, 200, 2, kNoHit},
              // three: s = 265
              {265, 200, 3, 0},
              {295, 200, 3, 1},
              {325, 200, 3, 2},
              {384, 200, 3, 2},
              // four: s = 250
              {249, 200, 4, kNoHit},
              {250, 200, 4, 0},
              {340, 200, 4, 3},
              {399, 200, 4, 3},
              {300, 200, 0, kNoHit},
          },
          [](const PointCase& c) { return match::played_card_at(c.x, c.y, c.count); });
}

// A river of `count` tiles for the seat, with a turned (reach) tile at `reach_at`.
players::SeatRecord river_of(int seat, int count, int reach_at) {
    players::SeatRecord r;
    r.river_count = count;
    for (int i = 0; i < count; ++i) {
        auto& slot = r.river[static_cast<std::size_t>(i)];
        slot.tile = 1 + i % 9;
        slot.orient = players::table_orient_default(i == reach_at ? (seat + 1) % 4 : seat);
    }
    return r;
}

TEST(RiverLayoutTest, TilesAreWhereTheRowsDrawThem) {
    struct Case {
        int seat;
        int count;
        int reach_at;
        int index;
        match::TileRect rect;
    };
    const Case cases[] = {
        // seat 0: a turned tile drops 12 px and pushes the rest of its line right
        {0, 10, 3, 3, {281, 339, 46, 40}},
        {0, 10, 3, 4, {327, 327, 38, 52}},
        {0, 10, 3, 7, {441, 327, 38, 52}},
        {0, 10, 3, 8, {167, 369, 38, 52}},
        // seat 1: stacked upwards, the reach tile over its follower (whole bodies; where
        // bodies overlap the hit test below picks the one drawn last)
        {1, 5, 2, 0, {495, 327, 46, 40}},
        {1, 5, 2, 1, {495, 297, 46, 40}},
        {1, 5, 2, 2, {503, 255, 38, 52}},
        {1, 5, 2, 3, {495, 225, 46, 40}},
        {1, 5, 2, 4, {495, 195, 46, 40}},
        {1, 9, -1, 8, {541, 327, 46, 40}},
        // seat 2: the far line partial, a turned tile whole and 8 px further left
        {2, 10, 9, 0, {433, 111, 38, 52}},
        {2, 10, 9, 8, {433, 69, 38, 52}},
        {2, 10, 9, 9, {387, 69, 46, 40}},
        // seat 3: runs downwards, everything after a turned tile 12 px lower
        {3, 10, 1, 1, {109, 141, 38, 52}},
        {3, 10, 1, 2, {109, 183, 46, 40}},
        {3, 10, 1, 8, {63, 111, 46, 40}},
        // outside the river
        {0, 3, -1, 3, {}},
        {0, 3, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << " tile " << c.index);
        const players::SeatRecord r = river_of(c.seat, c.count, c.reach_at);
        EXPECT_EQ(match::river_rect(c.seat, r, c.index), c.rect);
    }
}

TEST(RiverLayoutTest, TheTileDrawnLastWinsWhereTilesOverlap) {
    struct Case {
        int seat;
        int count;
        int reach_at;
        int x;
        int y;
        int expected;
    };
    const Case cases[] = {
        {0, 10, -1, 170, 368, 0},  // the first line's lower edge
        {0, 10, -1, 170, 369, 8},  // ... lies under the second line
        {0, 10, -1, 170, 421, kNoHit},
        {1, 5, 2, 520, 258, 2},  // the reach tile is put back over its follower
        {1, 5, 2, 497, 258, 3},  // beside it the follower shows
        {1, 5, 2, 520, 254, 3},
        {3, 3, -1, 120, 140, 0},
        {3, 3, -1, 120, 141, 1},  // each tile covers the foot of the one before
        {2, 3, -1, 200, 200, kNoHit},
        {0, 0, -1, 170, 330, kNoHit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "seat " << c.seat << " at (" << c.x << ", " << c.y << ")");
        const players::SeatRecord r = river_of(c.seat, c.count, c.reach_at);
        EXPECT_EQ(match::river_tile_at(c.seat, r, c.x, c.y), c.expected);
    }
}

TEST(RiverLayoutTest, BadSeatOrCountGivesNoTiles) {
    players::SeatRecord r = river_of(0, 5, -1);
    EXPECT_TRUE(match::river_rect(4, r, 0).empty());
    EXPECT_TRUE(match::river_rect(-1, r, 0).empty());
    EXPECT_TRUE(match::river_rect(0, r, 5).empty());
    EXPECT_EQ(match::river_tile_at(4, r, 170, 330), kNoHit);
    r.river_count = 40;   // a damaged count reads no further than the sixteen places
    EXPECT_FALSE(match::river_rect(0, r, 15).empty());
    EXPECT_TRUE(match::river_rect(0, r, 16).empty());
}

}  // namespace
