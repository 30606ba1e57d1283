// The battle layout table: every area is hit where it is drawn, the rivers' places included.
#include <map>
#include <set>
#include <utility>

#include "battle_test_support.h"
#include "match/hit_areas.h"
#include "view/battle/battle_layout.h"

namespace battle_test {
namespace {

using RiverLayout = BattleScreen;
using Layout = BattleScreen;

// Orient bytes by seat, for a tile lying normally in the river and for one turned by a reach. A
// seat's turned value is the next seat's normal one: seat 0 turns to 0x22 and seat 3 wraps round
// to 0x14.
constexpr std::array<std::uint8_t, 4> kRiverOrient{0x14, 0x22, 0x44, 0x88};
constexpr std::array<std::uint8_t, 4> kReachOrient{0x22, 0x44, 0x88, 0x14};

// A full river of `seat` with reach-turned tiles at the given places.
std::vector<players::TileSlot> river(int seat, std::initializer_list<int> turned) {
    // Sixteen tiles fill both lines of eight.
    std::vector<players::TileSlot> slots(16);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The ids run 1 to 9 and start again, so index 8 gets 9 and index 9 gets 1; 0 does not
        // occur.
        slots[i] = {static_cast<mosaiq::TileId>(1 + i % 9), 0, kRiverOrient[static_cast<std::size_t>(seat)], 0, 0};
    }
    // The places must be below 16, as nothing checks them here.
    for (const int i : turned) slots[static_cast<std::size_t>(i)].orient = kReachOrient[static_cast<std::size_t>(seat)];
    return slots;
}

// Only the orients decide where river tiles lie, and river_tile_rect() also accepts them alone;
// this makes that form of the argument.
std::vector<std::uint8_t> orients(const std::vector<players::TileSlot>& slots) {
    std::vector<std::uint8_t> out;
    for (const auto& s : slots) out.push_back(s.orient);
    return out;
}

// Picks tile bodies out of the recorded draws, whether painted whole ("image") or in part ("sub").
// The backslash ties the match to the start of the file name, and pai_char pictures are left out
// because they are not bodies.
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
    // For seat 0, tile 3 starts at 167 + 3 * 38 = 281. Turned, it is 46 wide and 40 high, and its
    // bottom stays level with the upright ones: 339 + 40 = 327 + 52. Tile 4 then starts at 281 +
    // 46 = 327. Seat 1 keeps its right edge level instead, 503 + 38 = 495 + 46, and seat 2 runs to
    // the left, from 387 to 349.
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
        // The same place must come out from the slots and from the bare orients.
        EXPECT_EQ(view::river_tile_rect(c.seat, c.index, r), c.rect);
        EXPECT_EQ(view::river_tile_rect(c.seat, c.index, orients(r)), c.rect);
    }
    const auto r = river(0, {});
    // An index past the river, a seat past 3 or too few orients gives the empty rectangle. The
    // last case has orients 0 to 4 and asks for index 5.
    EXPECT_EQ(view::river_tile_rect(0, 16, r), view::ScreenRect{});
    EXPECT_EQ(view::river_tile_rect(4, 0, r), view::ScreenRect{});
    EXPECT_EQ(view::river_tile_rect(0, 5, std::span(r).first(5)), view::ScreenRect{})
        << "the orients up to the index are needed";
}

// The rows draw every body exactly where the layout says, whole bodies at the layout's size.
TEST_F(RiverLayout, TheRowsDrawAtTheLayoutsPlaces) {
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        // One turned tile in each line of eight, so both lines have tiles shifted by a wider
        // neighbour.
        const auto r = river(seat, {3, 10});
        clear();
        ASSERT_TRUE(view.draw_seat_row(seat, view::kRowRiver, r, 16));
        // Sets of top left corners: the order of drawing is ignored, and a body painted in several
        // draws at one place counts once.
        std::set<std::pair<int, int>> drawn, laid_out;
        for (const auto& d : draws()) {
            if (!is_body(d)) continue;
            drawn.insert({d.x, d.y});
            // A partly painted body has a smaller size than its tile, so only whole ones are
            // compared by size; both kinds are compared by place.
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
        // Two tiles sharing a corner would merge in the set and could hide a tile that was not
        // drawn.
        EXPECT_EQ(laid_out.size(), 16u) << "every tile has its own place";
        EXPECT_EQ(drawn, laid_out);
    }
}

