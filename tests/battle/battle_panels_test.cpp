// Seat panels, card row, chips, cards in play, prompts, buttons, flash and cut-ins.
#include "battle_test_support.h"
#include "view/battle/battle_assets.h"

namespace battle_test {
namespace {

using Panels = BattleScreen;

// Builds the fixed-size list the view expects, with the given cards at the front and empty markers
// behind them. Pass at most kCardListSize cards.
std::array<mosaiq::CardId, view::kCardListSize> card_list(std::initializer_list<mosaiq::CardId> cards) {
    std::array<mosaiq::CardId, view::kCardListSize> list{};
    // Value initialisation leaves zeros, and 0 is a real CardId, so without this fill the unused
    // places would count as cards.
    list.fill(mosaiq::kEmptyCardSlot);
    std::size_t i = 0;
    for (const auto c : cards) list[i++] = c;
    return list;
}

// Keeps draw order, so comparing the result with a vector checks the number of draws, their
// positions and their order at once.
std::vector<int> xs(const std::vector<DrawCall>& calls) {
    std::vector<int> out;
    for (const auto& d : calls) out.push_back(d.x);
    return out;
}

TEST_F(Panels, ReachChipsAreCentredOnX325) {
    struct Case {
        int count;
        std::vector<int> centres;
    };
    // Chips stand 26 apart around x 325, so the first centre is 325 - 13 * (count - 1). For four
    // chips that is 325 - 39 = 286, then 312, 338 and 364.
    for (const auto& c : {Case{1, {325}}, Case{2, {312, 338}}, Case{3, {299, 325, 351}},
                          Case{4, {286, 312, 338, 364}}}) {
        clear();
        ASSERT_TRUE(view.draw_reach_chips(c.count));
        const auto chips = showing("battle_reach_chip");
        EXPECT_EQ(xs(chips), c.centres);
        for (const auto& d : chips) {
            // A rotated draw is recorded by its centre, not its top left corner, which is why the
            // expected values are centres.
            EXPECT_EQ(d.op, "rotate");
            EXPECT_EQ(d.y, 285);
            EXPECT_EQ(d.w, 24) << "unscaled";
        }
    }
}

TEST_F(Panels, CardsInPlayPutTheFeltBackThenCentreTheCards) {
    ASSERT_TRUE(view.draw_cards_in_play(card_list({5, 12})));
    ASSERT_EQ(draws().size(), 3u);
    // The felt is a piece of the main backdrop, 304 by 80, drawn before the cards. It wipes the
    // cards of the previous call, which a shorter row would not cover.
    EXPECT_EQ(draws()[0].op, "sub");
    EXPECT_EQ(draws()[0].image, file_of("battle_bg_main.png"));
    EXPECT_EQ(draws()[0].x, 172);
    EXPECT_EQ(draws()[0].y, 175);
    EXPECT_EQ(draws()[0].w, 304);
    EXPECT_EQ(draws()[0].h, 80);
    EXPECT_EQ(draws()[1].image, "graphic\\spel_card_kurumi_tile_harvest.png");
    // Centres are 30 apart around x 325: two cards start at 325 - 15 = 310 and three at 325 - 30 =
    // 295. The y of 215 is the middle of the felt, 175 + 40.
    EXPECT_EQ(draws()[1].x, 310);
    EXPECT_EQ(draws()[1].y, 215);
    EXPECT_EQ(draws()[2].x, 340);

    clear();
    // Card 0 is drawn like the others, so the end of the list cannot be told by a zero.
    ASSERT_TRUE(view.draw_cards_in_play(card_list({0, 1, 2})));
    EXPECT_EQ(xs(of("rotate")), (std::vector<int>{295, 325, 355}));

    // No card at the front of the list: only the felt goes back.
    for (const auto& none : {card_list({}), card_list({mosaiq::kNoCard, 3})}) {
        clear();
        // Card 3 behind kNoCard is not drawn: reading stops at the first entry that is no card,
        // and nothing after it is looked for. The call still succeeds.
        EXPECT_TRUE(view.draw_cards_in_play(none));
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].image, file_of("battle_bg_main.png"));
        EXPECT_EQ(draws()[0].x, 172);
        EXPECT_EQ(draws()[0].w, 304);
    }
}

