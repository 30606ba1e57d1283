// The human's input during a match: the pre-deal question, the turn, the call on a discard
// and the retry prompt. The keyboard works on one focus area at a time; the mouse lights
// whatever it is over.
#include <algorithm>

#include "match/hit_areas.h"
#include "match/human_input.h"

namespace match {
namespace {

using mosaiq::card::kKourinShuu;
using mosaiq::card::kSiltDrift;
using mosaiq::card::kStringDance;

// show_card_info with a card of 24 or more empties the description.
constexpr CardId kNoCardInfo = mosaiq::kCardCount;

// An announced reach is not yet "in reach": the hand must stay open then, because the player still
// has to pick the reach discard.
bool in_reach(int reach_state) {
    return reach_state == players::kReach || reach_state == players::kDoubleReach;
}

int wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }

bool left_click(const FrameInput& in) { return in.mouse.click == input::kClickLeft; }
bool right_click(const FrameInput& in) { return in.mouse.click == input::kClickRight; }

}  // namespace

// ---- shared helpers ----

int HumanInput::card_total() const {
    const SeatRoles* me = match_.roles(0);
    return me != nullptr ? me->status.deck_size() : 0;
}

// Turns a position in the card row into a card id by counting off copies. With 2, 0 and 1 copies
// of cards 0, 1 and 2, entry 2 drops to 0 after card 0, finds no copy of card 1 and lands on card
// 2. An entry before or past the row gives the empty slot.
CardId HumanInput::card_of_entry(int entry) const {
    if (entry < 0) return mosaiq::kEmptyCardSlot;
    const players::SeatRecord& r = match_.record(0);
    for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
        const int copies = r.deck[static_cast<std::size_t>(c)];
        if (entry < copies) return c;
        entry -= std::max(copies, 0);
    }
    return mosaiq::kEmptyCardSlot;
}

// Darkens one area without presenting, so several changes can go out in one picture. An area with
// nothing to darken counts as success.
bool HumanInput::unlight_area(int area) {
    switch (area) {
        case kAreaHandTiles:
            return match_.roles(0)->cursor.clear_cursors() &&
                   match_.refresh_seat(0, players::kAreaHand);
        case kAreaButtons:
            return highlight_button(kNoButton);
        case kAreaCards:
            return show_card_row(-1) && screen_.show_card_info(kNoCardInfo);
        default:
            return true;
    }
}

// Positions outside the hand are pulled to the nearest end: in a hand of 8, position 9 lights tile
// 7. An empty hand fails, which also keeps the clamp's range valid.
bool HumanInput::light_hand_tile(int position) {
    const int n = match_.record(0).hand_count;
    if (n <= 0) return false;
    return match_.roles(0)->cursor.move_cursor_to(std::clamp(position, 0, n - 1)) &&
           match_.refresh_seat(0, players::kAreaHand);
}

// Wraps around the four buttons, so Up from 0 goes to 3. Disabled buttons can be lit as well;
// whether one does anything is decided when it is pressed.
bool HumanInput::light_button(int button) {
    button_cursor_ = wrap(button, 4);
    return highlight_button(button_cursor_);
}

// With an empty deck the cursor becomes 0 and the lookup gives the empty slot, so no card id is
// invented.
bool HumanInput::light_card_entry(int entry) {
    card_cursor_ = wrap(entry, card_total());
    return show_card_row(card_cursor_) && screen_.show_card_info(card_of_entry(card_cursor_));
}

// The mouse over an entry of an area: the other areas go dark, the entry lights.
// Nothing is redrawn while the mouse rests on what is already lit.
bool HumanInput::hover_area(int area, int index) {
    if (area == input_area_) {
        if (area == kAreaButtons && index == button_cursor_) return true;
        if (area == kAreaCards && index == card_cursor_) return true;
        // The focus can be on the hand with the tile itself dark, so the tile's own flag is tested
        // as well. The clamp keeps the array read within 0 to 8.
        if (area == kAreaHandTiles && index == match_.roles(0)->cursor.cursor_position() &&
            match_.record(0).hand[static_cast<std::size_t>(std::clamp(index, 0, 8))].cursor == 1)
            return true;
    }
    bool ok = true;
    for (int other : {kAreaHandTiles, kAreaButtons, kAreaCards}) {
        // The two other areas are darkened whatever the old focus was. After a failure the
        // remaining calls are skipped and the result is passed on.
        if (other != area) ok = ok && unlight_area(other);
    }
    input_area_ = area;
    return ok && light_entry(area, index) && screen_.present();
}