// Hands and called sets of every seat are drawn at the layout table's places, clear what the
// table says, and a full hand lies inside the area the table gives for it.
TEST_F(Layout, SeatRowsDrawAtTheLayoutsPlaces) {
    // The orients of hands and called sets, which differ from the river's for seat 0 only.
    constexpr std::array<std::uint8_t, 4> kOrient{0x11, 0x22, 0x44, 0x88};
    struct Case {
        const char* name;
        int row;
        std::int32_t face;
        int count;
    };
    const Case cases[] = {
        {"hand face up", view::kRowHand, 0, 9},
        {"hand face down", view::kRowHand, 1, 7},
        {"hand on edge", view::kRowHand, 2, 9},
        {"called sets", view::kRowMelds, 0, 6},
    };
    for (int seat = 0; seat < 4; ++seat) {
        const view::SeatRows& rows = view::seat_rows(seat);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "seat " << seat << ", " << c.name);
            // Only the side seats show a hand on its edge.
            if (c.face == 2 && seat % 2 == 0) continue;
            // Ids count up from 1 and the largest count is 9, so they stay within 1 to 9.
            std::vector<players::TileSlot> slots;
            for (int i = 0; i < c.count; ++i) {
                slots.push_back({static_cast<mosaiq::TileId>(1 + i), c.face,
                                 kOrient[static_cast<std::size_t>(seat)], 0, 0});
            }
            clear();
            ASSERT_TRUE(view.draw_seat_row(seat, c.row, slots, c.count));
            const bool hand = c.row == view::kRowHand;
            // Hands on edge have a line of their own in the table; face up and face down share
            // one.
            const view::TileLine& line = !hand         ? rows.melds
                                         : c.face == 2 ? rows.hand_on_edge
                                                       : rows.hand;
            const view::ScreenRect cleared =
                hand ? view::hand_clear_rect(seat, c.count) : view::melds_clear_rect(seat, c.count);
            std::set<std::pair<int, int>> drawn, laid_out;
            bool boxed = false;
            for (const auto& d : draws()) {
                // Only the first box is the clearing of the row; boxes after it are not compared.
                if (d.op == "box" && !boxed) {
                    boxed = true;
                    EXPECT_EQ((view::ScreenRect{d.x, d.y, d.w, d.h}), cleared);
                }
                if (!is_body(d)) continue;
                drawn.insert({d.x, d.y});
                // The containment check is for hands, since full_hand says nothing about called
                // sets.
                if (!hand) continue;
                const view::ScreenRect& area = rows.full_hand;
                EXPECT_TRUE(d.x >= area.x && d.y >= area.y && d.x + d.w <= area.x + area.w &&
                            d.y + d.h <= area.y + area.h)
                    << "body " << d.x << ", " << d.y << " " << d.w << " x " << d.h;
            }
            // The comparison inside the loop runs only when a box turns up, so without this a row
            // that cleared nothing would pass.
            EXPECT_TRUE(boxed);
            for (int i = 0; i < c.count; ++i) laid_out.insert({line.at(i).x, line.at(i).y});
            EXPECT_EQ(drawn, laid_out);
        }
    }
}