TEST_F(Panels, CardRowPitchAndTheRaisedCardOnTop) {
    // Indexed by CardId, with the number held as the value. Two of card 0, one of card 3 and three
    // of card 7 make a row of six: 0, 0, 3, 7, 7, 7.
    std::array<int, view::kCardListSize> counts{};
    counts[0] = 2;
    counts[3] = 1;
    counts[7] = 3;
    counts[9] = -4;   // negative counts hold nothing
    // The second argument is a position in the laid-out row, not a CardId. Position 2 is the
    // single card 3.
    ASSERT_TRUE(view.draw_card_row(counts, 2));
    ASSERT_EQ(draws().size(), 8u) << "backdrop, six cards, the raised one again";
    EXPECT_EQ(draws()[0].x, 146);
    EXPECT_EQ(draws()[0].y, 495);
    // The backdrop runs from x 146 to 580, where the action buttons begin.
    EXPECT_EQ(draws()[0].w, 434);
    // Six cards stand 62 apart. From seven on they move closer, as the pitch of 53 below shows.
    const std::vector<int> expected_x{146, 208, 270, 332, 394, 456};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(draws()[k + 1].x, expected_x[k]);
        // The raised card is 15 higher than its neighbours, at the top edge of the backdrop.
        EXPECT_EQ(draws()[k + 1].y, k == 2 ? 495 : 510);
    }
    EXPECT_EQ(draws()[3].image, "graphic\\spel_card_aoi_kourin_shuu.png") << "ascending CardId";
    // The raised card is drawn in its turn as entry 3 and once more as the last entry, at the same
    // place. The repeat keeps the cards drawn after it from covering its edge.
    EXPECT_EQ(draws()[7].x, 270);
    EXPECT_EQ(draws()[7].y, 495);
    EXPECT_EQ(draws()[7].image, draws()[3].image);

    clear();
    // The -4 for card 9 is still in the array, so the total reaches seven only if negative counts
    // are skipped rather than subtracted.
    counts[10] = 1;   // seven cards
    ASSERT_TRUE(view.draw_card_row(counts, 0));
    // The backdrop, seven cards and the raised card again.
    ASSERT_EQ(draws().size(), 9u);
    EXPECT_EQ(draws()[2].x - draws()[1].x, 53);
    EXPECT_EQ(draws().back().image, "graphic\\spel_card_common_reach.png")
        << "the reach card at position 0 still goes on top";
    EXPECT_EQ(draws().back().y, 495);

    clear();
    // Seven cards fill positions 0 to 6, so 7 is the first position past the end. It is accepted
    // and treated as no cursor.
    ASSERT_TRUE(view.draw_card_row(counts, 7));
    EXPECT_EQ(draws().size(), 8u) << "a cursor past the row raises nothing";
    for (std::size_t k = 1; k < draws().size(); ++k) EXPECT_EQ(draws()[k].y, 510);

    clear();
    // Cursor 0 is out of range as well when the row is empty, so no card may be fetched for it.
    ASSERT_TRUE(view.draw_card_row({}, 0));
    EXPECT_EQ(draws().size(), 1u) << "no cards: the backdrop alone";
}

TEST_F(Panels, PointsAreRightAlignedAndRedWhenNegative) {
    ASSERT_TRUE(view.draw_points(2, -15));
    const auto texts = of("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "持ち点");
    EXPECT_EQ(texts[0].x, 690);
    EXPECT_EQ(texts[0].y, 70);
    EXPECT_EQ(texts[0].h, 12);
    EXPECT_EQ(texts[1].text, "-15");
    // The right edge is the fixed point, 689 + 66 for seat 2's panel. Comparing x + w holds
    // whatever the width of the number.
    EXPECT_EQ(texts[1].x + texts[1].w, 755);
    EXPECT_EQ(texts[1].y, 70);
    EXPECT_EQ((std::array{texts[1].r, texts[1].g, texts[1].b}), (std::array{255, 0, 0}));
    // The row is put back from the panel picture first.
    ASSERT_FALSE(draws().empty());
    EXPECT_EQ(draws()[0].op, "sub");
    EXPECT_EQ(draws()[0].x, 690);
    EXPECT_EQ(draws()[0].y, 70);
    // The strip spans the label and the number, 690 to 755. Without it a short number would leave
    // digits of a longer one showing to its left.
    EXPECT_EQ(draws()[0].w, 65);
    EXPECT_EQ(draws()[0].h, 12);

    clear();
    ASSERT_TRUE(view.draw_points(0, 300));
    // Seat 0's panel is laid out differently: its points row is 53 below the panel's top at 490,
    // while seat 2's is 65 below a top of 5.
    EXPECT_EQ(of("text")[1].y, 543);
    EXPECT_EQ(of("text")[1].b, 255) << "white when not negative";

    clear();
    ASSERT_TRUE(view.draw_card_count(1, 6));
    ASSERT_EQ(of("text").size(), 2u);
    EXPECT_EQ(of("text")[0].text, "スペカ");
    EXPECT_EQ(of("text")[0].y, 255 + 78);
    // The count ends at the same offset of 66 from the panel's left edge as the points do, so the
    // two numbers line up.
    EXPECT_EQ(of("text")[1].x + of("text")[1].w, 728 + 66);
}

TEST_F(Panels, PanelPlacesEraseBeforeDrawing) {
    // Places run left to right in two columns of three rows, 33 apart. Place 3 is column 3 % 2 = 1
    // and row 3 / 2 = 1, hence one step of 33 in both directions.
    ASSERT_TRUE(view.draw_card_icon(1, mosaiq::card::kBloodSiphon, 3, true));
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].op, "sub");
    // The erasing piece comes from the seat's own panel picture, so the panel's background shows
    // again behind the icon.
    EXPECT_EQ(draws()[0].image, file_of("battle_bg_status_com.png"));
    EXPECT_EQ(draws()[0].x, 728 + 1 + 33);
    EXPECT_EQ(draws()[0].y, 255 + 129 + 33);
    EXPECT_EQ(draws()[0].w, 32);
    EXPECT_EQ(draws()[1].image, "graphic\\spel_icon_rosalie_blood_siphon.png");
    EXPECT_EQ(draws()[1].x, 762);
    EXPECT_EQ(draws()[1].y, 417);

    clear();
    ASSERT_TRUE(view.draw_card_icon(0, mosaiq::card::kBloodSiphon, 4, false));
    ASSERT_EQ(draws().size(), 1u) << "hiding only erases";
    EXPECT_EQ(draws()[0].x, 5 + 65);
    // Place 4 is column 0, row 2, so x gets no step and y gets 2 * 33 = 66. Seat 0's grid starts
    // at (65, 3) in its panel instead of (1, 129).
    EXPECT_EQ(draws()[0].y, 490 + 3 + 66);

    clear();
    ASSERT_TRUE(view.draw_face_icon(3, mosaiq::kNina, true));
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[1].image, "graphic\\face_icon_nina.bmp");
    // Seat 3's panel is at (650, 255), which puts the face at offset (9, 8).
    EXPECT_EQ(draws()[1].x, 659);
    EXPECT_EQ(draws()[1].y, 263);

    clear();
    ASSERT_TRUE(view.draw_dealer_mark(0, true));
    ASSERT_EQ(draws().size(), 2u);
    // Offset (14, 81) from seat 0's panel at (5, 490). The first entry is the 36 by 20 piece of
    // panel that erases the old mark.
    EXPECT_EQ(draws()[1].x, 19);
    EXPECT_EQ(draws()[1].y, 571);
    EXPECT_EQ(draws()[0].w, 36);
    EXPECT_EQ(draws()[0].h, 20);

    clear();
    ASSERT_TRUE(view.frame_face_icon(2, true));
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_FALSE(draws()[0].filled);
    // Offset (7, 6) from seat 2's panel at (689, 5), two pixels outside the offset of a face icon
    // on each axis, so the frame surrounds the face. It is an outline and has no erase before it.
    EXPECT_EQ(draws()[0].x, 696);
    EXPECT_EQ(draws()[0].y, 11);
    EXPECT_EQ(draws()[0].x + draws()[0].w, 748);
    EXPECT_EQ(draws()[0].r, 255);
}