bool HumanInput::light_entry(int area, int index) {
    switch (area) {
        case kAreaHandTiles: return light_hand_tile(index);
        case kAreaButtons: return light_button(index);
        case kAreaCards: return light_card_entry(index);
        default: return true;
    }
}

// The keyboard moves the focus: the area left goes dark, the area entered lights
// its remembered entry.
bool HumanInput::focus_area(int area) {
    // The old area has to be darkened before input_area_ changes, as that field is what says which
    // one it is.
    bool ok = unlight_area(input_area_);
    input_area_ = area;
    int index = 0;
    if (area == kAreaHandTiles) index = match_.roles(0)->cursor.cursor_position();
    // The button cursor may hold kNoButton after reset, in which case the focus starts on button
    // 0.
    if (area == kAreaButtons) index = button_cursor_ >= 0 && button_cursor_ < 4 ? button_cursor_ : 0;
    if (area == kAreaCards) index = card_cursor_;
    return ok && light_entry(area, index) && screen_.present();
}

// Steps with wrapping: in a hand of 8, a step right from 7 goes to 0. The old position is clamped
// first, since the hand may have become shorter since the cursor was set.
bool HumanInput::step_hand_cursor(int step) {
    const int n = match_.record(0).hand_count;
    const int at = std::clamp(match_.roles(0)->cursor.cursor_position(), 0, std::max(n - 1, 0));
    return light_hand_tile(wrap(at + step, n)) && screen_.present();
}

// ---- the pre-deal question (state 5) ----

int HumanInput::decline_pre_deal() {
    // Takes the offer off the screen, button and card row included, before the deal starts. The
    // entry kOfferDeclined tells the deal state that the question has been answered.
    const bool ok = highlight_button(kNoButton) && enable_button(0, false) && show_card_row(-1) &&
                    screen_.show_card_info(kNoCardInfo) && screen_.present();
    if (!ok) return kFailed;
    match_.enter(kDeal, Entry::kOfferDeclined);
    return kCarryOn;
}

int HumanInput::choose_pre_deal_card(int entry) {
    // No other card can be declared before the deal. A wrong choice only plays the refusal sound
    // and leaves the question open, as does an entry that holds no card.
    if (card_of_entry(entry) != kKourinShuu) {
        table_.play_effect(audio::kEffectSpellRefused);
        return kCarryOn;
    }
    hand_.card_in_use = kKourinShuu;
    card_cursor_ = 0;
    match_.enter(kCardDeclaration, Entry::kPlain);
    return kCarryOn;
}

// One frame of the question: the mouse is handled first, then cancel, then the keyboard. Whatever
// does not decide it returns kCarryOn, and the state stays as it is.
int HumanInput::pre_deal_card(const FrameInput& input) {
    const auto& m = input.mouse;
    const int total = card_total();
    const bool hover = input::pointer_acts(m);
    if (const int b = button_at(m.x, m.y); b != kNoHit) {
        if (hover && !hover_area(kAreaButtons, b)) return kFailed;
        // The other buttons light under the mouse but do nothing here; button 0 is the one that
        // declines.
        if (left_click(input) && b == 0) return decline_pre_deal();
    } else if (const int e = pre_deal_card_at(m.x, m.y, total); e != kNoHit) {
        if (hover && !hover_area(kAreaCards, e)) return kFailed;
        if (left_click(input)) {
            if (!screen_.clear_instruction()) return kFailed;
            return choose_pre_deal_card(e);
        }
    }
    if (right_click(input) || input.command == CommandCode::kCancel) return decline_pre_deal();

    switch (input.command) {
        case CommandCode::kConfirm:
            if (input_area_ == kAreaButtons && button_cursor_ == 0) return decline_pre_deal();
            if (input_area_ == kAreaCards) return choose_pre_deal_card(card_cursor_);
            return kCarryOn;
        case CommandCode::kTab:
        case CommandCode::kShiftTab:
            // Two areas take part, so both tab keys do the same: from the cards to the buttons,
            // and from anywhere else to the cards.
            return focus_area(input_area_ == kAreaCards ? kAreaButtons : kAreaCards) ? kCarryOn
                                                                                     : kFailed;
        case CommandCode::kUp:
        case CommandCode::kDown:
            if (input_area_ != kAreaButtons) return kCarryOn;
            return light_button(button_cursor_ + (input.command == CommandCode::kUp ? -1 : 1)) &&
                           screen_.present()
                       ? kCarryOn
                       : kFailed;
        case CommandCode::kLeft:
        case CommandCode::kRight:
            if (input_area_ != kAreaCards) return kCarryOn;
            return light_card_entry(card_cursor_ +
                                    (input.command == CommandCode::kLeft ? -1 : 1)) &&
                           screen_.present()
                       ? kCarryOn
                       : kFailed;
        default:
            return kCarryOn;
    }
}

