// The four seats' tile rows: clearing boxes, places, stacking and the reach tile.
#include "battle_test_support.h"

namespace battle_test {
namespace {

using SeatRows = BattleScreen;

// One row of a seat's record.
struct Row {
    std::vector<players::TileSlot> slots;

    Row(int n, std::int32_t face, std::uint8_t orient) {
        // Ids cycle through 1 to 9, so a ten-tile row ends on tile 1 again. Tests that need an
        // empty place set it afterwards through operator[].
        for (int i = 0; i < n; ++i) add(1 + i % 9, face, orient);
    }
    void add(mosaiq::TileId tile, std::int32_t face, std::uint8_t orient) {
        slots.push_back({tile, face, orient, 0, 0});
    }
    players::TileSlot& operator[](int i) { return slots[static_cast<std::size_t>(i)]; }
    int size() const { return static_cast<int>(slots.size()); }
    bool draw(view::BattleView& v, int seat, int row) const { return draw(v, seat, row, size()); }
    // The count is passed apart from the slots so that a test can ask for more tiles than the row
    // holds, or for a negative number.
    bool draw(view::BattleView& v, int seat, int row, int count) const {
        return v.draw_seat_row(seat, row, slots, count);
    }
};

// A tile body as drawn: place and whether it was the whole body.
struct Placed {
    // The top-left corner as recorded, not a centre, because bodies and patches are not rotated
    // draws.
    int x, y;
    bool whole;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "(" << p.x << ", " << p.y << (p.whole ? ", whole)" : ", partial)");
}

// Bodies and erasing patches, in drawing order.
std::vector<Placed> bodies() {
    // The name filter leaves out portraits, values and cursors, so a drawn tile gives one entry
    // however many pictures it is made of. An empty place gives one too, through its background
    // patch.
    std::vector<Placed> out;
    for (const auto& d : platform::testing::draws()) {
        const bool body = d.image.find("\\pai_head") != std::string::npos ||
                          d.image.find("\\pai_tail") != std::string::npos ||
                          d.image.find("battle_bg_main") != std::string::npos;
        // Erasing patches are always cut from the background: whole when of a full tile's size.
        const bool patch = d.image.find("battle_bg_main") != std::string::npos;
        // A whole body is recorded as "image" and a partial one as a cut. A patch is a cut in both
        // cases, so only its height tells: 52, 40 and 76 are full places, while a partial sideways
        // patch is 30 high and counts as partial.
        const bool whole = d.op == "image" || (patch && (d.h == 52 || d.h == 40 || d.h == 76));
        if (body) out.push_back({d.x, d.y, whole});
    }
    return out;
}

// With no box on record this returns an empty DrawCall, so expect_felt_box reports a wrong op
// instead of reading past the list.
DrawCall first_box() {
    for (const auto& d : platform::testing::draws()) {
        if (d.op == "box") return d;
    }
    return {};
}

// x2 and y2 are exclusive edges: a box at x 471 that is 38 wide ends at 509. The colour is that of
// the bare felt, so clearing leaves no visible patch.
void expect_felt_box(const DrawCall& box, int x1, int y1, int x2, int y2) {
    EXPECT_EQ(box.op, "box");
    EXPECT_TRUE(box.filled);
    EXPECT_EQ(box.x, x1);
    EXPECT_EQ(box.y, y1);
    EXPECT_EQ(box.x + box.w, x2);
    EXPECT_EQ(box.y + box.h, y2);
    EXPECT_EQ(box.r, 4);
    EXPECT_EQ(box.g, 123);
    EXPECT_EQ(box.b, 31);
}

TEST_F(SeatRows, HumanHandClearsTheCellAfterItsLastTile) {
    struct Case {
        int count;
        int clear_x;
    };
    // The cleared cell starts at 167 + 38 * count but stops at the ninth cell: 7 tiles give 433
    // and 8 give 471. With 9 tiles it is still 471, the cell of the last tile itself, which must
    // nevertheless be drawn.
    for (const auto& c : {Case{9, 471}, Case{8, 471}, Case{7, 433}, Case{0, 167}}) {
        SCOPED_TRACE(c.count);
        clear();
        ASSERT_TRUE(Row(c.count, 0, 0x11).draw(view, 0, view::kRowHand));
        ASSERT_EQ(of("box").size(), 1u) << "only the one clearing box";
        expect_felt_box(first_box(), c.clear_x, 425, c.clear_x + 38, 477);
        const auto b = bodies();
        ASSERT_EQ(b.size(), static_cast<std::size_t>(c.count));
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(b[i], (Placed{167 + 38 * i, 425, true}));
    }
}

// The sideways tile is 46 x 40 among tiles of 38 x 52. It sits 12 lower (327 + 52 - 40 = 339) to
// share their bottom edge, and the next tile starts at 281 + 46 = 327. A line holds eight tiles;
// the second starts at 167 again, 42 further down, without the extra 8 pixels.
TEST_F(SeatRows, HumanRiverMakesRoomForTheSidewaysReachTile) {
    Row river(10, 0, 0x14);
    river[3].orient = 0x22;
    ASSERT_TRUE(river.draw(view, 0, view::kRowRiver));
    EXPECT_TRUE(of("box").empty()) << "rivers clear nothing";
    const std::vector<Placed> expected{{167, 327, true}, {205, 327, true}, {243, 327, true},
                                       {281, 339, true}, {327, 327, true}, {365, 327, true},
                                       {403, 327, true}, {441, 327, true}, {167, 369, true},
                                       {205, 369, true}};
    EXPECT_EQ(bodies(), expected);
}

// This river grows upwards in steps of 30, so a later tile would cover the one below it unless it
// is cut to 30 rows. The reach tile is 52 high instead of 40 and goes 12 higher, from 267 to 255.
// Tile 3 is drawn whole at 225 and reaches down to 265, over the top ten rows of the reach tile,
// which is why that one is drawn a second time.
TEST_F(SeatRows, RightSeatRiverLiftsTheLineFromTheReachTileAndRedrawsIt) {
    Row river(10, 0, 0x22);
    river[2].orient = 0x44;
    ASSERT_TRUE(river.draw(view, 1, view::kRowRiver));
    const std::vector<Placed> expected{
        {495, 327, true},  {495, 297, false}, {503, 255, false},
        {495, 225, true},  {503, 255, false},   // tile 3 whole, then the reach tile again on top
        {495, 195, false}, {495, 165, false}, {495, 135, false}, {495, 105, false},
        {541, 327, true},   // the second line starts afresh
        {541, 297, false},
    };
    EXPECT_EQ(bodies(), expected);
}

TEST_F(SeatRows, TopSeatRiverShiftsLeftFromTheReachTileOnTheSecondLine) {
    Row river(11, 0, 0x44);
    river[9].orient = 0x88;
    ASSERT_TRUE(river.draw(view, 2, view::kRowRiver));
    // Tiles run left from 433 in steps of 38. The second line lies above the first, at 111 - 42 =
    // 69, so its tiles are cut to 42 rows and end where the first line begins. The reach tile is
    // 46 wide, giving 433 - 46 = 387, and only 40 high, so it fits whole.
    std::vector<Placed> expected;
    for (int i = 0; i < 8; ++i) expected.push_back({433 - 38 * i, 111, true});
    expected.push_back({433, 69, false});
    expected.push_back({387, 69, true});
    expected.push_back({349, 69, false});
    EXPECT_EQ(bodies(), expected);
}

TEST_F(SeatRows, LeftSeatRiverDropsTheTilesAfterTheReachTile) {
    Row river(10, 0, 0x88);
    river[4].orient = 0x14;
    ASSERT_TRUE(river.draw(view, 3, view::kRowRiver));
    // Going down, each later tile covers the lower part of the one before, so whole bodies will
    // do. The reach tile at 231 takes 42 rows instead of 30, which puts the next at 273 rather
    // than 261. The second line lies 46 to the left and keeps the plain step.
    const std::vector<Placed> expected{{109, 111, true}, {109, 141, true}, {109, 171, true},
                                       {109, 201, true}, {109, 231, true}, {109, 273, true},
                                       {109, 303, true}, {109, 333, true}, {63, 111, true},
                                       {63, 141, true}};
    EXPECT_EQ(bodies(), expected);
}

TEST_F(SeatRows, RightSeatHandStacksUpwardsAndRepairsAGap) {
    ASSERT_TRUE(Row(3, 3, 0x22).draw(view, 1, view::kRowHand));
    // Standing tiles are 14 wide and 76 high: the first is flush with the box's right and bottom
    // edges (637 - 14 = 623, 367 - 76 = 291). The top edge, 291 - 3 * 30 = 201, leaves room for
    // one tile more than the row has.
    expect_felt_box(first_box(), 591, 201, 637, 367);
    EXPECT_EQ(bodies(), (std::vector<Placed>{{623, 291, true}, {623, 261, false}, {623, 231, false}}))
        << "standing tiles";

    clear();
    Row gap(4, 0, 0x22);
    // The empty place shows up as a partial felt patch at 297. The tile after it is drawn whole,
    // as there is no neighbour directly below to spare, and then the tile below the gap is drawn
    // again.
    gap[1].tile = mosaiq::kNoTile;
    ASSERT_TRUE(gap.draw(view, 1, view::kRowHand));
    EXPECT_EQ(bodies(), (std::vector<Placed>{{591, 327, true},
                                             {591, 297, false},
                                             {591, 267, true},
                                             {591, 327, false},   // tile 0 again, partial
                                             {591, 237, false}}));

    clear();
    Row first_empty(2, 0, 0x22);
    // With the first place empty there is no tile below to repair, so the list has just the
    // full-size patch and the next tile, whole.
    first_empty[0].tile = mosaiq::kNoTile;
    ASSERT_TRUE(first_empty.draw(view, 1, view::kRowHand));
    EXPECT_EQ(bodies(), (std::vector<Placed>{{591, 327, true}, {591, 297, true}}));
}

TEST_F(SeatRows, LeftSeatHandRedrawsTheTileAboveAnEmptyPlace) {
    Row hand(4, 2, 0x88);
    // The patch at 141 is 76 high and would wipe the lower part of the tile at 111, which reaches
    // down to 187. That tile therefore has to be drawn again after the patch and before the tile
    // at 171.
    hand[2].tile = mosaiq::kNoTile;
    ASSERT_TRUE(hand.draw(view, 3, view::kRowHand));
    expect_felt_box(first_box(), 13, 81, 59, 277);
    EXPECT_EQ(bodies(), (std::vector<Placed>{{13, 81, true},
                                             {13, 111, true},
                                             {13, 141, true},
                                             {13, 111, true},
                                             {13, 171, true}}));
    clear();
    ASSERT_TRUE(Row(2, 0, 0x88).draw(view, 3, view::kRowHand));
    EXPECT_EQ(bodies(), (std::vector<Placed>{{13, 111, true}, {13, 141, true}})) << "lying tiles";
}

TEST_F(SeatRows, TopSeatHandAndEveryMeldRow) {
    struct MeldCase {
        int seat;
        std::uint8_t orient;
        int x1, y1, x2, y2;        // clearing box for three tiles
        std::vector<Placed> tiles;
    };
    const MeldCase cases[] = {
        {0, 0x14, 433, 425, 509, 477, {{547, 425, true}, {509, 425, true}, {471, 425, true}}},
        {1, 0x22, 591, 11, 637, 131, {{591, 11, true}, {591, 41, true}, {591, 71, true}}},
        {2, 0x44, 91, 13, 205, 65, {{53, 13, true}, {91, 13, true}, {129, 13, true}}},
        {3, 0x88, 13, 301, 59, 421, {{13, 421, true}, {13, 391, false}, {13, 361, false}}},
    };
    // Melds start at the far end from the hand and grow towards it. For seat 0 they step left from
    // 547, and the box begins at 547 - 3 * 38 = 433, the free fourth cell. For seat 2 they step
    // right from 53, and the box ends at 53 + 4 * 38 = 205, the end of the fourth cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seat);
        clear();
        ASSERT_TRUE(Row(3, 0, c.orient).draw(view, c.seat, view::kRowMelds));
        expect_felt_box(first_box(), c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(bodies(), c.tiles);
    }
    // The box's left edge is 433 - 38 * count, so 5 tiles give 243, but it stops at the ninth
    // cell: 8 and 9 tiles both give 129.
    for (const auto& [count, clear_x] : {std::pair{9, 129}, std::pair{8, 129}, std::pair{5, 243}}) {
        clear();
        ASSERT_TRUE(Row(count, 1, 0x44).draw(view, 2, view::kRowHand));
        expect_felt_box(first_box(), clear_x, 7, 471, 65);
        const auto b = bodies();
        ASSERT_EQ(b.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(b.back(), (Placed{433 - 38 * (count - 1), 13, true}));
    }
}

TEST_F(SeatRows, InvalidRowsAndCountsDrawNothing) {
    const Row row(3, 0, 0x11);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_FALSE(row.draw(view, seat, 3, 3)) << "row 3";
        EXPECT_FALSE(row.draw(view, seat, -1, 3));
        EXPECT_FALSE(row.draw(view, seat, view::kRowRiver, 4)) << "count beyond the slots";
        EXPECT_FALSE(row.draw(view, seat, view::kRowHand, -1));
    }
    EXPECT_FALSE(row.draw(view, 4, view::kRowHand, 3)) << "seat 4";
    EXPECT_FALSE(row.draw(view, -1, view::kRowHand, 3));
    // Arguments are checked before the clearing box, so a refused call must not even wipe the row
    // that is on screen.
    EXPECT_TRUE(draws().empty());
    // A tile that cannot be drawn stops the row with false.
    Row bad(3, 0, 0x11);
    // The low digit 3 is no known shape, so draw_tile refuses it. Tile 0 comes before it in the
    // row, so only the result is checked here and not an empty draw record.
    bad[1].orient = 0x13;
    EXPECT_FALSE(bad.draw(view, 0, view::kRowHand));
}

// The match presents once a step is drawn; a row on its own never does.
TEST_F(SeatRows, RowsLeaveThePresentToTheMatch) {
    for (int seat = 0; seat < 4; ++seat) {
        for (const int row : {view::kRowHand, view::kRowMelds, view::kRowRiver}) {
            ASSERT_TRUE(Row(3, 0, players::table_orient_default(seat)).draw(view, seat, row));
        }
    }
    // Without this check the next one would also pass if the rows had drawn nothing at all.
    EXPECT_FALSE(draws().empty());
    EXPECT_TRUE(of("present").empty());
}

TEST_F(SeatRows, ARecordsOwnArraysAreDrawnAsTheyAre) {
    std::array<players::TileSlot, players::kRiverSlots> river{};
    for (auto& slot : river) slot = players::TileSlot{4, 0, 0x22, 0, 0};
    river[2].orient = 0x44;
    // The count of 4 is smaller than the array, so the slots behind it are left alone. The reach
    // tile moves up to 255 as it does with a vector of slots.
    ASSERT_TRUE(view.draw_seat_row(1, view::kRowRiver, river, 4));
    EXPECT_EQ(bodies().at(2), (Placed{503, 255, false}));
    clear();
    EXPECT_FALSE(view.draw_seat_row(4, view::kRowRiver, river, 4));
    EXPECT_FALSE(view.draw_seat_row(1, view::kRowRiver, river, 17));
    EXPECT_TRUE(draws().empty());
}

}  // namespace
}  // namespace battle_test