// Any number of cards can be in force on a seat; its grid shows the first six by CardId.
TEST_F(Panels, CardIconsShowTheFirstSixInForceAndEraseTheRest) {
    // The order of in_force does not matter, since it is turned into flags by CardId; shown lists
    // the expected icons in grid order.
    struct Case {
        int seat;
        std::vector<mosaiq::CardId> in_force;
        std::vector<mosaiq::CardId> shown;
    };
    const Case cases[] = {
        {1, {}, {}},
        {2, {15, 5}, {5, 15}},
        // Cards that act once (2, 13 here) have no icon and take no place.
        {0, {23, 17, 15, 13, 10, 8, 5, 2}, {5, 8, 10, 15, 17, 23}},
        {1, {3, 4, 6, 7, 11, 13, 16}, {}},
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
         {5, 8, 9, 10, 12, 14}},
    };
    // Top left corners of the four seat panels, indexed by seat.
    constexpr std::array<std::array<int, 2>, 4> kPanel{{{5, 490}, {728, 255}, {689, 5}, {650, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat << ", " << c.in_force.size() << " in force");
        // With 15 and 5 both set the view meets 5 first, so the grid shows 5, 15. With all 24 set
        // it fills up at 5, 8, 9, 10, 12, 14, and cards 15 and above find no place.
        std::array<std::uint8_t, view::kCardListSize> states{};
        for (const auto card : c.in_force) states[static_cast<std::size_t>(card)] = 1;
        clear();
        ASSERT_TRUE(view.show_card_icons(c.seat, states));
        const auto erased = of("sub");
        // All six places are erased even when no card is in force, so icons of cards that have
        // ended disappear without a separate call.
        ASSERT_EQ(erased.size(), 6u) << "every place erased once";
        std::vector<DrawCall> icons;
        for (const auto& d : draws()) {
            // An icon of the normal size is recorded as a plain image; the scaled kind is covered
            // by the next test.
            if (d.op == "image") icons.push_back(d);
        }
        ASSERT_EQ(icons.size(), c.shown.size());
        // Seat 0's grid sits beside the face, the other seats' grid in the lower part of the
        // panel, so the offsets differ.
        const int gx = c.seat == 0 ? 65 : 1;
        const int gy = c.seat == 0 ? 3 : 129;
        for (std::size_t place = 0; place < icons.size(); ++place) {
            const auto card = c.shown[place];
            EXPECT_EQ(icons[place].image, mosaiq::SpellCardCatalogue::icon_image_path(card)) << place;
            EXPECT_EQ(icons[place].x, kPanel[static_cast<std::size_t>(c.seat)][0] + gx + 33 * static_cast<int>(place % 2));
            EXPECT_EQ(icons[place].y, kPanel[static_cast<std::size_t>(c.seat)][1] + gy + 33 * static_cast<int>(place / 2));
        }
    }
    std::array<std::uint8_t, view::kCardListSize> other_state{};
    // A nonzero state other than 1 must not be read as true; card 9 does have an icon, so it would
    // appear if it were.
    other_state[9] = 2;
    clear();
    ASSERT_TRUE(view.show_card_icons(1, other_state));
    EXPECT_TRUE(of("image").empty()) << "only 1 means in force";
    clear();
    // A refused seat must not erase anything either, hence the check on all draws.
    EXPECT_FALSE(view.show_card_icons(4, {}));
    EXPECT_TRUE(draws().empty());
}

