// The human picks what a spell card acts on: a hand tile, a river tile or a
// seat, with the instruction put up (and blinked) when the choice opens.
#include <algorithm>

#include "match/hit_areas.h"
#include "match/human_input.h"

namespace match {
namespace {

namespace card = mosaiq::card;

// Put up first by every hand tile prompt, and also the text that blinks when the caller passes an
// empty one.
constexpr std::string_view kDefaultText = "牌を選択してください";
constexpr std::string_view kSwapText = "入れ替えたい牌を\n選択してください";
constexpr std::string_view kDiscardText = "捨牌を\n選択してください";
constexpr std::string_view kRiverText = "河牌を\n選択してください";
constexpr std::string_view kFaceText = "誰に使うかを\n顔アイコンで\n選択してください";

// One past the highest card id, which show_card_info takes as a request to empty the description.
constexpr CardId kNoCardInfo = mosaiq::kCardCount;
// Up and Down move this many indices within one river: from index 10, Up goes to 2 and Down to 18
// if the river reaches that far.
constexpr int kRiverLine = 8;

// Results of the pickers.
constexpr int kPickNothing = 0;
// card_target acts on kPicked, kPickCancelled and kFailed; the other codes end as kCarryOn.
// kFailed travels through the same int, so its value must stay apart from these five.
constexpr int kPicked = 1;
constexpr int kPickCancelled = 2;
constexpr int kPickTab = 3;
constexpr int kPickShiftTab = 4;

// An announced reach does not count here. Only these two states close the hand to pick_hand_tile.
bool in_reach(int reach_state) {
    return reach_state == players::kReach || reach_state == players::kDoubleReach;
}
// The remainder of a negative value is negative in C++, so count is added and the remainder taken
// again: wrap(-1, 4) goes -1, 3, 3. A count of zero gives 0 instead of a division by zero.
int wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }
bool left_click(const FrameInput& in) { return in.mouse.click == input::kClickLeft; }
bool cancelled(const FrameInput& in) {
    return in.mouse.click == input::kClickRight || in.command == CommandCode::kCancel;
}
// The cards aimed at a seat. Prompt, picker and cancel all ask this one function, so a card added
// here gets its faces lit, read and unlit together.
bool seat_card(CardId c) {
    return c == card::kSilentTax || c == card::kStringDance || c == card::kMelancholia ||
           c == card::kNoiseCanon;
}

}  // namespace

// ---- instructions ----

// Four 50 ms steps that take the text away and put it back, ending shown.
bool HumanInput::blink_shown(std::string_view text) {
    // Odd steps clear and even steps show, so the step count must be even for the text to end up
    // visible. Each step is presented before its pause, otherwise the change would not be seen for
    // its share of the time.
    for (int step = 1; step <= kBlinkSteps; ++step) {
        const bool ok =
            (step % 2 == 1) ? screen_.clear_instruction() : screen_.show_instruction(text);
        if (!ok || !screen_.present()) return false;
        screen_.pause(kBlinkStepMs);
    }
    return true;
}

// Opens a hand tile choice with the cursor on the last tile; with 8 tiles that is position 7. An
// empty hand is a failure, because there would be no tile to put the cursor on.
bool HumanInput::show_instruction(std::string_view text) {
    // Zero stands for no remembered tile, which is also how open_turn reads it when it places the
    // cursor.
    hand_.aim.tile = 0;
    const int n = match_.record(0).hand_count;
    if (!screen_.clear_instruction() || !screen_.show_instruction(kDefaultText) || n <= 0 ||
        !match_.roles(0)->cursor.move_cursor_to(n - 1) ||
        !match_.refresh_seat(0, players::kAreaHand) || !screen_.present())
        return false;
    return blink_shown(text.empty() ? kDefaultText : text);
}

// Makes `seat` the aimed one and redraws all three frames, so the face lit before goes dark
// without having to be remembered. Presenting is left to the caller.
bool HumanInput::light_target_face(int seat) {
    hand_.aim.seat = seat;
    for (int s = 1; s <= 3; ++s) {
        if (!screen_.frame_face_icon(s, s == seat)) return false;
    }
    return true;
}