// Over every point of the table, the hit test names the tile whose body was painted there
// last, as the recorded drawing shows.
TEST_F(RiverLayout, HitTestNamesTheTileSeenOnTop) {
    for (int seat = 0; seat < 4; ++seat) {
        for (const int count : {16, 11}) {
            SCOPED_TRACE(testing::Message() << "seat " << seat << ", " << count << " tiles");
            // The turned places cover the first tile of each line, one in the middle of the first
            // line, and index 10, which is the last tile when only 11 are down.
            const auto r = river(seat, {0, 3, 8, 10});
            // A view into r, not a copy. Its length tells the hit test how many tiles lie there,
            // so tiles past the count must not be hit.
            const auto used = std::span(r).first(static_cast<std::size_t>(count));
            clear();
            ASSERT_TRUE(view.draw_seat_row(seat, view::kRowRiver, r, count));
            // Leads from a painted body back to its index; that works because every tile has a
            // corner of its own.
            std::map<std::pair<int, int>, int> index_at;
            for (int i = 0; i < count; ++i) {
                const auto rect = view::river_tile_rect(seat, i, used);
                index_at[{rect.x, rect.y}] = i;
            }
            // Kept in painting order, which the search below relies on.
            std::vector<DrawCall> bodies;
            for (const auto& d : draws()) {
                if (is_body(d)) bodies.push_back(d);
            }
            int hits = 0, misses = 0;
            // Tries every second pixel both ways, 320 x 240 points in all.
            for (int y = 5; y < 485; y += 2) {
                for (int x = 5; x < 645; x += 2) {
                    int seen = -1;
                    // Neighbouring bodies overlap: seat 0's first line reaches down to 379 while
                    // its second starts at 369. Going backwards finds the body painted last, the
                    // one a player sees there. Left and top edges count as inside, right and
                    // bottom ones do not.
                    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
                        if (x >= it->x && x < it->x + it->w && y >= it->y && y < it->y + it->h) {
                            // at() throws for a body painted where the layout has no tile, so a
                            // stray draw fails the test rather than passing as tile 0.
                            seen = index_at.at({it->x, it->y});
                            break;
                        }
                    }
                    ASSERT_EQ(view::river_tile_at(seat, x, y, used), seen) << "at " << x << ", " << y;
                    (seen < 0 ? misses : hits)++;
                }
            }
            // Guards the comparison itself: with next to no hits or misses, it would say little
            // about one of the two answers.
            EXPECT_GT(hits, 1000);
            EXPECT_GT(misses, 1000);
        }
    }
    // The point lies on seat 0's tile 3, which covers x 281 to 318 and y 327 to 378, so only the
    // unknown seat can make this a miss.
    EXPECT_EQ(view::river_tile_at(4, 300, 330, river(0, {})), -1);
}

// ---- the human's areas: each drawn picture is hit, in its middle, as the entry it shows

view::ScreenRect drawn(const DrawCall& d) { return {d.x, d.y, d.w, d.h}; }
// Rotated draws record their centre.
view::ScreenRect drawn_centred(const DrawCall& d) { return {d.x - d.w / 2, d.y - d.h / 2, d.w, d.h}; }
// Whole-number halves: an odd size rounds down, which still falls inside the picture.
int middle_x(const view::ScreenRect& r) { return r.x + r.w / 2; }
int middle_y(const view::ScreenRect& r) { return r.y + r.h / 2; }

TEST_F(Layout, HandTilesAreHitWhereTheyAreDrawn) {
    std::vector<players::TileSlot> hand;
    for (int k = 0; k < players::kHandSlots; ++k) hand.push_back({1 + k % 9, 0, 0x11, 0, 0});
    ASSERT_TRUE(view.draw_seat_row(0, view::kRowHand, hand, players::kHandSlots));
    const auto bodies = showing("pai_head.png");
    // Stops before the loop indexes bodies by hand place when their number differs.
    ASSERT_EQ(bodies.size(), hand.size());
    for (int k = 0; k < players::kHandSlots; ++k) {
        SCOPED_TRACE(k);
        const view::ScreenRect body = drawn(bodies[static_cast<std::size_t>(k)]);
        EXPECT_EQ(body, view::hand_tile_rect(k));
        // Drawing, layout table and hit test are tied together here: the drawn body equals the
        // table's rectangle, and its middle leads back to the same place k.
        EXPECT_EQ(match::hand_tile_at(middle_x(body), middle_y(body), players::kHandSlots), k);
    }
    // The poppet of card 12 lies on the hand tile it names.
    clear();
    // The corner of the mark is tried, not its middle, so its top left has to lie within tile 4.
    ASSERT_TRUE(view.draw_poppet(0, 4));
    const view::ScreenRect mark = drawn(draws().at(0));
    EXPECT_EQ(match::hand_tile_at(mark.x, mark.y, players::kHandSlots), 4);
}

TEST_F(Layout, ButtonsAreHitWhereTheirPicturesLie) {
    for (int b = 0; b < view::kActionButtonCount; ++b) {
        SCOPED_TRACE(b);
        clear();
        ASSERT_TRUE(view.draw_action_button(b, false));
        const view::ScreenRect picture = drawn(draws().at(0));
        // Only the corner is compared; the picture's size may differ from that of the area.
        EXPECT_EQ(picture.x, view::button_rect(b).x);
        EXPECT_EQ(picture.y, view::button_rect(b).y);
        // The corner line belongs to the button above: for b = 2 the hit is 1 at picture.y and 2
        // one line lower. Button 0 has none above it and keeps its own top line.
        EXPECT_EQ(match::button_at(middle_x(picture), middle_y(picture)), b);
        // A picture's top line is the line its area shares with the button above, whose it is.
        EXPECT_EQ(match::button_at(picture.x, picture.y), b == 0 ? 0 : b - 1);
        EXPECT_EQ(match::button_at(picture.x, picture.y + 1), b);
    }
}