// An icon picture bigger than its place (a replaced data file) is fitted into the place, and a
// card without an icon of its own cannot be drawn as one.
TEST_F(Panels, AnIconNeverCoversMoreThanItsPlace) {
    // This is a reference into the images shared by the views, so the swap below affects every
    // later draw of card 5 until it is undone.
    auto& icons = view::battle::assets().card_icon;
    const platform::Handle kept = icons[5];
    const platform::Handle big = platform::make_image(640, 400);   // as big as a cut-in
    ASSERT_NE(big, platform::kInvalidHandle);
    icons[5] = big;
    clear();
    // The result is kept and asserted further down. A fatal assertion here would leave the shared
    // slot holding the test's big picture.
    const bool drawn = view.draw_card_icon(2, 5, 3, true);
    // Put back before the big picture is deleted, so the slot does not hold a deleted handle at
    // any point.
    icons[5] = kept;
    platform::delete_image(big);
    ASSERT_TRUE(drawn);
    const auto pictures = of("stretch");
    ASSERT_EQ(pictures.size(), 1u);
    // Seat 2, place 3: the panel at (689, 5), the grid at (1, 129) and one step of 33 each way.
    EXPECT_EQ(pictures[0].x, 689 + 1 + 33);
    EXPECT_EQ(pictures[0].y, 5 + 129 + 33);
    // The 640 by 400 picture is squeezed to the 32 by 32 of a place, without keeping its
    // proportions.
    EXPECT_EQ(pictures[0].w, 32);
    EXPECT_EQ(pictures[0].h, 32);
    EXPECT_TRUE(of("image").empty());

    // These are the cards without an icon. show_card_icons() passes over the same ones, while
    // asking for one directly is refused.
    for (const mosaiq::CardId once : {0, 1, 2, 3, 4, 6, 7, 11, 13, 16}) {
        clear();
        EXPECT_FALSE(view.draw_card_icon(0, once, 0, true)) << once;
        EXPECT_TRUE(of("image").empty() && of("stretch").empty()) << once;
    }
}

// The record is not cleared between the calls, so the single check at the end catches a stray draw
// from each of them, including an erase made before the arguments were checked.
TEST_F(Panels, InvalidSeatPlaceButtonOrActionDrawsNothing) {
    EXPECT_FALSE(view.draw_points(4, 10));
    EXPECT_FALSE(view.draw_points(-1, 10));
    EXPECT_FALSE(view.draw_card_count(5, 1));
    EXPECT_FALSE(view.draw_status_panel(4));
    EXPECT_FALSE(view.draw_face_icon(4, 1, true));
    EXPECT_FALSE(view.draw_face_icon(0, 12, true)) << "no such character";
    EXPECT_FALSE(view.draw_dealer_mark(-1, true));
    // Places run from 0 to 5, so this and -1 are the nearest values outside the range.
    EXPECT_FALSE(view.draw_card_icon(0, 5, 6, true)) << "place 6";
    EXPECT_FALSE(view.draw_card_icon(0, 5, -1, true));
    EXPECT_FALSE(view.draw_card_icon(4, 5, 0, true));
    EXPECT_FALSE(view.draw_card_icon(0, mosaiq::kNoCard, 0, true)) << "no icon to show";
    EXPECT_FALSE(view.frame_face_icon(4, true));
    EXPECT_FALSE(view.draw_action_button(4, true));
    EXPECT_FALSE(view.draw_action_button(-1, false));
    EXPECT_FALSE(view.frame_action_button(4, true));
    EXPECT_FALSE(view.show_action_cutin(11, 0)) << "character outside 1..10";
    EXPECT_FALSE(view.show_action_cutin(0, 0));
    // Hand positions up to 8 are accepted, which makes 9 the first refused one.
    EXPECT_FALSE(view.draw_poppet(0, 9));
    EXPECT_FALSE(view.draw_poppet(4, 0));
    EXPECT_FALSE(view.show_message({}));
    EXPECT_TRUE(draws().empty());
}

TEST_F(Panels, ActionButtonsAndTheirFrames) {
    struct Case {
        int button;
        const char* plain;
        const char* focused;
    };
    for (const auto& c : {Case{0, "battle_button_next.png", "battle_button_next_f.png"},
                          Case{1, "battle_button_agari.png", "battle_button_agari_f.png"},
                          Case{2, "battle_button_pon.png", "battle_button_pon_f.png"},
                          Case{3, "battle_button_reach.png", "battle_button_reach_f.png"}}) {
        clear();
        ASSERT_TRUE(view.draw_action_button(c.button, false));
        ASSERT_TRUE(view.draw_action_button(c.button, true));
        ASSERT_TRUE(view.frame_action_button(c.button, true));
        ASSERT_TRUE(view.frame_action_button(c.button, false));
        ASSERT_EQ(draws().size(), 4u);
        EXPECT_EQ(draws()[0].image, file_of(c.plain));
        EXPECT_EQ(draws()[1].image, file_of(c.focused));
        EXPECT_EQ(draws()[0].x, 580);
        // Buttons are stacked 25 apart in index order, so button 3 is at 495 + 75 = 570.
        EXPECT_EQ(draws()[0].y, 495 + 25 * c.button);
        EXPECT_EQ(draws()[2].x, 578);
        EXPECT_EQ(draws()[2].y, 493 + 25 * c.button);
        EXPECT_EQ(draws()[2].x + draws()[2].w, 641);
        // A frame starts two pixels outside the button and is 63 by 23. Button 0's frame ends at
        // 516 and button 1's starts at 518, so a frame can be redrawn without touching its
        // neighbour.
        EXPECT_EQ(draws()[2].y + draws()[2].h, 516 + 25 * c.button);
        EXPECT_EQ(draws()[2].r, 255) << "lit: red";
        // Turning a frame off draws it in black at the same place, which covers the red one.
        // Drawing nothing would leave the red on the screen.
        EXPECT_EQ(draws()[3].r, 0) << "not lit: black";
    }
}