// Leaves aim.seat alone: card_target calls this after a pick, and the chosen seat has to outlast
// its frame.
bool HumanInput::unlight_target_faces() {
    for (int s = 1; s <= 3; ++s) {
        if (!screen_.frame_face_icon(s, false)) return false;
    }
    return true;
}

// The choice opens on seat 2, the one the Up key selects in pick_target_seat, so Confirm works
// before any movement.
bool HumanInput::show_target_faces() {
    return screen_.clear_instruction() && screen_.show_instruction(kFaceText) &&
           light_target_face(2) && screen_.present() && blink_shown(kFaceText);
}

// Takes the cursor off the tile named by aim.seat and aim.index. Having nothing to unlight counts
// as success, so callers can run this without first checking whether a river choice was open.
bool HumanInput::unlight_river_tile() {
    SeatRoles* t = match_.roles(hand_.aim.seat);
    if (t == nullptr) return true;
    const players::SeatRecord r = match_.record(hand_.aim.seat);
    const int i = hand_.aim.index;
    // The index is checked against the river before the slot is read, since the aim can be left
    // from an earlier choice. A tile that is already dark needs no redraw.
    if (i < 0 || i >= r.river_count || r.river[static_cast<std::size_t>(i)].cursor == 0)
        return true;
    return t->claims.set_river_cursor(i, 0) &&
           match_.refresh_seat(hand_.aim.seat, players::kAreaRiver);
}

// Moves the single river cursor to another tile. The old tile must go dark before the aim is
// overwritten, because the aim is the only record of where it was; the other way round two tiles
// would stay lit. Callers pass an index inside the seat's river and present afterwards.
bool HumanInput::light_river_tile(int seat, int index) {
    SeatRoles* t = match_.roles(seat);
    if (t == nullptr || !unlight_river_tile()) return false;
    hand_.aim.seat = seat;
    hand_.aim.index = index;
    return t->claims.set_river_cursor(index, 1) && match_.refresh_seat(seat, players::kAreaRiver);
}

// Opens the river choice on the first tile of the human's own river, or of another seat's if that
// one is empty. It fails when no seat has discarded anything, as there is nothing to choose.
bool HumanInput::show_river_choice() {
    hand_.aim.seat = 0;
    if (!screen_.clear_instruction() || !screen_.show_instruction(kRiverText)) return false;
    int seat = 0;
    if (match_.record(0).river_count == 0) {
        seat = kNoSeat;
        // The first river with a tile wins: if only seats 1 and 2 have discards, seat 3 is passed
        // over and seat 2 is taken.
        for (int s : {3, 2, 1}) {
            if (match_.record(s).river_count > 0) {
                seat = s;
                break;
            }
        }
        if (seat == kNoSeat) return false;
    }
    hand_.aim.seat = kNoSeat;  // nothing lit yet
    return light_river_tile(seat, 0) && screen_.present() && blink_shown(kRiverText);
}

// Puts up the prompt that fits card_in_use, so that field and the match entry must be set before
// the call. The cases have to match the pickers that card_target runs for the same cards.
bool HumanInput::prompt_card_target() {
    switch (hand_.card_in_use) {
        case card::kSiltDrift:
            return show_river_choice();
        case card::kTimePivot:
            // First the own tile, then (entered again) the river tile.
            return match_.entry() == Entry::kSecondPick ? show_river_choice()
                                                        : show_instruction(kSwapText);
        case card::kSleeveTrick:
            return show_instruction(kSwapText);
        case card::kFateCall:
        case card::kFutaiten:
            return show_instruction(kDiscardText);
        default:
            if (seat_card(hand_.card_in_use)) return show_target_faces();
            // A card without a target has nothing to ask, so the target state is left at once for
            // the declaration.
            match_.enter(kCardDeclaration, Entry::kPlain);
            return true;
    }
}

// ---- the pickers: 0 nothing, 1 picked, 2 cancelled, 3 tab, 4 shift-tab ----