// ---- the human's turn (state 13) ----

int HumanInput::human_discard(int position, bool reach_step) {
    SeatRoles* me = match_.roles(0);
    const players::SeatRecord& r = match_.record(0);   // read before the discard only
    if (me == nullptr || position < 0 || position >= r.hand_count) return kFailed;
    // The river index and the tile are noted before discard_for changes the hand and the river;
    // the states that follow read them from hand_.
    hand_.discard_index = me->actions.next_discard_index();
    hand_.discarder = 0;
    hand_.discard_tile = me->hand.hand_tile(position);
    if (!me->cursor.clear_cursors() || !match_.discard_for(0, position)) return kFailed;
    if (reach_step) {
        // A reach stands only when the tiles left wait on a winning tile.
        if (me->actions.first_tenpai_discard() == kNoIndex) {
            // The tile has already left the hand, so a reach that does not hold is taken back
            // while the discard stands.
            if (!me->status.set_reach_state(players::kNoReach)) return kFailed;
        } else if (!match_.declare_reach_for(0)) {
            return kFailed;
        }
    }
    // The river is shown and held for a moment before the next state checks the other seats'
    // calls.
    if (!match_.refresh_seat(0, players::kAreaRiver) || !screen_.present()) return kFailed;
    screen_.pause(kTileStepMs);
    // Card 4's pon leaves one tile too many: the turn goes on without a draw.
    match_.enter(match_.in_force(0, kSiltDrift) ? kHumanDraw : kComCallCheck, Entry::kPlain);
    return kCarryOn;
}

// In reach the drawn tile goes; under card 12 the tile the draw picked at random.
int HumanInput::auto_discard(bool reach, bool forced) {
    // Plays the turn without asking. In reach the position is n - 1, the tile just drawn, and this
    // takes precedence when the card is in force as well.
    SeatRoles* me = match_.roles(0);
    const int n = match_.record(0).hand_count;
    if (n <= 0) return kFailed;
    const int position = reach ? n - 1 : std::clamp(me->cursor.cursor_position(), 0, n - 1);
    screen_.pause(kTileStepMs);
    if (forced) {
        if (!screen_.draw_poppet(0, position) || !screen_.present()) return kFailed;
        screen_.pause(kForcedMarkMs);
        // The card is taken out of force before the discard, so it governs this one turn and the
        // next begins without it.
        if (!match_.take_out_of_force(0, kStringDance) || !match_.refresh_card_icons(0))
            return kFailed;
    }
    return human_discard(position, false);
}