// The match enables and disables the buttons; the player sees which ones can be pressed.
TEST_F(Panels, DisabledActionButtonsAreDrawnDimmed) {
    struct Case {
        int button;
        bool enabled;
        int brightness;
    };
    // Button 2 is set to the state it already has, and the redraw is still expected: setting a
    // state does not skip the drawing when nothing changes.
    for (const auto& c : {Case{0, false, 96}, Case{1, false, 96}, Case{2, true, 255}, Case{3, false, 96}}) {
        SCOPED_TRACE(c.button);
        clear();
        ASSERT_TRUE(view.set_button_enabled(c.button, c.enabled));
        EXPECT_EQ(view.action_button_enabled(c.button), c.enabled);
        // The first picture is the plain button and the second repeats it according to the
        // highlight. With no highlight both are plain.
        ASSERT_EQ(draws().size(), 2u) << "redrawn at once, plain, then with its highlight (none)";
        for (const auto& d : draws()) {
            EXPECT_EQ(d.x, 580);
            EXPECT_EQ(d.y, 495 + 25 * c.button);
            EXPECT_EQ(d.image.find("_f.png"), std::string::npos);
            EXPECT_EQ(d.r, c.brightness);
            EXPECT_EQ(d.g, c.brightness);
            // All three channels are lowered equally, 96 of 255, so the button darkens without
            // changing its tint.
            EXPECT_EQ(d.b, c.brightness);
        }
        // Later redraws keep the look, and leave the brightness as they found it.
        clear();
        ASSERT_TRUE(view.draw_action_button(c.button, true));
        // The panel is drawn only to observe the brightness after the button. If the button left
        // it at 96, everything drawn later would be dark.
        ASSERT_TRUE(view.draw_status_panel(0));
        ASSERT_EQ(draws().size(), 2u);
        EXPECT_EQ(draws()[0].r, c.brightness);
        EXPECT_EQ(draws()[1].r, 255);
    }
    // Undoes the dimming from the loop, so the next draw shows that full brightness comes back.
    for (int b = 0; b < view::kActionButtonCount; ++b) ASSERT_TRUE(view.set_button_enabled(b, true));
    clear();
    ASSERT_TRUE(view.draw_action_button(0, false));
    EXPECT_EQ(draws().at(0).r, 255) << "enabled again";
    EXPECT_FALSE(view.set_button_enabled(4, false));
    EXPECT_FALSE(view.set_button_enabled(-1, true));
    // An index outside the range reads as disabled, so a caller needs no range check before
    // asking.
    EXPECT_FALSE(view.action_button_enabled(-1));
    // Still the one button drawn above: the refused calls added nothing.
    EXPECT_EQ(draws().size(), 1u);
    // A new load starts with every button enabled.
    view::BattleView reloaded(0);
    ASSERT_TRUE(reloaded.load());
    for (int b = 0; b < view::kActionButtonCount; ++b) EXPECT_TRUE(reloaded.action_button_enabled(b));
}

// A highlight outlives enabling and disabling: the button is drawn plain, then lit again.
TEST_F(Panels, AButtonKeepsItsHighlightWhenEnabledOrDisabled) {
    // Highlighting switches to the lit picture and then adds the red frame, so it records two
    // draws.
    ASSERT_TRUE(view.highlight_button(view::kButtonPon, true));
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].image, file_of("battle_button_pon_f.png"));
    EXPECT_EQ(draws()[1].op, "box");
    EXPECT_EQ(draws()[1].r, 255) << "framed red";
    clear();
    ASSERT_TRUE(view.set_button_enabled(view::kButtonPon, false));
    // Enabling or disabling draws the two pictures but no frame; the frame from the highlight
    // stays on the screen because it lies outside the button.
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].image, file_of("battle_button_pon.png"));
    EXPECT_EQ(draws()[1].image, file_of("battle_button_pon_f.png"));
    EXPECT_EQ(draws()[1].r, 96) << "lit and dimmed";
    clear();
    ASSERT_TRUE(view.highlight_button(view::kButtonPon, false));
    ASSERT_TRUE(view.set_button_enabled(view::kButtonPon, true));
    // Two draws from removing the highlight, the plain picture and the black frame, then two from
    // enabling. Entry 3 is therefore the last picture the player sees.
    ASSERT_EQ(draws().size(), 4u);
    EXPECT_EQ(draws()[1].r, 0) << "the frame goes black";
    EXPECT_EQ(draws()[3].image, file_of("battle_button_pon.png")) << "no highlight left";
    EXPECT_EQ(draws()[3].r, 255);
    EXPECT_FALSE(view.highlight_button(4, true));
    EXPECT_FALSE(view.highlight_button(-1, false));
}