int HumanInput::pick_hand_tile(const FrameInput& input) {
    SeatRoles* me = match_.roles(0);
    const players::SeatRecord r = match_.record(0);
    if (me == nullptr) return kFailed;
    // In reach the hand is fixed, so no tile can be lit or picked, while cancel and the tab keys
    // still answer. It also guarantees at least one tile, which the clamp under kConfirm needs for
    // a valid range.
    const bool open = !in_reach(r.reach_state) && r.hand_count > 0;
    // Records the tile as if it were being discarded, with its place in the river and its owner,
    // but leaves it in the hand. The cursor is cleared, so a caller that refuses the pick has to
    // light the tile again.
    const auto pick = [&](int p) {
        hand_.aim.tile = p;
        hand_.discard_index = me->actions.next_discard_index();
        hand_.discarder = 0;
        hand_.discard_tile = me->hand.hand_tile(p);
        return me->cursor.clear_cursors() && match_.refresh_seat(0, players::kAreaHand) ? kPicked
                                                                                        : kFailed;
    };
    const auto& m = input.mouse;
    if (const int k = hand_tile_at(m.x, m.y, r.hand_count); open && k != kNoHit) {
        // The cursor position alone does not tell whether the tile is lit, so its flag is tested
        // too.
        const bool lit =
            me->cursor.cursor_position() == k && r.hand[static_cast<std::size_t>(k)].cursor == 1;
        if (input::pointer_acts(m) && !lit && !(light_hand_tile(k) && screen_.present()))
            return kFailed;
        if (left_click(input)) return pick(k);
    }
    if (cancelled(input)) {
        // The position is kept so that open_turn can put the cursor back on this tile when the
        // turn resumes.
        hand_.aim.tile = me->cursor.cursor_position();
        return kPickCancelled;
    }
    switch (input.command) {
        case CommandCode::kConfirm:
            return open ? pick(std::clamp(me->cursor.cursor_position(), 0, r.hand_count - 1))
                        : kPickNothing;
        case CommandCode::kLeft:
        case CommandCode::kRight:
            if (!open) return kPickNothing;
            return step_hand_cursor(input.command == CommandCode::kLeft ? -1 : 1) ? kPickNothing
                                                                                  : kFailed;
        case CommandCode::kTab:
            return kPickTab;
        case CommandCode::kShiftTab:
            return kPickShiftTab;
        default:
            return kPickNothing;
    }
}

// Returns only a code; the seat itself is left in aim.seat, where light_target_face wrote it.
int HumanInput::pick_target_seat(const FrameInput& input) {
    const auto& m = input.mouse;
    // Success comes back as kPickNothing because lighting a face is not yet a choice; the arrow
    // keys can return this result directly.
    const auto light = [&](int seat) {
        return light_target_face(seat) && screen_.present() ? kPickNothing : kFailed;
    };
    if (const int f = target_face_at(m.x, m.y); f != kNoHit) {
        if (input::pointer_acts(m) && f != hand_.aim.seat && light(f) == kFailed) return kFailed;
        if (left_click(input)) return kPicked;
    }
    if (cancelled(input)) return kPickCancelled;
    switch (input.command) {
        case CommandCode::kConfirm:
            // The aim can also hold kNoSeat or the human's own seat, and neither may be confirmed
            // as a target.
            return hand_.aim.seat >= 1 && hand_.aim.seat <= 3 ? kPicked : kPickNothing;
        case CommandCode::kUp:
            // The arrows name a seat directly instead of stepping: Left gives seat 3 however often
            // it is pressed.
            return light(2);
        case CommandCode::kLeft:
            return light(3);
        case CommandCode::kRight:
            return light(1);
        case CommandCode::kTab:
            return kPickTab;
        case CommandCode::kShiftTab:
            return kPickShiftTab;
        default:
            return kPickNothing;
    }
}

