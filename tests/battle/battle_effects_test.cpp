// The cards' screen effects and the wipes of the reach chips and the cards in play.
#include <set>

#include "battle_test_support.h"

namespace battle_test {
namespace {

// The plain background colour as the pixel reader returns it, used to tell felt from anything
// drawn over it.
const std::uint32_t kFeltColour = platform::colour(kFelt.r, kFelt.g, kFelt.b);
// A colour unlike the felt, so the marker can be told apart when the table is read back.
const std::uint32_t kMark = platform::colour(250, 10, 10);

// Starts each test with a felt table and one marked square, an empty draw record and a noted start
// time. The tests then check what an effect drew, how long it took and that the table came back
// unchanged.
class Effects : public BattleScreen {
protected:
    // The base set-up has to run first, as it prepares the view and platform used here. The record
    // is cleared and the time taken last, so neither counts the preparation.
    void SetUp() override {
        BattleScreen::SetUp();
        ASSERT_TRUE(view.draw_table_background());
        platform::draw_box(300, 300, 310, 310, kMark, true);   // something on the table
        clear();
        start_ = platform::now_ms();
    }
    // Compared exactly in the tests, so the clock must move by nothing but the effect's own
    // waiting.
    int elapsed() const { return platform::now_ms() - start_; }
    // The table as it was before the effect.
    void expect_table_back() const {
        // One point inside the marked square and one on bare felt: repainting the background alone
        // would pass the second and fail the first.
        EXPECT_EQ(platform::testing::pixel(305, 305), kMark);
        EXPECT_EQ(platform::testing::pixel(100, 100), kFeltColour);
        // A saved screen left behind would mean the effect did not release what it had stored.
        EXPECT_EQ(view.saved_count(), 0);
    }
    // Keeps the flashes and leaves out the outlines, such as the face frame that the absorb effect
    // draws.
    std::vector<DrawCall> filled_boxes() const {
        std::vector<DrawCall> out;
        for (const auto& d : draws()) {
            if (d.op == "box" && d.filled) out.push_back(d);
        }
        return out;
    }

private:
    int start_ = 0;
};

TEST_F(Effects, AbsorbFramesTheSeatWhileTheTableFlashesRed) {
    ASSERT_TRUE(view.effect_absorb(3));
    EXPECT_EQ(elapsed(), 100);
    // Three boxes in order: the red outline, the red fill over the table and the outline again in
    // black.
    const auto boxes = of("box");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_FALSE(boxes[0].filled);
    EXPECT_EQ(boxes[0].x, 657) << "seat 3's face frame";
    EXPECT_EQ(boxes[0].r, 255);
    EXPECT_TRUE(boxes[1].filled);
    EXPECT_EQ(boxes[1].r, 255);
    EXPECT_EQ(boxes[1].g, 0);
    EXPECT_FALSE(boxes[2].filled);
    EXPECT_EQ(boxes[2].r, 0) << "the frame back to black";
    EXPECT_EQ(of("present").size(), 1u);
    expect_table_back();
    clear();
    // Seats run from 0 to 3; seat 4 must be refused before anything is drawn.
    EXPECT_FALSE(view.effect_absorb(4));
    EXPECT_TRUE(draws().empty());
}

TEST_F(Effects, SwapFlashesTheSeatsHandWhite) {
    struct Case {
        int seat;
        int x, y, w, h;
    };
    // Seats 0 and 2 have lying hands, 342 wide; seats 1 and 3 have standing ones, 46 by 316.
    for (const auto& c : {Case{0, 167, 425, 342, 52}, Case{1, 591, 51, 46, 316},
                          Case{2, 129, 7, 342, 58}, Case{3, 13, 81, 46, 316}}) {
        SCOPED_TRACE(c.seat);
        clear();
        // Timed per pass, since elapsed() counts from the set-up and would add up the seats.
        const int before = platform::now_ms();
        // Reads the middle of the hand before the flash, for seat 0 the point 338, 451. The same
        // point must hold the same colour afterwards.
        const std::uint32_t under = platform::testing::pixel(c.x + c.w / 2, c.y + c.h / 2);
        ASSERT_TRUE(view.effect_swap(c.seat));
        EXPECT_EQ(platform::now_ms() - before, 100);
        const auto boxes = filled_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].x, c.x);
        EXPECT_EQ(boxes[0].y, c.y);
        EXPECT_EQ(boxes[0].w, c.w);
        EXPECT_EQ(boxes[0].h, c.h);
        EXPECT_EQ(boxes[0].b, 255);
        EXPECT_EQ(of("present").size(), 1u);
        EXPECT_EQ(platform::testing::pixel(c.x + c.w / 2, c.y + c.h / 2), under);
        EXPECT_EQ(view.saved_count(), 0);
    }
    EXPECT_FALSE(view.effect_swap(-1));
}

