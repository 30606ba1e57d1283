// What the screen offers the person: the action buttons, the card row, and the choices the
// match's flow opens for the human (the pre-deal question, the turn, the call on a discard).
#include <algorithm>

#include "match/human_input.h"

namespace match {
namespace {

constexpr const char* kGatherQuestion = "『光輪結界 ～集～』を\n宣言しますか？";
constexpr const char* kChooseAction = "アクションボタンを\n選択してください";

}  // namespace

// Puts the focus and the cursors back to their starting values, with "yes" preselected for the
// retry prompt. The enabled flags of the buttons are not touched; start_hand clears those.
void HumanInput::reset() {
    input_area_ = kAreaNone;
    button_cursor_ = kNoButton;
    card_cursor_ = 0;
    retry_yes_ = 1;
}

bool HumanInput::button_enabled(int button) const {
    return button >= 0 && button < 4 && buttons_enabled_[static_cast<std::size_t>(button)];
}

// Keeps the stored flag and the drawn button in step, so buttons should be switched through here
// and not on the screen directly.
bool HumanInput::enable_button(int button, bool enabled) {
    if (button < 0 || button >= 4) return false;
    buttons_enabled_[static_cast<std::size_t>(button)] = enabled;
    return screen_.set_button_enabled(button, enabled);
}

// Redraws all four, so at most one is lit; kNoButton matches none of them and darkens the row.
bool HumanInput::highlight_button(int button) {
    for (int b = 0; b < 4; ++b) {
        if (!screen_.highlight_button(b, b == button)) return false;
    }
    return true;
}

// Hands the screen the number of copies of each card id; a `selected` of -1 leaves every entry
// unlit.
bool HumanInput::show_card_row(int selected) {
    const players::SeatRecord& r = match_.record(0);
    std::array<int, view::kCardListSize> counts{};
    for (int c = 0; c < view::kCardListSize; ++c) {
        counts[static_cast<std::size_t>(c)] = r.deck[static_cast<std::size_t>(c)];
    }
    return screen_.draw_card_row(counts, selected);
}

bool HumanInput::start_hand() {
    if (!show_card_row(-1)) return false;
    for (int b = 0; b < 4; ++b) {
        if (!enable_button(b, false)) return false;
    }
    return highlight_button(kNoButton);
}

bool HumanInput::offer_pre_deal_card() {
    input_area_ = kAreaButtons;
    button_cursor_ = 0;
    if (!highlight_button(0) || !enable_button(0, true) ||
        !screen_.show_instruction(kGatherQuestion))
        return false;
    // The card cursor starts on the last entry: with 5 cards in the deck it is 4.
    card_cursor_ = match_.roles(0)->status.deck_size() - 1;
    return screen_.present();
}

// Sets buttons, cursor and focus for a new turn. `reach` means the hand is fixed, so the hand
// cursor and the reach button are then left out.
bool HumanInput::open_turn(bool reach) {
    SeatRoles* me = match_.roles(0);
    const int last = match_.record(0).hand_count - 1;
    if (!reach) {
        // A card's target choice leaves the cursor on the tile it picked.
        const int target = hand_.aim.tile != 0 ? std::min(hand_.aim.tile, last) : last;
        // The remembered tile serves one turn opening only; later ones start on the last tile.
        hand_.aim.tile = 0;
        if (!me->cursor.move_cursor_to(target)) return false;
    }
    if (!match_.refresh_seat(0, players::kAreaHand)) return false;
    const bool tsumo = hand_.can_tsumo != 0;
    if (!enable_button(1, tsumo)) return false;
    if (!reach) {
        if (!enable_button(3, hand_.can_reach != 0)) return false;
        input_area_ = kAreaHandTiles;
    } else if (tsumo) {
        input_area_ = kAreaButtons;
    }
    button_cursor_ = 0;
    if (!reach) {
        if (!enable_button(0, false)) return false;
    } else if (tsumo) {
        // In reach with a winning draw the player chooses between button 1, the win, and button 0,
        // which discards the drawn tile. Without the win turn() discards by itself, so no focus is
        // set.
        button_cursor_ = 1;
        if (!enable_button(0, true) || !me->cursor.move_cursor_to(last) ||
            !match_.refresh_seat(0, players::kAreaHand) || !highlight_button(1))
            return false;
    }
    if (!enable_button(2, false)) return false;
    card_cursor_ = me->status.deck_size() - 1;
    // Comes last because it overrides the focus chosen above and puts the player back on the reach
    // button.
    if (match_.entry() == Entry::kReachWithdrawn) {
        input_area_ = kAreaButtons;
        button_cursor_ = 3;
        if (!me->cursor.clear_cursors() || !match_.refresh_seat(0, players::kAreaHand) ||
            !highlight_button(3))
            return false;
    }
    return screen_.present();
}

int HumanInput::open_call_choice() {
    const bool ron = hand_.can_ron != 0;
    const bool pon = hand_.can_pon != 0;
    if (!enable_button(1, ron) || !enable_button(2, pon) || !enable_button(3, false))
        return kFailed;
    // With neither call possible the question is skipped and the chain goes on after seat 0.
    if (!ron && !pon) {
        match_.enter(match_.chain_after(0), Entry::kPlain);
        return kCarryOn;
    }
    input_area_ = kAreaButtons;
    // The win is preselected when there is one; with only a pon on offer the cursor starts on the
    // pass.
    button_cursor_ = ron ? 1 : 0;
    const int d = hand_.discarder;
    if (!match_.roles(d)->claims.set_river_cursor(hand_.discard_index, 1) ||
        !match_.refresh_seat(d, players::kAreaRiver) || !enable_button(0, true) ||
        !highlight_button(button_cursor_) || !screen_.present() || !blink_shown(kChooseAction))
        return kFailed;
    // The choice state is entered only after the discard is marked and the prompt has finished
    // blinking.
    match_.enter(kHumanCallChoice, Entry::kPlain);
    return kCarryOn;
}

bool HumanInput::put_away_cards() {
    if (!show_card_row(-1) || !screen_.show_card_info(mosaiq::kEmptyCardSlot)) return false;
    input_area_ = kAreaHandTiles;
    return true;
}

}  // namespace match