int HumanInput::pick_river_tile(const FrameInput& input) {
    const auto light = [&](int seat, int index) {
        return light_river_tile(seat, index) && screen_.present() ? kPickNothing : kFailed;
    };
    const auto& m = input.mouse;
    // The four rivers are tried in seat order and the search ends at the first tile under the
    // pointer.
    for (int s = 0; s < 4; ++s) {
        const players::SeatRecord r = match_.record(s);
        const int i = river_tile_at(s, r, m.x, m.y);
        if (i == kNoHit) continue;
        // The flag is tested besides the aim, because a refused pick in card_target darkens the
        // tile but leaves the aim on it. Hovering must then light it again.
        const bool lit = s == hand_.aim.seat && i == hand_.aim.index &&
                         r.river[static_cast<std::size_t>(i)].cursor == 1;
        if (input::pointer_acts(m) && !lit && light(s, i) == kFailed) return kFailed;
        if (left_click(input)) return kPicked;
        break;
    }
    if (cancelled(input)) return kPickCancelled;

    const int seat = hand_.aim.seat;
    // Without a valid aimed seat the count is 0, which turns off Confirm and the arrows below and
    // keeps the record from being read for no seat.
    const int n = players::valid_seat(seat) ? match_.record(seat).river_count : 0;
    const int at = hand_.aim.index;
    switch (input.command) {
        case CommandCode::kConfirm:
            return at >= 0 && at < n ? kPicked : kPickNothing;
        case CommandCode::kLeft:
        case CommandCode::kRight:
            if (n == 0) return kPickNothing;
            // Left and Right wrap within the same river: with 6 tiles, Left from index 0 goes to
            // 5.
            return light(seat, wrap(at + (input.command == CommandCode::kLeft ? -1 : 1), n));
        case CommandCode::kUp:
        case CommandCode::kDown: {
            const int to = at + (input.command == CommandCode::kUp ? -kRiverLine : kRiverLine);
            // Up and Down do not wrap. In a river of 10, Down from 1 reaches 9, but Down from 3
            // would be 11 and is ignored.
            if (n == 0 || to < 0 || to >= n) return kPickNothing;
            return light(seat, to);
        }
        case CommandCode::kTab:
        case CommandCode::kShiftTab: {
            const int dir = input.command == CommandCode::kTab ? 1 : -1;
            const int from = players::valid_seat(seat) ? seat : 0;
            // Looks for the next seat with discards, skipping empty rivers: Tab from seat 3 tries
            // 0, 1, 2 and then 3 again. The fourth step returns to the starting seat, so a lone
            // river goes back to its first tile.
            for (int step = 1; step <= 4; ++step) {
                const int s = wrap(from + dir * step, 4);
                if (match_.record(s).river_count > 0) {
                    if (light(s, 0) == kFailed) return kFailed;
                    break;
                }
            }
            return dir == 1 ? kPickTab : kPickShiftTab;
        }
        default:
            return kPickNothing;
    }
}

// ---- the choice (state 34) ----

// Back to the turn without a draw; the card stays in the deck.
int HumanInput::cancel_card_target() {
    // Asked before card_in_use is emptied below, since the answer depends on it.
    const bool faces = seat_card(hand_.card_in_use);
    const bool ok = unlight_river_tile() && (!faces || unlight_target_faces());
    if (!ok) return kFailed;
    // With the aim emptied, the next choice does not try to darken a tile or seat left from this
    // one.
    hand_.aim.seat = kNoSeat;
    hand_.aim.index = 0;
    hand_.card_in_use = mosaiq::kEmptyCardSlot;
    match_.enter(kHumanDraw, Entry::kResumed);
    return show_card_row(-1) && screen_.show_card_info(kNoCardInfo) && screen_.present() ? kCarryOn
                                                                                         : kFailed;
}