TEST_F(Panels, AnInstructionReplacesWhatTheMessageAreaShowed) {
    ASSERT_TRUE(view.show_instruction("牌を選択してください"));
    ASSERT_EQ(draws().size(), 2u);
    // The backdrop goes down first and wipes the old text, so a short instruction leaves nothing
    // of a longer one.
    EXPECT_EQ(draws()[0].image, file_of("battle_bg_sub.png"));
    EXPECT_EQ(draws()[1].text, "牌を選択してください");
    EXPECT_EQ((std::pair{draws()[1].x, draws()[1].y}), (std::pair{652, 520}));
    clear();
    // Clearing is the first half of showing an instruction: the backdrop with no text after it.
    ASSERT_TRUE(view.clear_instruction());
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].image, file_of("battle_bg_sub.png"));
    EXPECT_FALSE(view.show_instruction({})) << "an absent text";
}

TEST_F(Panels, PromptsAndCardInfoInTheMessageArea) {
    ASSERT_TRUE(view.prompt_target_seat());
    ASSERT_EQ(of("text").size(), 3u);
    EXPECT_EQ(of("text")[0].text, "誰に使うかを");
    EXPECT_EQ(of("text")[2].text, "選択してください");
    EXPECT_EQ(of("text")[0].x, 652);
    EXPECT_EQ(of("text")[0].y, 520);
    // Three lines of 12 pixels from 520 start at 520, 532 and 544.
    EXPECT_EQ(of("text")[2].y, 544) << "12 px lines, no gap";
    // Since a prompt draws text alone, whatever is in the area stays under it unless it was
    // cleared beforehand.
    EXPECT_TRUE(of("image").empty()) << "prompts do not clear the area";

    for (const auto& [prompt, first_line] :
         {std::pair{&view::BattleView::prompt_hand_tile, "牌を選択してください"},
          std::pair{&view::BattleView::prompt_river_tile, "河牌を"},
          std::pair{&view::BattleView::prompt_gather_declaration, "『光輪結界 ～集～』を"},
          std::pair{&view::BattleView::prompt_danger, "捨てるな危険！"},
          std::pair{&view::BattleView::prompt_action, "アクションボタンを"}}) {
        clear();
        // The inner parentheses are required, because a call binds more tightly than the member
        // pointer operator.
        ASSERT_TRUE((view.*prompt)());
        ASSERT_FALSE(of("text").empty());
        EXPECT_EQ(of("text")[0].text, first_line);
    }

    clear();
    ASSERT_TRUE(view.show_card_info(mosaiq::card::kLockdown));
    // Unlike the prompts, card info wipes the area itself before writing.
    ASSERT_EQ(draws()[0].image, file_of("battle_bg_sub.png"));
    EXPECT_EQ(draws()[0].x, 650);
    EXPECT_EQ(draws()[0].y, 490);
    const auto texts = of("text");
    // The card's name in smaller type at 500, then three lines of description starting at 520.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "ロックダウン");
    EXPECT_EQ(texts[0].y, 500);
    EXPECT_EQ(texts[0].h, 10);
    EXPECT_EQ(texts[1].text, "自分の河牌は");
    EXPECT_EQ(texts[1].y, 520);

    clear();
    // No card is not an error: the call succeeds and takes the previous card's text away.
    ASSERT_TRUE(view.show_card_info(mosaiq::kNoCard));
    EXPECT_EQ(draws().size(), 1u) << "no card: the backdrop alone";
}