int HumanInput::press_turn_button(int button) {
    SeatRoles* me = match_.roles(0);
    // Carries out a button of the human's turn. The possible actions are tested here again because
    // keyboard and mouse can reach a disabled button; such a press ends in kCarryOn.
    const int reach = me->status.reach_state();
    // In reach, button 0 lets a winning draw go: the last tile, the one just drawn, is discarded.
    if (button == 0 && in_reach(reach))
        return human_discard(match_.record(0).hand_count - 1, false);
    if (button == 1 && hand_.can_tsumo != 0) {
        if (!highlight_button(kNoButton) || !screen_.present()) return kFailed;
        // Each seat gets its result before the win state is entered: seat 0 as the winner, and the
        // three others as paying for it.
        for (int s = 0; s < 4; ++s) {
            if (!match_.roles(s)->status.set_hand_result(s == 0 ? players::kWonBySelfDraw
                                                                : players::kPaidForSelfDraw))
                return kFailed;
        }
        match_.enter(kSelfDrawnWin, Entry::kPlain);
        return kCarryOn;
    }
    if (button == 3 && hand_.can_reach != 0) {
        if (!highlight_button(kNoButton) || !screen_.present() ||
            !me->status.set_reach_state(players::kReachAnnounced))
            return kFailed;
        // The reach is only announced at this point; human_discard decides whether it stands once
        // the tile has been chosen.
        match_.enter(kReach, Entry::kPlain);
        return kCarryOn;
    }
    return kCarryOn;
}

int HumanInput::choose_turn_card(int entry) {
    const CardId card = card_of_entry(entry);
    // An entry outside the row arrives here as the empty slot and goes through the same test as a
    // real card.
    if (!match_.card_usable(0, card)) {
        table_.play_effect(audio::kEffectSpellRefused);
        return kCarryOn;
    }
    hand_.card_in_use = card;
    // The target state is entered before the prompt, because prompt_card_target may itself move on
    // to the declaration for a card without a target. In the opposite order that step would be
    // overwritten.
    match_.enter(kHumanCardTarget, Entry::kPlain);
    return prompt_card_target() ? kCarryOn : kFailed;
}

// Back to the turn without a draw, with the reach button lit (the draw state
// does that after a reach).
int HumanInput::withdraw_reach() {
    // Undoes the announcement made by press_turn_button. No tile has left the hand yet, so
    // clearing the cursor and the reach state is enough.
    SeatRoles* me = match_.roles(0);
    if (!me->cursor.clear_cursors() || !match_.refresh_seat(0, players::kAreaHand) ||
        !screen_.present() || !me->status.set_reach_state(players::kNoReach))
        return kFailed;
    match_.enter(kHumanDraw, Entry::kReachWithdrawn);
    return kCarryOn;
}