int HumanInput::card_target(const FrameInput& input) {
    SeatRoles* me = match_.roles(0);
    if (me == nullptr) return kFailed;
    const CardId k = hand_.card_in_use;
    // The instruction is taken off and the screen presented before the state changes, so the
    // prompt does not stand over the declaration.
    const auto declare = [&] {
        if (!screen_.clear_instruction() || !screen_.present()) return kFailed;
        match_.enter(kCardDeclaration, Entry::kPlain);
        return kCarryOn;
    };
    int code = kPickNothing;
    switch (k) {
        case card::kSiltDrift: {
            code = pick_river_tile(input);
            if (code != kPicked) break;
            const int t = hand_.aim.seat;
            const players::SeatRecord r = match_.record(t);
            const players::TileSlot& slot = r.river[static_cast<std::size_t>(hand_.aim.index)];
            // A tile already called lies in somebody's meld: it cannot be taken twice.
            if (!me->claims.can_pon(slot.tile) || match_.in_force(t, card::kLockdown) ||
                slot.claimed != 0) {
                // A refusal changes no state: the prompt stays open, and the player can pick
                // another tile or cancel.
                table_.play_effect(audio::kEffectSpellRefused);
                return kCarryOn;
            }
            return declare();
        }
        case card::kTimePivot: {
            // This card runs through the state twice, and the entry tells which pick is due. The
            // hand tile stays in aim.tile while the second pass fills aim.seat and aim.index.
            if (match_.entry() != Entry::kSecondPick) {
                code = pick_hand_tile(input);
                if (code != kPicked) break;
                // The entry must be set before the prompt opens, because prompt_card_target reads
                // it to choose between the hand and the river.
                match_.enter(kHumanCardTarget, Entry::kSecondPick);
                return prompt_card_target() ? kCarryOn : kFailed;
            }
            if (!screen_.clear_instruction() || !screen_.show_instruction(kRiverText) ||
                !screen_.present())
                return kFailed;
            code = pick_river_tile(input);
            if (code != kPicked) break;
            const int t = hand_.aim.seat;
            const players::SeatRecord r = match_.record(t);
            const int i = hand_.aim.index;
            // Lockdown protects the rivers of the other seats; the human's own river stays open to
            // the swap. A tile already claimed is refused in either case.
            if ((t != 0 && match_.in_force(t, card::kLockdown)) ||
                r.river[static_cast<std::size_t>(i)].claimed != 0) {
                table_.play_effect(audio::kEffectSpellRefused);
                return match_.roles(t)->claims.set_river_cursor(i, 0) &&
                               match_.refresh_seat(t, players::kAreaRiver)
                           ? kCarryOn
                           : kFailed;
            }
            if (!screen_.clear_instruction()) return kFailed;
            match_.enter(kCardDeclaration, Entry::kPlain);
            return kCarryOn;
        }
        case card::kSleeveTrick:
        case card::kFateCall:
        case card::kFutaiten:
            code = pick_hand_tile(input);
            if (code != kPicked) break;
            if (k == card::kFateCall || k == card::kFutaiten) {
                // The picked tile is the reach discard: it must leave the hand waiting, or the
                // reach is paid for a hand that can never win and the card's draw never comes.
                if (me->actions.tenpai_discard_from(hand_.aim.tile) != hand_.aim.tile) {
                    // pick_hand_tile has cleared the cursor by now, so the refused tile is lit
                    // again to let the player go on from it.
                    table_.play_effect(audio::kEffectSpellRefused);
                    return light_hand_tile(hand_.aim.tile) && screen_.present() ? kCarryOn
                                                                                : kFailed;
                }
                // Set only after the tile has passed the test, so a refused pick leaves the reach
                // state as it was.
                if (k == card::kFateCall && !me->status.set_reach_state(players::kReachAnnounced))
                    return kFailed;
            }
            return declare();
        default:
            if (!seat_card(k)) {
                match_.enter(kCardDeclaration, Entry::kPlain);
                return kCarryOn;
            }
            code = pick_target_seat(input);
            if (code != kPicked) break;
            // The frames go dark here, while aim.seat keeps the chosen seat.
            if (!unlight_target_faces()) return kFailed;
            return declare();
    }
    if (code == kFailed) return kFailed;
    // Picks have already returned above, so what is left is a cancel or a frame in which nothing
    // was decided.
    return code == kPickCancelled ? cancel_card_target() : kCarryOn;
}

}  // namespace match
