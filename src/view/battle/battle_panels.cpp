// Seat panels, the card row, chips and cards in play, prompts, buttons, flash, shake, cut-ins.
#include <string>

#include "data/spell_card_catalogue.h"
#include "view/battle/battle_assets.h"
#include "view/battle/battle_layout.h"
#include "view/battle/battle_view.h"

namespace view {

using battle::assets;
using battle::valid_card;
using battle::valid_seat;

namespace {

const std::uint32_t kWhite = platform::colour(255, 255, 255);
const std::uint32_t kRed = platform::colour(255, 0, 0);
const std::uint32_t kBlack = platform::colour(0, 0, 0);

constexpr int kTextSize = 12;
constexpr int kInfoTextSize = 10;

// Only a lasting card has an icon; a card that acts once leaves nothing by its seat.
bool has_icon(CardId card) {
    // The range check runs first, so the catalogue is asked only about valid ids. draw_card_icon
    // and show_card_icons both rely on this test before a card is used to pick an icon picture.
    return valid_card(card) && !mosaiq::SpellCardCatalogue::icon_image_path(card).empty();
}

// No range check here: the seat indexes the array directly, so callers must have passed valid_seat
// first.
ScreenPoint panel(int seat) { return kStatusPanel[static_cast<std::size_t>(seat)]; }

constexpr int kDealerW = 36;
constexpr int kDealerH = 20;
constexpr int kRowW = 65;
constexpr int kRowH = 12;
constexpr int kIconSize = 32;
// One pixel more than an icon, which leaves a one-pixel gap. Six places in two columns and three
// rows take 33 + 32 = 65 px across and 2 * 33 + 32 = 98 px down.
constexpr int kIconPitch = 33;
constexpr int kIconPlaces = 6;

// The message area's text.
constexpr int kTextX = 652;
constexpr int kTitleY = 500;
constexpr int kTextY = 520;

// On the scale where 255 is full brightness, the value draw_action_button puts back afterwards.
constexpr int kDisabledButton = 96;   // brightness of a button that cannot be pressed

// The reach chips lie in the table's centre row.
constexpr int kChipY = 285;
constexpr int kChipPitch = 26;

// Building a string_view straight from a null pointer is undefined behaviour, so an absent
// catalogue text becomes an empty view instead.
std::string_view text_or_absent(const char* text) {
    return text == nullptr ? std::string_view{} : std::string_view{text};
}

}  // namespace

bool BattleView::draw_status_panel(int seat) {
    // The platform drawing calls used here report success as 0; the methods of this class turn
    // that into true.
    if (!valid_seat(seat)) return false;
    const ScreenPoint p = panel(seat);
    return platform::draw_image(p.x, p.y, assets().current_status_panel(seat), true) == 0;
}

// Erases a part of a panel by copying the same part of the panel's own picture over it: (rx, ry)
// is both the offset on screen and the offset in the picture. The drawing methods below call it
// before they put new content down. It does not check the seat, so the caller has to.
bool BattleView::draw_panel_part(int seat, int rx, int ry, int w, int h) {
    const ScreenPoint p = panel(seat);
    return platform::draw_sub_image(p.x + rx, p.y + ry, rx, ry, w, h,
                                    assets().current_status_panel(seat), true) == 0;
}

// One line of a panel: the label starts at the left edge and the value ends at the right edge, so
// numbers of different lengths stay aligned. The strip runs from x 1 for 65 px, which is why the
// value is aligned to 1 + 65 = 66.
bool BattleView::draw_panel_row(int seat, int row_y, std::string_view label, int value,
                                std::uint32_t value_colour) {
    if (!valid_seat(seat)) return false;
    const ScreenPoint p = panel(seat);
    // Must come before the text: without it the digits of the previous value would show through
    // the new ones.
    if (!draw_panel_part(seat, 1, row_y, kRowW, kRowH)) return false;
    if (!draw_text_lines(p.x + 1, p.y + row_y, label, kWhite, kTextSize, 0)) return false;
    return draw_text_lines_right(p.x + 66, p.y + row_y, std::to_string(value), value_colour,
                                 kTextSize, 0);
}

bool BattleView::draw_points(int seat, int points) {
    if (!valid_seat(seat)) return false;
    return draw_panel_row(seat, panel_places(seat).points_y, "持ち点", points, points < 0 ? kRed : kWhite);
}

bool BattleView::draw_card_count(int seat, int count) {
    if (!valid_seat(seat)) return false;
    return draw_panel_row(seat, panel_places(seat).count_y, "スペカ", count, kWhite);
}

bool BattleView::draw_face_icon(int seat, CharacterId character, bool show) {
    if (!valid_seat(seat)) return false;
    // The character matters only when an icon is to be drawn; hiding accepts any id, since the
    // erase below needs just the seat.
    if (show && (character < 0 || character >= kCharacterImageCount)) return false;
    const ScreenPoint f = panel_places(seat).face;
    if (!draw_panel_part(seat, f.x, f.y, kFaceIconSize, kFaceIconSize)) return false;
    if (!show) return true;
    const ScreenPoint p = panel(seat);
    return platform::draw_image(p.x + f.x, p.y + f.y,
                                shared_images().face_icon[static_cast<std::size_t>(character)],
                                true) == 0;
}

bool BattleView::draw_dealer_mark(int seat, bool show) {
    if (!valid_seat(seat)) return false;
    const ScreenPoint d = panel_places(seat).dealer;
    if (!draw_panel_part(seat, d.x, d.y, kDealerW, kDealerH)) return false;
    if (!show) return true;
    const ScreenPoint p = panel(seat);
    return platform::draw_image(p.x + d.x, p.y + d.y, assets().dealer_mark, true) == 0;
}

// Places fill row by row, two to a row. On seat 0, whose grid starts at (65, 3), place 3 is column
// 1 of row 1 and lands at (98, 36) inside the panel.
bool BattleView::draw_card_icon(int seat, CardId card, int place, bool show) {
    if (!valid_seat(seat) || place < 0 || place >= kIconPlaces) return false;
    // Tested only when showing, so show_card_icons can pass kNoCard to empty a place. When
    // showing, it also keeps the card_icon index below in range.
    if (show && !has_icon(card)) return false;
    const ScreenPoint g = panel_places(seat).grid;
    const int rx = g.x + kIconPitch * (place % 2);
    const int ry = g.y + kIconPitch * (place / 2);
    if (!draw_panel_part(seat, rx, ry, kIconSize, kIconSize)) return false;
    if (!show) return true;
    const ScreenPoint p = panel(seat);
    const Handle icon = assets().card_icon[static_cast<std::size_t>(card)];
    int w = 0;
    int h = 0;
    if (platform::image_size(icon, w, h) != 0) return false;
    // A picture bigger than its place is fitted into it: the grid never spills onto the panel.
    if (w > kIconSize || h > kIconSize) {
        return platform::draw_stretched(p.x + rx, p.y + ry, p.x + rx + kIconSize,
                                        p.y + ry + kIconSize, icon, true) == 0;
    }
    return platform::draw_image(p.x + rx, p.y + ry, icon, true) == 0;
}

// Packs the icons of the cards in force into the grid in id order, without gaps, then empties the
// places left over. With three such cards, places 0 to 2 are drawn and 3 to 5 cleared, so an
// expired card's icon does not linger. Once six places are filled, further cards are not shown.
bool BattleView::show_card_icons(int seat,
                                 const std::array<std::uint8_t, kCardListSize>& in_force) {
    if (!valid_seat(seat)) return false;
    int place = 0;
    for (CardId card = 0; card < kCardListSize && place < kIconPlaces; ++card) {
        // Only the value 1 counts as in force. A card without an icon is skipped and takes no
        // place, so the next one moves up.
        if (in_force[static_cast<std::size_t>(card)] != 1 || !has_icon(card)) continue;
        if (!draw_card_icon(seat, card, place, true)) return false;
        ++place;
    }
    for (; place < kIconPlaces; ++place) {
        if (!draw_card_icon(seat, mosaiq::kNoCard, place, false)) return false;
    }
    return true;
}

// The outline starts two pixels outside the icon and is drawn black when unlit, not erased. It
// lies outside the square that draw_face_icon repaints, so redrawing the face leaves it standing.
bool BattleView::frame_face_icon(int seat, bool lit) {
    if (!valid_seat(seat)) return false;
    const ScreenPoint p = panel(seat);
    const PanelPlaces& pl = panel_places(seat);
    return platform::draw_box(p.x + pl.frame_from.x, p.y + pl.frame_from.y, p.x + pl.frame_to.x,
                              p.y + pl.frame_to.y, lit ? kRed : kBlack, false) == 0;
}

bool BattleView::draw_reach_chips(int count) {
    // No chips left: the felt goes back over the row.
    if (count <= 0) return clear_reach_chips();
    // The chips are placed by their centres. Three chips lie at x 299, 325 and 351; two lie at 312
    // and 338, either side of the centre line.
    const int start = centred_row_start(count, kChipPitch);
    for (int i = 0; i < count; ++i) {
        if (platform::draw_rotated(start + kChipPitch * i, kChipY, 1.0, 0.0, assets().reach_chip,
                                   true) != 0) {
            return false;
        }
    }
    return true;
}

// The first entry decides whether the row is empty: if it is not a valid card, only the felt is
// restored. Otherwise invalid entries further on are dropped and the rest close up, so positions
// and the centring follow the number of valid cards.
bool BattleView::draw_cards_in_play(const std::array<CardId, kCardListSize>& cards) {
    if (!valid_card(cards[0])) return restore_felt_under_cards();
    std::vector<CardId> in_play;
    for (const CardId c : cards) {
        if (valid_card(c)) in_play.push_back(c);
    }
    if (in_play.empty()) return true;
    // Put back the felt under the cards first: fewer cards must not leave old ones showing.
    if (!restore_felt_under_cards()) return false;
    const int n = static_cast<int>(in_play.size());
    // Drawing from left to right lets each card cover the one before it except for its left 30 px,
    // the layout played_card_rect assumes. Three cards have their centres at x 295, 325 and 355.
    for (int j = 0; j < n; ++j) {
        const Handle picture = shared_images().spell_card[static_cast<std::size_t>(in_play[static_cast<std::size_t>(j)])];
        const ScreenPoint c = played_card_centre(j, n);
        if (platform::draw_rotated(c.x, c.y, 1.0, 0.0, picture, false) != 0) return false;
    }
    return true;
}

bool BattleView::restore_felt_under_cards() {
    // The source is 5 px less than the target both ways, because the table picture starts at (5,
    // 5) on screen. The strip is as tall as a card, y 175 to 255; nine cards span x 175 to 475 and
    // fit within its 172 to 476.
    return platform::draw_sub_image(172, 175, 167, 170, 304, 80,
                                    assets().current_table_background(), false) == 0;
}

// The backdrop goes down first, from the raised height, so a card that was raised before leaves no
// trace above the row. A `selected` outside the row simply raises nothing.
bool BattleView::draw_card_row(const std::array<int, kCardListSize>& counts, int selected) {
    if (platform::draw_image(kCardRow.x, kCardRaisedY, assets().card_row_backdrop, false) != 0) {
        return false;
    }
    std::vector<CardId> row;
    for (CardId c = 0; c < kCardListSize; ++c) {
        // A card held several times becomes that many neighbouring entries, in id order. Counts
        // {2, 0, 1} give the entries 0, 0, 2, so `selected` is an index into this expanded row and
        // not a card id.
        for (int k = 0; k < counts[static_cast<std::size_t>(c)]; ++k) row.push_back(c);
    }
    const int total = static_cast<int>(row.size());
    if (total <= 0) return true;
    const auto picture = [&](int k) {
        return shared_images().spell_card[static_cast<std::size_t>(row[static_cast<std::size_t>(k)])];
    };
    for (int k = 0; k < total; ++k) {
        const int y = k == selected ? kCardRaisedY : kCardRow.y;
        // Ten cards share 374 px at 37 px each, so a 60 px card is partly covered by its right
        // neighbour. Five get 74 px each and stand apart.
        if (platform::draw_image(card_share_rect(k, total).x, y, picture(k), false) != 0) return false;
    }
    // The raised card lies on top of its right neighbour.
    if (selected >= 0 && selected < total) {
        // The loop has already drawn this card raised, but the neighbour drawn after it covered
        // part of it wherever the cards overlap.
        if (platform::draw_image(card_share_rect(selected, total).x, kCardRaisedY, picture(selected),
                                 false) != 0) {
            return false;
        }
    }
    return true;
}

// Clearing the message area comes first, so an invalid card counts as success and just leaves the
// area blank.
bool BattleView::show_card_info(CardId card) {
    if (!draw_message_backdrop()) return false;
    if (!valid_card(card)) return true;
    const mosaiq::SpellCardCatalogue catalogue;
    return draw_text_lines(kTextX, kTitleY, text_or_absent(catalogue.card_name_by_id(card)), kWhite,
                           kInfoTextSize, 0) &&
           draw_text_lines(kTextX, kTextY, text_or_absent(catalogue.card_text_by_id(card)), kWhite,
                           kInfoTextSize, 0);
}

bool BattleView::show_instruction(std::string_view text) {
    return draw_message_backdrop() && show_message(text);
}

bool BattleView::clear_instruction() { return draw_message_backdrop(); }

// Draws over whatever is there; show_instruction is the variant that clears first. A view with
// null data, such as a default-constructed one, is refused, while an empty string with real
// storage is accepted.
bool BattleView::show_message(std::string_view text) {
    if (text.data() == nullptr) return false;
    return draw_prompt(text);
}

bool BattleView::draw_prompt(std::string_view text) {
    return draw_text_lines(kTextX, kTextY, text, kWhite, kTextSize, 0);
}

bool BattleView::prompt_target_seat() {
    return draw_prompt("誰に使うかを\n顔アイコンで\n選択してください");
}

bool BattleView::prompt_hand_tile() { return draw_prompt("牌を選択してください"); }

bool BattleView::prompt_river_tile() { return draw_prompt("河牌を\n選択してください"); }

bool BattleView::prompt_gather_declaration() {
    return draw_prompt("『光輪結界 ～集～』を\n宣言しますか？");
}

bool BattleView::prompt_danger() { return draw_prompt("捨てるな危険！"); }

bool BattleView::prompt_action() { return draw_prompt("アクションボタンを\n選択してください"); }

bool BattleView::draw_action_button(int button, bool focused) {
    if (button < 0 || button >= kActionButtonCount) return false;
    // Images are held in load order (next, reach, pon, win); buttons run next, win, pon, reach.
    constexpr std::array<int, kActionButtonCount> kImageOf{0, 6, 4, 2};
    // Pictures come in pairs, plain then focused: button 1 (win) has 6 as its plain picture and 7
    // as its focused one.
    const int image = kImageOf[static_cast<std::size_t>(button)] + (focused ? 1 : 0);
    const bool dimmed = !action_button_enabled(button);
    if (dimmed) platform::set_brightness(kDisabledButton, kDisabledButton, kDisabledButton);
    const ScreenRect at = button_rect(button);
    // The result is kept rather than returned at once, because the brightness applies to later
    // drawing too and must go back to full even if this draw fails.
    const bool ok = platform::draw_image(at.x, at.y,
                                         assets().button[static_cast<std::size_t>(image)], true) == 0;
    if (dimmed) platform::set_brightness(255, 255, 255);
    return ok;
}

// The enabled flag is kept in assets(), the lit flag in this view. The button is redrawn at its
// new brightness and ends in its current lit state; the frame is not touched.
bool BattleView::set_button_enabled(int button, bool enabled) {
    if (button < 0 || button >= kActionButtonCount) return false;
    assets().button_enabled[static_cast<std::size_t>(button)] = enabled;
    return draw_action_button(button, false) &&
           draw_action_button(button, lit_[static_cast<std::size_t>(button)]);
}

bool BattleView::highlight_button(int button, bool lit) {
    if (button < 0 || button >= kActionButtonCount) return false;
    // Stored before drawing, so a later set_button_enabled redraws the button in the same state.
    lit_[static_cast<std::size_t>(button)] = lit;
    return draw_action_button(button, lit) && frame_action_button(button, lit);
}

bool BattleView::action_button_enabled(int button) const {
    if (button < 0 || button >= kActionButtonCount) return false;
    return assets().button_enabled[static_cast<std::size_t>(button)];
}

bool BattleView::frame_action_button(int button, bool lit) {
    if (button < 0 || button >= kActionButtonCount) return false;
    // Around the 60 x 20 picture: two pixels out at the top-left, one at the bottom-right.
    const ScreenRect at = button_rect(button);
    // Button 0 at (580, 495) gets a frame from (578, 493) to (641, 516). The next button's frame
    // starts at y 518, so neighbouring frames do not touch and one can be blackened without
    // cutting into the other.
    return platform::draw_box(at.x - 2, at.y - 2, at.x + 61, at.y + 21, lit ? kRed : kBlack,
                              false) == 0;
}

// Blocks for 100 ms while the colour is on screen, then puts the saved picture back. If the save
// fails, nothing is painted, as there would be no way to undo it. The fill results are not tested,
// so the saved region is released in any case. An unknown colour paints nothing but still waits.
bool BattleView::flash_table(int colour) {
    const int id = save_region(5, 5, 640, 480);
    if (id < 0) return false;
    if (colour == kFlashWhite) {
        platform::draw_box(5, 5, 640, 480, kWhite, true);
    } else if (colour == kFlashRed) {
        platform::draw_box(5, 5, 640, 480, kRed, true);
    }
    platform::present();
    platform::wait_ms(100);
    return draw_saved_and_release(id, 5, 5);
}

bool BattleView::flash_table_white() { return flash_table(kFlashWhite); }

bool BattleView::shake_table(int duration_ms) {
    return shake_region(duration_ms, 5, 5, 640, 480, true);
}

bool BattleView::show_action_cutin(CharacterId character, int action) {
    // Both checked before anything is drawn: a refused cut-in leaves the screen untouched.
    if (character < mosaiq::kAoi || character > mosaiq::kProtagonist) return false;
    // kActionNone is a valid number without a cut-in, so it is refused along with the ids out of
    // range.
    if (action < 0 || action >= kCutinActionCount || action == kActionNone) return false;
    if (platform::draw_image(263, 100, shared_images().face_picture[static_cast<std::size_t>(character)],
                             false) != 0) {
        return false;
    }
    return platform::draw_image(205, 300, assets().action_banner[static_cast<std::size_t>(action)],
                                true) == 0;
}

// Call this before show_action_cutin and restore_cutin_area after it. The area starts at the
// banner's left edge (205) and the face picture's top (100), and shake_cutin_area moves the same
// rectangle.
bool BattleView::save_cutin_area() { return save_area(assets().cutin_id, 205, 100, 240, 300); }

bool BattleView::restore_cutin_area() { return restore_area(assets().cutin_id, 205, 100); }

bool BattleView::shake_cutin_area(int duration_ms) {
    return shake_region(duration_ms, 205, 100, 240, 300, false);
}

// Draws two pictures: a large cut-in chosen by the owner, and over it the played card at double
// size. For an ordinary owner the cut-in is that of their first card (variant 0), whichever card
// was played.
bool BattleView::show_card_cutin(int owner, CardId card) {
    // Beyond the catalogue's "no card", any id without a picture is refused too.
    if (!valid_card(card)) return false;
    const mosaiq::SpellCardCatalogue catalogue;
    constexpr int kTrioOwner = mosaiq::kOrchid;
    CardId picture = mosaiq::kNoCard;
    if (owner == kTrioOwner) {
        // Relies on the ids from kMelancholia to kTrioFinale being consecutive; a new card of the
        // trio has to fall within that range to show its own cut-in.
        const bool own = card >= mosaiq::card::kMelancholia && card <= mosaiq::card::kTrioFinale;
        // Any other card of the trio's seat shows one of the three members at random.
        picture = own ? card : catalogue.card_of(kTrioOwner, platform::random(2));
    } else {
        picture = catalogue.card_of(owner, 0);
    }
    // The catalogue may yield no card for this owner; stopping here keeps the cutin index in range
    // and leaves the screen untouched.
    if (!valid_card(picture)) return false;
    if (platform::draw_image(5, 70, assets().cutin[static_cast<std::size_t>(picture)], false) != 0) {
        return false;
    }
    return draw_scaled(265, 280, 2.0, shared_images().spell_card[static_cast<std::size_t>(card)],
                       false);
}

// Returns true whether or not the cut-in could be drawn, so callers cannot tell a refused one from
// a shown one.
bool BattleView::show_card_cutin_of(int owner, int variant) {
    const mosaiq::SpellCardCatalogue catalogue;
    show_card_cutin(owner, catalogue.card_of(owner, variant));
    return true;
}

// Saves from (5, 70), where show_card_cutin puts its large picture, so call it before that. Its
// handle is separate from cutin_id, so saving one area does not overwrite the other.
bool BattleView::save_stage_area() { return save_area(assets().stage_area_id, 5, 70, 640, 400); }

bool BattleView::restore_stage_area() { return restore_area(assets().stage_area_id, 5, 70); }

bool BattleView::draw_poppet(int seat, int position) {
    if (!valid_seat(seat) || position < 0 || position > 8) return false;
    const SeatRows& rows = seat_rows(seat);
    // The mark has its own starting point but moves with the hand's step, so it stays beside the
    // same tile. On seat 1, position 2 gives (611, 291 - 2 * 30) = (611, 231).
    const TileLine marks{rows.poppet, rows.hand.step};
    const ScreenPoint p = marks.at(position);
    return platform::draw_image(p.x, p.y, assets().poppet[static_cast<std::size_t>(seat)], true) ==
           0;
}

}  // namespace view
