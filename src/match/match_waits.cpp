// The match's waits: timed and click waits, what each closes when it ends, and where it goes.
#include "match/match_controller.h"

namespace match {

// ---- waits ----

bool MatchController::is_go_on(const FrameInput& input) {
    // Confirm and cancel mean the same during a wait, as do the left and right buttons: each
    // simply moves the match on.
    return input.command == CommandCode::kConfirm || input.command == CommandCode::kCancel ||
           input.mouse.click == input::kClickLeft || input.mouse.click == input::kClickRight;
}

// Ends the current state with a pause, either through a delayed action that calls on_delay_elapsed
// or, with waits_at_once_, by calling it directly.
int MatchController::timed_wait(int ms) {
    // The wait carries the state that started it: that decides what is closed and what
    // follows when it ends.
    if (waits_at_once_) {
        // Every wait is started by the last step of its state's handler, so ending it here is
        // ending it after the step; a failure shows at the next update, as from the table.
        const int waited_in = state_;
        // Must come before the call below: that call enters the next state through advance(), and
        // setting the wait state afterwards would overwrite it.
        set_state(kWaitTimer);
        on_delay_elapsed(kWaitKey, waited_in);
        return kCarryOn;
    }
    // The current state travels with the action as `waited_in`, so it has to be read before
    // set_state changes it. If the action cannot be queued the wait state is not entered, since
    // nothing would end it.
    if (!actions_ ||
        !actions_->add(ms, kWaitKey, this, &MatchController::on_delay_elapsed, {state_}))
        return kFailed;
    set_state(kWaitTimer);
    return kCarryOn;
}

int MatchController::click_wait() {
    // Kept before the state is replaced, because st_wait_click needs it to know what to close and
    // where to go.
    click_waited_in_ = state_;
    set_state(kWaitClick);
    return kCarryOn;
}

// Input can only shorten the wait. The handler chooses no next state itself; that is left to
// on_delay_elapsed, so an early end and a normal one take the same path.
int MatchController::st_wait_timer(const FrameInput& input, int) {
    if (is_go_on(input) && actions_) actions_->expire_now(kWaitKey);
    return kCarryOn;
}

int MatchController::st_wait_click(const FrameInput& input, int) {
    if (!is_go_on(input)) return kCarryOn;
    switch (click_waited_in_) {
        case kQuotaPanel:
        case kSettlement:
        case kCollectCards:
        case kFinalStandings:
            if (!panels_.close_centre()) return kFailed;
            break;
        default:
            break;
    }
    // Presents after the panel is closed and before the next state begins, so the closed panel is
    // shown.
    if (!screen_.present()) return kFailed;
    // A click wait that leads nowhere would hold the match for ever.
    return advance(click_waited_in_) ? kCarryOn : kFailed;
}

// A pause inside a step, which leaves the state alone, unlike timed_wait.
void MatchController::pause(int ms) {
    if (!screen_draws_nothing_) screen_.pause(ms);
}

// Closes what the state left open, presents, then advances. As this runs as a callback, a failure
// is also stored in deferred_failure_ rather than relying on the return value alone.
bool MatchController::on_delay_elapsed(std::int32_t, std::int32_t waited_in) {
    bool ok = true;
    // Closes the cut-in, drops the button highlight and takes the cursor off the claimed discard
    // in the river. It stops at the first failure, and the river part is skipped when there are no
    // roles for the discarder.
    const auto tidy_after_pon = [&] {
        ok = ok && panels_.close_cutin() && human_.highlight_button(kNoButton);
        if (SeatRoles* d = roles(hand_.discarder)) {
            ok = ok && d->claims.set_river_cursor(hand_.discard_index, 0) &&
                 refresh_seat(hand_.discarder, players::kAreaRiver);
        }
    };
    switch (waited_in) {
        case kQuotaPanel:
        case kCycleBanner:
        case kQuotaResult:
        case kQuotaVerdict:
            ok = panels_.close_centre();
            break;
        case kHumanCallChoice:
        case kComCall:
        case kComCall + 1:
        case kComCall + 2:
        case kWinCheck:
        case kRevealWinnerSecond:
        case kCardDeclaration:
            ok = panels_.close_cutin();
            break;
        case kReach:
            ok = panels_.close_cutin();
            // Applies when seat 0 has announced reach: the hand cursor is set again at its own
            // position, the hand is redrawn and given the focus. For another seat's reach, closing
            // the cut-in is enough.
            if (ok && roles(0)->status.reach_state() == players::kReachAnnounced) {
                SeatRoles* human = roles(0);
                ok = human->cursor.move_cursor_to(human->cursor.cursor_position()) &&
                     refresh_seat(0, players::kAreaHand);
                human_.focus_hand();
            }
            break;
        case kDiscardWin:
            // Without this card in force for the winner, nothing is closed at this point.
            if (in_force(winner(), mosaiq::card::kRainbowSnap)) tidy_after_pon();
            break;
        case kPon:
        case kPon + 1:
        case kPon + 2:
        case kPon + 3:
            tidy_after_pon();
            break;
        case kCardEffect:
            ok = screen_.clear_instruction();
            break;
        case kShowYaku:
            ok = panels_.close_yaku_area();
            break;
        default:
            break;
    }
    // A failed close skips both the present and the advance, so the match does not go on with a
    // half-closed screen.
    ok = ok && screen_.present() && advance(waited_in);
    if (!ok) deferred_failure_ = true;
    return ok;
}

// Picks the state after a wait and enters it once, at the end. A state with no successor here, or
// a needed seat that is not valid, gives false and enters no new state.
bool MatchController::advance(int waited_in) {
    const int p = waited_in;
    int next = -1;
    switch (p) {
        case kQuotaPanel:
            next = kCycleBanner;
            break;
        case kCycleBanner:
            next = kDeal;
            break;
        case kComCallCheck:
        case kComCallCheck + 1:
        case kComCallCheck + 2:
            // The four-step offset keeps the seat: 18, 19 and 20 for seats 1 to 3 become 22, 23
            // and 24.
            next = p + 4;
            break;
        case kHumanCallChoice:
        case kComCall:
        case kComCall + 1:
        case kComCall + 2:
            // Again the seat is kept: 21 for the human becomes 25, the pon of seat 0, and 22
            // becomes 26, that of seat 1.
            next = p + 4;
            break;
        case kPon:
        case kPon + 1:
        case kPon + 2:
        case kPon + 3:
            next = next_in_call_chain(p - kPon);
            break;
        case kReach: {
            const int s = reaching_seat();
            if (!players::valid_seat(s)) return false;
            next = turn_state_of(s);
            break;
        }
        case kSelfDrawnWin:
            next = kRevealWinner;
            break;
        case kDiscardWin:
            next = kWinCheck;
            break;
        // Play goes on past this win: the results of winner and loser are cleared and the asking
        // continues after the winner. The loser may be absent, the winner may not.
        case kWinCheck: {
            const int w = winner();
            const int l = loser();
            if (!players::valid_seat(w)) return false;
            next = next_in_call_chain(w);
            roles(w)->status.set_hand_result(players::kHandResultNone);
            if (players::valid_seat(l)) roles(l)->status.set_hand_result(players::kHandResultNone);
            break;
        }
        case kCardDeclaration:
            next = kCardEffect;
            break;
        case kCardEffect: {
            const int s = active_seat();
            if (!players::valid_seat(s)) return false;
            next = draw_state_of(s);
            break;
        }
        case kRevealWinner:
            next = kRevealWinnerSecond;
            break;
        case kRevealWinnerSecond: {
            const int w = winner();
            if (!players::valid_seat(w)) return false;
            // The yaku step is left out when the winning hand has no named yaku.
            next = roles(w)->hand.has_named_yaku() ? kShowYaku : kSettlement;
            break;
        }
        case kShowYaku:
            next = kSettlement;
            break;
        case kSettlement:
            next = kCollectCards;
            break;
        case kCollectCards:
            next = kHandStart;
            break;
        case kFinalStandings:
            next = kQuotaResult;
            break;
        case kQuotaResult:
            next = kQuotaVerdict;
            break;
        case kQuotaVerdict:
            // Finishing needs both a quota kind and a met quota. Kind 5 therefore goes to the
            // retry prompt even though its quota counts as met.
            next =
                (battle_kind_ >= 0 && battle_kind_ <= 4 && quota_met()) ? kFinished : kRetryPrompt;
            break;
        default:
            return false;
    }
    set_state(next);
    return true;
}

// Finds who acts on the discard after seat `asked`. If the following seat is the discarder, or has
// this card in force, the asking ends and the seat after the discarder draws. With seats following
// in the order 0, 1, 2, 3 and discarder 1, asked 2 leads to seat 3's check, while asked 0 leads to
// seat 2's draw.
int MatchController::next_in_call_chain(int asked) const {
    const int n = next_seat(asked);
    if (n != hand_.discarder && !in_force(n, mosaiq::card::kRainbowSnap))
        return call_check_state_of(n);
    return draw_state_of(next_seat(hand_.discarder));
}

}  // namespace match
