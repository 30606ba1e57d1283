// The river layout: the places the river rows draw at, and the hit test built on them.
#include <map>
#include <set>
#include <utility>

#include "battle_test_support.h"
#include "view/battle/river_layout.h"

namespace battle_test {
namespace {

using RiverLayout = BattleScreen;

// Tests the river layout against three references: listed rectangles, the positions recorded while
// a row is drawn, and the body painted last at each point of a grid. All of them start from
// river(), which builds sixteen slots for a seat with chosen tiles turned. The drawing tests call
// clear() before draw_seat_row, so that draws() holds a single row, and is_body then picks the
// tile bodies out of it. The arrays here are indexed by seat.
constexpr std::array<std::uint8_t, 4> kRiverOrient{0x14, 0x22, 0x44, 0x88};
// A turned tile has the orient of the next seat's upright tiles: seat 0 takes 0x22 from seat 1,
// and seat 3 wraps round to 0x14.
constexpr std::array<std::uint8_t, 4> kReachOrient{0x22, 0x44, 0x88, 0x14};

// A full river of `seat` with reach-turned tiles at the given places.
std::vector<players::TileSlot> river(int seat, std::initializer_list<int> turned) {
    std::vector<players::TileSlot> slots(16);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Kinds run 1 to 9 and start again, so slot 9 holds kind 1 and slot 15 kind 7.
        slots[i] = {static_cast<mosaiq::TileId>(1 + i % 9), 0, kRiverOrient[static_cast<std::size_t>(seat)], 0, 0};
    }
    // Turning changes the orient alone. The places must lie in 0..15, as the subscript is
    // unchecked.
    for (const int i : turned) slots[static_cast<std::size_t>(i)].orient = kReachOrient[static_cast<std::size_t>(seat)];
    return slots;
}

std::vector<std::uint8_t> orients(const std::vector<players::TileSlot>& slots) {
    std::vector<std::uint8_t> out;
    for (const auto& s : slots) out.push_back(s.orient);
    return out;
}

// Accepts whole and partial drawings of tile pictures but not the portraits laid over them. The
// leading backslash also keeps out battle_pai_score_number.png.
bool is_body(const DrawCall& d) {
    return (d.op == "image" || d.op == "sub") && d.image.find("\\pai_") != std::string::npos &&
           d.image.find("pai_char") == std::string::npos;
}

TEST_F(RiverLayout, KnownPlaces) {
    struct Case {
        int seat;
        std::initializer_list<int> turned;
        int index;
        view::ScreenRect rect;
    };
    // For seat 0 a line starts at x 167. Three upright tiles of 38 put tile 3 at 167 + 114 = 281,
    // and its turned width of 46 moves tile 4 to 327. Being 40 high instead of 52, it lies 12
    // lower, at 339. Tile 8 is back at 167, 42 below the first line.
    const Case cases[] = {
        {0, {3}, 3, {281, 339, 46, 40}},    // the sideways tile sits lower
        {0, {3}, 4, {327, 327, 38, 52}},    // and pushes the rest of its line right
        {0, {3}, 8, {167, 369, 38, 52}},    // the second line starts afresh
        {1, {2}, 2, {503, 255, 38, 52}},
        {1, {2}, 3, {495, 225, 46, 40}},
        {2, {9}, 9, {387, 69, 46, 40}},
        {2, {9}, 10, {349, 69, 38, 52}},
        {3, {4}, 5, {109, 273, 46, 40}},
        {3, {4}, 15, {63, 321, 46, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << " index " << c.index);
        const auto r = river(c.seat, c.turned);
        EXPECT_EQ(view::river_tile_rect(c.seat, c.index, r), c.rect);
        // The overload taking bare orient bytes must agree with the one taking slots.
        EXPECT_EQ(view::river_tile_rect(c.seat, c.index, orients(r)), c.rect);
    }
    const auto r = river(0, {});
    // A place or seat out of range gives the default rectangle.
    EXPECT_EQ(view::river_tile_rect(0, 16, r), view::ScreenRect{});
    EXPECT_EQ(view::river_tile_rect(4, 0, r), view::ScreenRect{});
    EXPECT_EQ(view::river_tile_rect(0, 5, std::span(r).first(5)), view::ScreenRect{})
        << "the orients up to the index are needed";
}

// The rows draw every body exactly where the layout says, whole bodies at the layout's size.
TEST_F(RiverLayout, TheRowsDrawAtTheLayoutsPlaces) {
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        // One turned tile in each line of eight, so both lines have a shifted part.
        const auto r = river(seat, {3, 10});
        clear();
        ASSERT_TRUE(view.draw_seat_row(seat, view::kRowRiver, r, 16, false));
        std::set<std::pair<int, int>> drawn, laid_out;
        for (const auto& d : draws()) {
            if (!is_body(d)) continue;
            drawn.insert({d.x, d.y});
            // A partial drawing has the size of its part, so it is compared by its corner alone,
            // through the sets below.
            if (d.op == "image") {
                bool matched = false;
                for (int i = 0; i < 16; ++i) {
                    matched = matched || view::river_tile_rect(seat, i, r) == view::ScreenRect{d.x, d.y, d.w, d.h};
                }
                EXPECT_TRUE(matched) << "whole body at " << d.x << ", " << d.y;
            }
        }
        for (int i = 0; i < 16; ++i) {
            const auto rect = view::river_tile_rect(seat, i, r);
            laid_out.insert({rect.x, rect.y});
        }
        // Sets drop duplicates, so without this count two tiles on one spot could go unnoticed.
        EXPECT_EQ(laid_out.size(), 16u) << "every tile has its own place";
        EXPECT_EQ(drawn, laid_out);
    }
}

// Over every point of the table, the hit test names the tile whose body was painted there
// last, as the recorded drawing shows.
TEST_F(RiverLayout, HitTestNamesTheTileSeenOnTop) {
    for (int seat = 0; seat < 4; ++seat) {
        // With 11 tiles the second line holds three, and the turned tile 10 ends the row.
        for (const int count : {16, 11}) {
            SCOPED_TRACE(testing::Message() << "seat " << seat << ", " << count << " tiles");
            const auto r = river(seat, {0, 3, 8, 10});
            const auto used = std::span(r).first(static_cast<std::size_t>(count));
            clear();
            ASSERT_TRUE(view.draw_seat_row(seat, view::kRowRiver, r, count, false));
            std::map<std::pair<int, int>, int> index_at;
            for (int i = 0; i < count; ++i) {
                const auto rect = view::river_tile_rect(seat, i, used);
                index_at[{rect.x, rect.y}] = i;
            }
            std::vector<DrawCall> bodies;
            for (const auto& d : draws()) {
                if (is_body(d)) bodies.push_back(d);
            }
            int hits = 0, misses = 0;
            for (int y = 5; y < 485; y += 2) {
                for (int x = 5; x < 645; x += 2) {
                    int seen = -1;
                    // Bodies overlap at the side seats, where one tile steps 30 but is 40 high.
                    // Searching from the last drawing backwards finds the one on top.
                    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
                        if (x >= it->x && x < it->x + it->w && y >= it->y && y < it->y + it->h) {
                            // at() throws if a body was painted at a corner the layout does not
                            // give.
                            seen = index_at.at({it->x, it->y});
                            break;
                        }
                    }
                    ASSERT_EQ(view::river_tile_at(seat, x, y, used), seen) << "at " << x << ", " << y;
                    (seen < 0 ? misses : hits)++;
                }
            }
            // Guards against a pass in which almost no point, or almost every point, touched a
            // tile.
            EXPECT_GT(hits, 1000);
            EXPECT_GT(misses, 1000);
        }
    }
    EXPECT_EQ(view::river_tile_at(4, 300, 330, river(0, {})), -1);
}

}  // namespace
}  // namespace battle_test