TEST_F(Effects, RainbowRunsThroughSixColours) {
    ASSERT_TRUE(view.effect_rainbow(2));
    // Six colours in 300 ms, with one present for each colour.
    EXPECT_EQ(elapsed(), 300);
    const auto boxes = filled_boxes();
    ASSERT_EQ(boxes.size(), 6u);
    // A set drops repeats, so six entries from six boxes means that no colour came twice.
    std::set<std::array<int, 3>> colours;
    for (const auto& b : boxes) {
        colours.insert({b.r, b.g, b.b});
        EXPECT_EQ(b.x, 5);
        EXPECT_EQ(b.w, 640);
    }
    EXPECT_EQ(colours.size(), 6u);
    EXPECT_EQ(of("present").size(), 6u);
    expect_table_back();
}

TEST_F(Effects, DestructionLastsItsDuration) {
    // The total must match to the millisecond for long, short and zero durations. Even at zero one
    // red box is drawn.
    for (const int ms : {1000, 255, 60, 0}) {
        SCOPED_TRACE(ms);
        clear();
        const int before = platform::now_ms();
        ASSERT_TRUE(view.effect_destruction(ms));
        EXPECT_EQ(platform::now_ms() - before, ms);
        const auto boxes = filled_boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].r, 255);
        EXPECT_EQ(boxes[0].g, 0) << "red first";
        expect_table_back();
    }
    EXPECT_FALSE(view.effect_destruction(-1));
}

TEST_F(Effects, NoChipsLeftPutsTheFeltBackUnderEveryChip) {
    ASSERT_TRUE(view.draw_reach_chips(12));
    const auto chips = showing("battle_reach_chip");
    ASSERT_EQ(chips.size(), 12u);
    // Chips are drawn rotated and record their centre, so this reads the middle of each chip and
    // proves it was covered before the wipe.
    for (const auto& c : chips) EXPECT_NE(platform::testing::pixel(c.x, c.y), kFeltColour);
    clear();
    ASSERT_TRUE(view.draw_reach_chips(0));
    // The wipe is a single piece of the background picture, so that one piece has to reach around
    // all twelve chips.
    ASSERT_EQ(draws().size(), 1u);
    const DrawCall felt = draws()[0];
    EXPECT_EQ(felt.image, file_of("battle_bg_main.png"));
    for (const auto& c : chips) {
        // Rotated draws record their centre and size.
        EXPECT_GE(c.x - c.w / 2, felt.x);
        EXPECT_LE(c.x + c.w / 2, felt.x + felt.w);
        EXPECT_GE(c.y - c.h / 2, felt.y);
        EXPECT_LE(c.y + c.h / 2, felt.y + felt.h);
        EXPECT_EQ(platform::testing::pixel(c.x, c.y), kFeltColour);
    }
    // The marked square must survive, so the wipe may not simply repaint the whole table.
    expect_table_back();
}

TEST_F(Effects, NoCardsInPlayPutsTheFeltBack) {
    std::array<mosaiq::CardId, view::kCardListSize> cards{};
    cards.fill(mosaiq::kEmptyCardSlot);
    cards[0] = 5;
    cards[1] = 12;
    ASSERT_TRUE(view.draw_cards_in_play(cards));
    // Shows that a card really covered this point; otherwise finding felt there after the wipe
    // would prove nothing.
    EXPECT_NE(platform::testing::pixel(310, 215), kFeltColour);
    cards.fill(mosaiq::kEmptyCardSlot);
    ASSERT_TRUE(view.draw_cards_in_play(cards));
    EXPECT_EQ(platform::testing::pixel(310, 215), kFeltColour);
    EXPECT_EQ(platform::testing::pixel(340, 215), kFeltColour);
    expect_table_back();
}

}  // namespace
}  // namespace battle_test