TEST_F(Panels, FlashTableShowsTheColourForATenthOfASecond) {
    // The table gets a known colour first, so the pixel check afterwards can tell a restored table
    // from a blank one.
    platform::draw_box(5, 5, 645, 485, platform::colour(4, 123, 31), true);
    const int before = platform::now_ms();
    clear();
    ASSERT_TRUE(view.flash_table(view::kFlashRed));
    // The platform's test clock moves only as far as the effect waits, so an exact comparison is
    // possible where real time would vary.
    EXPECT_EQ(platform::now_ms() - before, 100);
    const auto boxes = of("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].r, 255);
    EXPECT_EQ(boxes[0].g, 0);
    EXPECT_EQ(boxes[0].x + boxes[0].w, 640);
    EXPECT_EQ(of("present").size(), 1u);
    EXPECT_EQ(platform::testing::pixel(300, 300), platform::colour(4, 123, 31)) << "table put back";
    // The flash saves the table, covers it and restores it. An entry still held here would pile up
    // with each flash.
    EXPECT_EQ(view.saved_count(), 0) << "the saved table is released";

    clear();
    ASSERT_TRUE(view.flash_table_white());
    ASSERT_EQ(of("box").size(), 1u);
    EXPECT_EQ(of("box")[0].b, 255);

    clear();
    // A value other than the known colours is accepted and the call still succeeds, so its result
    // does not tell whether a flash was seen.
    ASSERT_TRUE(view.flash_table(2));
    EXPECT_TRUE(of("box").empty()) << "another colour draws no box";

    // The seats reach the screen through their port.
    players::BattleScreenPort& port = view;
    clear();
    ASSERT_TRUE(port.flash_table_white());
    EXPECT_EQ(of("box").size(), 1u);
    ASSERT_TRUE(port.draw_points(1, 42));
    EXPECT_EQ(of("text").back().text, "42");
}

TEST_F(Panels, ShakeTableKeepsThePictureInPlaceAfterwards) {
    platform::draw_box(5, 5, 645, 485, platform::colour(4, 123, 31), true);
    // A small red square serves as a landmark. On a table of one colour a picture left shifted by
    // the shake would look the same as one put back.
    platform::draw_box(300, 300, 310, 310, platform::colour(250, 10, 10), true);
    const int before = platform::now_ms();
    ASSERT_TRUE(view.shake_table(50));
    // The argument is the whole duration in milliseconds: 50 spread over five shakes is 10 for
    // each.
    EXPECT_EQ(platform::now_ms() - before, 50);
    EXPECT_EQ(of("present").size(), 6u) << "five shakes and the final picture";
    EXPECT_EQ(platform::testing::pixel(305, 305), platform::colour(250, 10, 10));
    // The table saved for the shake has been let go again.
    EXPECT_EQ(view.saved_count(), 0);
}

TEST_F(Panels, ActionCutinFacePictureThenBanner) {
    ASSERT_TRUE(view.show_action_cutin(mosaiq::kAoi, view::kActionRon));
    // The face is drawn before the banner, so the banner lies on top where the two overlap.
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[0].image, "graphic\\face_graphic_aoi.png");
    EXPECT_EQ(draws()[0].x, 263);
    EXPECT_EQ(draws()[0].y, 100);
    EXPECT_EQ(draws()[1].image, file_of("battle_act_ron.png"));
    EXPECT_EQ(draws()[1].x, 205);
    EXPECT_EQ(draws()[1].y, 300);

    clear();
    ASSERT_TRUE(view.show_action_cutin(mosaiq::kElise, view::kActionPonBroken));
    EXPECT_EQ(draws().back().image, file_of("battle_act_pon_break.png"));

    clear();
    EXPECT_FALSE(view.show_action_cutin(mosaiq::kProtagonist, view::kActionNone));
    EXPECT_FALSE(view.show_action_cutin(mosaiq::kAoi, -1));
    // Both ends of the action range are tried with a valid character, so the refusal comes from
    // the action alone.
    EXPECT_FALSE(view.show_action_cutin(mosaiq::kAoi, 99));
    EXPECT_TRUE(draws().empty()) << "a refused cut-in draws nothing";
}

TEST_F(Panels, CardCutinPicksTheOwnersPicture) {
    // random is the value the scripted generator hands back, and cutin the picture expected for
    // it.
    struct Case {
        int owner;
        mosaiq::CardId card;
        int random;
        const char* cutin;
    };
    const Case cases[] = {
        {9, 0, 0, "battle_cutin_roka.png"},   {9, 0, 1, "battle_cutin_miyu.png"},
        {9, 0, 2, "battle_cutin_sena.png"},   {9, 21, 0, "battle_cutin_orchid.png"},
        {9, 19, 2, "battle_cutin_miyu.png"},  {1, 3, 0, "battle_cutin_aoi.png"},
        {8, 16, 0, "battle_cutin_elise.png"}, {0, 0, 0, "dummy.png"},
        {10, 22, 0, "dummy.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner << " card " << c.card);
        // Starts at a value the view would not ask for, so a check against it fails if no random
        // number was requested.
        int asked = -1;
        platform::testing::script_random([&](int n) {
            asked = n;
            return c.random;
        });
        clear();
        ASSERT_TRUE(view.show_card_cutin(c.owner, c.card));
        // The owner's picture and then the card, which therefore appears on top.
        ASSERT_EQ(draws().size(), 2u);
        EXPECT_EQ(draws()[0].image, file_of(c.cutin));
        EXPECT_EQ(draws()[0].x, 5);
        EXPECT_EQ(draws()[0].y, 70);
        EXPECT_EQ(draws()[1].op, "stretch");
        EXPECT_EQ(draws()[1].image, std::string(view::kSpellCardFiles[static_cast<std::size_t>(c.card)]));
        EXPECT_EQ(draws()[1].x, 265);
        EXPECT_EQ(draws()[1].y, 280);
        // The card is drawn at 56 wide elsewhere, so 112 is double.
        EXPECT_EQ(draws()[1].w, 112) << "twice the size";
        // Owner 9 has three possible pictures for cards below 18, picked by the random value: 0, 1
        // and 2 give roka, miyu and sena. The argument asked for is the highest value, 2, not the
        // number of choices. From 18 on the card decides: card 19 gives miyu although the script
        // returns 2, which would be sena.
        if (c.owner == 9 && c.card < 18) {
            EXPECT_EQ(asked, 2) << "one of three members";
        }
    }
    clear();
    EXPECT_FALSE(view.show_card_cutin(1, mosaiq::kNoCard));
    // CardIds end at 23, so this is the first one past the table of card files.
    EXPECT_FALSE(view.show_card_cutin(1, 24));
    EXPECT_FALSE(view.show_card_cutin(11, 3)) << "an owner without cards";
    EXPECT_TRUE(draws().empty());

    EXPECT_TRUE(view.show_card_cutin_of(4, 1));
    EXPECT_EQ(draws().at(1).image, "graphic\\spel_card_rosalie_fate_call.png");
    clear();
    // Since the result is true either way, a caller that needs to know whether a cut-in appeared
    // cannot learn it from here.
    EXPECT_TRUE(view.show_card_cutin_of(4, 3)) << "always true, even with nothing to show";
    EXPECT_TRUE(draws().empty());
}

TEST_F(Panels, PoppetsSitOverTheHandTile) {
    struct Case {
        int seat, position, x, y;
        const char* file;
    };
    // Seat 0's positions are 38 apart along x: position 0 is at 167 and position 8 at 167 + 8 * 38
    // = 471, with y unchanged.
    for (const auto& c : {Case{0, 0, 167, 425, "string_dance_poppet_player.png"},
                          Case{0, 8, 471, 425, "string_dance_poppet_player.png"},
                          Case{1, 2, 611, 231, "string_dance_poppet_com1.png"},
                          Case{2, 3, 326, 7, "string_dance_poppet_com2.png"},
                          Case{3, 8, 17, 321, "string_dance_poppet_com3.png"}}) {
        clear();
        ASSERT_TRUE(view.draw_poppet(c.seat, c.position));
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].x, c.x);
        EXPECT_EQ(draws()[0].y, c.y);
        EXPECT_EQ(draws()[0].image, file_of(c.file));
    }
}