// One frame of the human's turn. Discards that need no decision are made at once; otherwise the
// mouse goes first, and the keyboard works on the focused area. What is open in this turn is
// worked out once and holds for both.
int HumanInput::turn(const FrameInput& input) {
    SeatRoles* me = match_.roles(0);
    if (me == nullptr) return kFailed;
    const int reach = me->status.reach_state();
    const bool forced = match_.in_force(0, kStringDance);
    // In reach the turn plays itself unless there is a win to decide on. With the card in force it
    // plays itself in any case, even when the draw would win.
    if ((in_reach(reach) || forced) && (hand_.can_tsumo == 0 || forced))
        return auto_discard(in_reach(reach), forced);

    // Right after the own pon only a discard is possible; in reach the hand is
    // fixed; card 4 in force means the second discard of its pon.
    const bool buttons_open = match_.entry() != Entry::kAfterPon &&
                              reach != players::kReachAnnounced && !match_.in_force(0, kSiltDrift);
    // Still true while a reach is announced, since its discard has to be chosen from the hand.
    const bool hand_open = !in_reach(reach);
    const int total = card_total();
    // Cards need both the buttons and the hand open, so none can be used after a pon, during a
    // reach or with an empty deck.
    const bool row_open = buttons_open && hand_open && total > 0;
    const int hand_count = match_.record(0).hand_count;
    const auto& m = input.mouse;
    const bool hover = input::pointer_acts(m);

    // The areas are tried in the order hand, buttons, card row, and the first open one under the
    // pointer takes the frame. The played cards are looked at only when none of them does.
    if (const int k = hand_tile_at(m.x, m.y, hand_count); hand_open && k != kNoHit) {
        if (hover && !hover_area(kAreaHandTiles, k)) return kFailed;
        if (left_click(input)) return human_discard(k, reach == players::kReachAnnounced);
    } else if (const int b = button_at(m.x, m.y); buttons_open && b != kNoHit) {
        if (hover && !hover_area(kAreaButtons, b)) return kFailed;
        if (left_click(input)) return press_turn_button(b);
    } else if (const int e = turn_card_at(m.x, m.y, total); row_open && e != kNoHit) {
        if (hover && !hover_area(kAreaCards, e)) return kFailed;
        if (left_click(input)) return choose_turn_card(e);
    } else if (!hover_played_cards(input)) {
        return kFailed;
    }
    // A right click means something here only while a reach is announced; otherwise it is ignored.
    if (right_click(input) && reach == players::kReachAnnounced) return withdraw_reach();

    switch (input.command) {
        case CommandCode::kConfirm:
            if (input_area_ == kAreaHandTiles && hand_open)
                return human_discard(std::clamp(me->cursor.cursor_position(), 0, hand_count - 1),
                                     reach == players::kReachAnnounced);
            if (input_area_ == kAreaButtons) return press_turn_button(button_cursor_);
            if (input_area_ == kAreaCards) return choose_turn_card(card_cursor_);
            return kCarryOn;
        case CommandCode::kCancel:
            return reach == players::kReachAnnounced ? withdraw_reach() : kCarryOn;
        case CommandCode::kTab:
            // Tab goes from hand to buttons to cards and back to the hand. A closed area is not
            // entered: with the row closed, Tab on the buttons leaves the focus where it is.
            if (input_area_ == kAreaHandTiles && buttons_open)
                return focus_area(kAreaButtons) ? kCarryOn : kFailed;
            if (input_area_ == kAreaButtons && row_open)
                return focus_area(kAreaCards) ? kCarryOn : kFailed;
            if (input_area_ == kAreaCards) return focus_area(kAreaHandTiles) ? kCarryOn : kFailed;
            return kCarryOn;
        case CommandCode::kShiftTab:
            // The same ring backwards: hand to cards, cards to buttons, buttons to hand.
            if (input_area_ == kAreaHandTiles && row_open)
                return focus_area(kAreaCards) ? kCarryOn : kFailed;
            // In reach the hand stays out of reach of the keyboard as of the mouse.
            if (input_area_ == kAreaButtons && hand_open)
                return focus_area(kAreaHandTiles) ? kCarryOn : kFailed;
            if (input_area_ == kAreaCards) return focus_area(kAreaButtons) ? kCarryOn : kFailed;
            return kCarryOn;
        case CommandCode::kUp:
        case CommandCode::kDown:
            if (input_area_ != kAreaButtons) return kCarryOn;
            return light_button(button_cursor_ + (input.command == CommandCode::kUp ? -1 : 1)) &&
                           screen_.present()
                       ? kCarryOn
                       : kFailed;
        case CommandCode::kLeft:
        case CommandCode::kRight: {
            const int step = input.command == CommandCode::kLeft ? -1 : 1;
            // The arrows wrap at the ends of the hand and of the card row; on the buttons Left and
            // Right do nothing, as those move with Up and Down.
            if (input_area_ == kAreaHandTiles && hand_open)
                return step_hand_cursor(step) ? kCarryOn : kFailed;
            if (input_area_ == kAreaCards)
                return light_card_entry(card_cursor_ + step) && screen_.present() ? kCarryOn
                                                                                  : kFailed;
            return kCarryOn;
        }
        default:
            return kCarryOn;
    }
}

// Shows the text of the played card under the pointer. Returning false means that drawing failed,
// not that no card was there.
bool HumanInput::hover_played_cards(const FrameInput& input) {
    const auto& m = input.mouse;
    // Without this test the description would be redrawn on each frame, even with the mouse at
    // rest, and would wipe the text a keyboard selection has put up.
    if (m.x == m.prev_x && m.y == m.prev_y) return true;
    const int i = played_card_at(m.x, m.y, match_.played_count());
    // Moving off the cards empties the description, so it does not keep the text of the last one.
    const CardId card =
        i == kNoHit ? kNoCardInfo : match_.played_cards()[static_cast<std::size_t>(i)];
    return screen_.show_card_info(card) && screen_.present();
}