TEST_F(Layout, CardRowEntriesAreHitWhereTheirCardsShow) {
    for (const int total : {1, 3, 6, 7, 12}) {
        SCOPED_TRACE(total);
        std::array<int, view::kCardListSize> counts{};
        // All the copies are of one card, so the row has to spread repeated cards as separate
        // entries.
        counts[5] = total;
        clear();
        ASSERT_TRUE(view.draw_card_row(counts, -1));
        const auto cards = showing("spel_card_");
        ASSERT_EQ(cards.size(), static_cast<std::size_t>(total));
        for (int k = 0; k < total; ++k) {
            view::ScreenRect shows = drawn(cards[static_cast<std::size_t>(k)]);
            // The next card covers this one from its own left on.
            if (k + 1 < total) {
                // Only the uncovered strip is aimed at. With the next card 40 to the right, a
                // wider card counts as 40 wide; where the cards do not overlap the width stays as
                // it is, and the last card keeps its full width.
                shows.w = std::min(shows.w, cards[static_cast<std::size_t>(k + 1)].x - shows.x);
            }
            EXPECT_EQ(shows.x, view::card_share_rect(k, total).x) << k;
            EXPECT_EQ(shows.y, view::kCardRow.y) << k;
            // The turn and the choice before the deal use the same row, so both hit tests must
            // name the same entry.
            EXPECT_EQ(match::turn_card_at(middle_x(shows), middle_y(shows), total), k) << k;
            EXPECT_EQ(match::pre_deal_card_at(middle_x(shows), middle_y(shows), total), k) << k;
        }
    }
}

TEST_F(Layout, FacesAndRetryAnswersAreHitWhereTheyAreDrawn) {
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        clear();
        ASSERT_TRUE(view.draw_face_icon(seat, mosaiq::kNina, true));
        const auto icon = showing("face_icon_");
        ASSERT_EQ(icon.size(), 1u);
        const view::ScreenRect face = drawn(icon[0]);
        EXPECT_EQ(face, view::face_icon_rect(seat));
        // The human aims cards at the three others' faces only.
        EXPECT_EQ(match::target_face_at(middle_x(face), middle_y(face)),
                  seat == 0 ? match::kNoHit : seat);
    }
    clear();
    ASSERT_TRUE(view.show_retry(true));
    // Yes is drawn first and no second, and the checks rely on that order: answers[0] must give 1
    // and answers[1] must give 0.
    const auto answers = showing("battle_retry_");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(match::retry_answer_at(middle_x(drawn(answers[0])), middle_y(drawn(answers[0]))), 1);
    EXPECT_EQ(match::retry_answer_at(middle_x(drawn(answers[1])), middle_y(drawn(answers[1]))), 0);
    // The picture's last column and row still answer, and so does the line past them.
    const view::ScreenRect no = drawn(answers[1]);
    EXPECT_EQ(match::retry_answer_at(no.x + no.w, no.y + no.h), 0);
}

TEST_F(Layout, PlayedCardsAreHitWhereTheyShow) {
    // One card up to seven, so that a row whose start depends on the number of cards is tried at
    // several lengths.
    for (const int n : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(n);
        std::array<mosaiq::CardId, view::kCardListSize> cards{};
        // Only the first n slots hold cards; the rest are marked empty and must not be drawn.
        cards.fill(mosaiq::kEmptyCardSlot);
        for (int i = 0; i < n; ++i) cards[static_cast<std::size_t>(i)] = 5 + i;
        clear();
        ASSERT_TRUE(view.draw_cards_in_play(cards));
        // Each card in play is a single rotated draw, so the draws match the cards one for one.
        // They record centres, hence drawn_centred().
        const auto drawn_cards = of("rotate");
        ASSERT_EQ(drawn_cards.size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            view::ScreenRect shows = drawn_centred(drawn_cards[static_cast<std::size_t>(i)]);
            // The next card covers all but one pitch of this one, so the middle of that strip is
            // the point to try. The last card is uncovered and is tried at its true middle.
            if (i + 1 < n) shows.w = view::kPlayedCardPitch;
            EXPECT_EQ(match::played_card_at(middle_x(shows), middle_y(shows), n), i) << i;
        }
    }
}

}  // namespace
}  // namespace battle_test