TEST_F(Panels, SavedAreasRestoreTheirPixelsOnce) {
    // Member pointers let the same steps run on each save and restore pair; x and y are the top
    // left corner of the area that pair covers.
    struct Pair {
        bool (view::BattleView::*save)();
        bool (view::BattleView::*restore)();
        int x, y;
    };
    const Pair pairs[] = {
        {&view::BattleView::save_cutin_area, &view::BattleView::restore_cutin_area, 205, 100},
        {&view::BattleView::save_stage_area, &view::BattleView::restore_stage_area, 5, 70},
        {&view::BattleView::save_centre, &view::BattleView::restore_centre, 189, 163},
        {&view::BattleView::save_yaku_area, &view::BattleView::restore_yaku_area, 85, 125},
    };
    const std::uint32_t kBlue = platform::colour(10, 200, 250);
    const std::uint32_t kPanel = platform::colour(200, 20, 20);
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        // Each pair starts from a black screen, so colours left by the pair before cannot pass its
        // checks.
        platform::draw_box(0, 0, 800, 600, platform::colour(0, 0, 0), true);
        clear();
        EXPECT_TRUE((view.*p.restore)()) << "nothing saved yet: harmless";
        EXPECT_TRUE(draws().empty());
        platform::draw_box(p.x, p.y, p.x + 10, p.y + 10, kBlue, true);
        ASSERT_TRUE((view.*p.save)());
        platform::draw_box(p.x, p.y, p.x + 10, p.y + 10, kPanel, true);
        // The second save finds the area already held and must keep the first copy. Taking a new
        // one would store the panel, and closing the panel would then bring the panel back.
        ASSERT_TRUE((view.*p.save)()) << "saved again over the panel";
        EXPECT_EQ(view.saved_count(), 1);
        // Wiping everything means that a blue pixel below can only have come from the saved copy.
        platform::draw_box(0, 0, 800, 600, platform::colour(0, 0, 0), true);
        ASSERT_TRUE((view.*p.restore)());
        EXPECT_EQ(platform::testing::pixel(p.x + 5, p.y + 5), kBlue) << "the first picture";
        // One pixel left of the area is still black, which reads as 0, so the restore did not
        // reach past its edge.
        EXPECT_EQ(platform::testing::pixel(p.x - 1, p.y + 5), 0u) << "only the area comes back";
        EXPECT_EQ(view.saved_count(), 0);
        platform::draw_box(p.x, p.y, p.x + 10, p.y + 10, kPanel, true);
        clear();
        EXPECT_TRUE((view.*p.restore)()) << "released after the first restore";
        EXPECT_TRUE(draws().empty());
        // The panel colour survives the extra restore. A copy kept by mistake would have painted
        // blue over it.
        EXPECT_EQ(platform::testing::pixel(p.x + 5, p.y + 5), kPanel);
    }
    EXPECT_EQ(view.saved_count(), 0);
}

// A panel saved and shown every frame, then closed once: the table comes back and nothing
// stays on the stack.
TEST_F(Panels, APanelSavedEveryFrameIsRestoredOnce) {
    const std::uint32_t kTable = platform::colour(4, 123, 31);
    platform::draw_box(5, 5, 645, 485, kTable, true);
    // Saving on each frame is harmless because a held area is not saved twice: 100 rounds of two
    // saves end with a count of 2.
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(view.save_centre()) << frame;
        ASSERT_TRUE(view.show_cycle_banner(1)) << frame;
        // On the first frame this copy is taken with the banner already on the screen, so it
        // contains the banner wherever the two areas overlap.
        ASSERT_TRUE(view.save_yaku_area()) << frame;
        ASSERT_TRUE(view.show_yaku_panel("役")) << frame;
    }
    EXPECT_EQ(view.saved_count(), 2);
    // Closed in the reverse order of saving. Restoring the centre first would let this copy put
    // parts of the banner back afterwards.
    ASSERT_TRUE(view.restore_yaku_area());
    ASSERT_TRUE(view.restore_centre());
    EXPECT_EQ(view.saved_count(), 0);
    EXPECT_EQ(platform::testing::pixel(325, 245), kTable);
    // A point near the corner of the yaku area, outside the centre area, so each restore is
    // checked by a pixel of its own.
    EXPECT_EQ(platform::testing::pixel(90, 130), kTable);
    // The stack is free for the effects that save the table themselves.
    EXPECT_TRUE(view.flash_table_white());
}

}  // namespace
}  // namespace battle_test