// ---- the call on a discard (state 21) ----

int HumanInput::pass_call() {
    // Takes back what open_call_choice put up: the lit button, the mark on the discard and the
    // instruction. hand_.discarder and hand_.discard_index must still name that same tile.
    SeatRoles* d = match_.roles(hand_.discarder);
    if (d == nullptr || !highlight_button(kNoButton) ||
        !d->claims.set_river_cursor(hand_.discard_index, 0) ||
        !match_.refresh_seat(hand_.discarder, players::kAreaRiver) ||
        !screen_.clear_instruction() || !screen_.present())
        return kFailed;
    // The human has declined, so the chain goes on with whatever follows seat 0.
    match_.enter(match_.chain_after(0), Entry::kPlain);
    return kCarryOn;
}

// Button 0 passes, 1 wins on the discard and 2 calls pon. A call that is not on offer is ignored
// and the choice stays open.
int HumanInput::press_call_button(int button) {
    if (button == 0) return pass_call();
    if (button == 1 && hand_.can_ron != 0) {
        SeatRoles* d = match_.roles(hand_.discarder);
        // Both sides of the win are recorded before the state changes: the human as the winner and
        // the discarder as the one who dealt in.
        if (d == nullptr || !match_.roles(0)->status.set_hand_result(players::kWonOnDiscard) ||
            !d->status.set_hand_result(players::kDealtIn))
            return kFailed;
        match_.enter(kDiscardWin, Entry::kPlain);
        return kCarryOn;
    }
    // announce_pon supplies the result code itself, so no state is entered here.
    if (button == 2 && hand_.can_pon != 0) return match_.announce_pon(0);
    return kCarryOn;
}

int HumanInput::call_choice(const FrameInput& input) {
    const auto& m = input.mouse;
    if (const int b = button_at(m.x, m.y); b != kNoHit) {
        // Only the buttons take part in this choice, so the button is lit directly and no other
        // area has to be darkened.
        if (input::pointer_acts(m) && b != button_cursor_ &&
            !(light_button(b) && screen_.present()))
            return kFailed;
        if (left_click(input)) return press_call_button(b);
    }
    // Cancelling is the same as passing: the discard stays with its owner and the chain continues.
    if (right_click(input) || input.command == CommandCode::kCancel) return pass_call();
    switch (input.command) {
        case CommandCode::kConfirm:
            return press_call_button(button_cursor_);
        case CommandCode::kUp:
        case CommandCode::kDown:
            // The cursor also stops on calls that are not on offer; press_call_button ignores
            // those when they are confirmed.
            return light_button(button_cursor_ + (input.command == CommandCode::kUp ? -1 : 1)) &&
                           screen_.present()
                       ? kCarryOn
                       : kFailed;
        default:
            return kCarryOn;
    }
}

// ---- the retry prompt (state 47) ----

int HumanInput::retry_prompt(const FrameInput& input) {
    // The prompt is drawn at the start of each call, so a change made below becomes visible on the
    // next one.
    if (!screen_.show_retry(retry_yes_ == 1) || !screen_.present()) return kFailed;
    // "No" ends the match through the return code, while "yes" enters the setup state and carries
    // on within the same loop.
    const auto answer = [&](bool yes) {
        if (!yes) return kMatchOverResult;
        match_.enter(kSetup, Entry::kPlain);
        return kCarryOn;
    };
    const auto& m = input.mouse;
    // A resting pointer must not count, or it would undo the arrow keys' choice on each frame.
    if (const int a = retry_answer_at(m.x, m.y); a != kNoHit && input::pointer_acts(m)) {
        retry_yes_ = static_cast<std::uint8_t>(a);
        if (left_click(input)) return answer(a == 1);
    }
    switch (input.command) {
        case CommandCode::kConfirm:
            return answer(retry_yes_ == 1);
        case CommandCode::kLeft:
        case CommandCode::kRight:
            // With two answers, Left and Right both simply switch to the other one.
            retry_yes_ = retry_yes_ == 1 ? 0 : 1;
            return kCarryOn;
        default:
            return kCarryOn;
    }
}

}  // namespace match
