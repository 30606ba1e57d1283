// The seat-0 autopilot: a computer seat's judgement with a person's hands.
#include "selfplay/autopilot.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "match/hit_areas.h"
#include "match/match_controller.h"
#include "match/strong_card_policy.h"
#include "players/strong_player.h"

namespace match {
namespace {

namespace card = mosaiq::card;

// The states decide answers with something to do, those where the match reads the input; in
// every other it rests.
constexpr bool decides_in(int state) { return reads_input(state); }
using input::CommandCode;

// Counted afresh for each decision; at the limit act() turns the same choice into a click, so a
// cursor that won't arrive can't hold the pilot for good.
constexpr int kMaxKeyPresses = 40;  // then the mouse does it
// next() raises attempts_ before it decides, so decisions 1 and 2 for a card pick a target and the
// third cancels.
constexpr int kTargetAttempts = 2;  // refused picks before the card is given up
// Scaled in whole numbers: card_percent 50 gives 12 * 50 / 100 = 6, and anything below 9 rounds
// down to no chance at all.
constexpr int kCardPercent = 12;    // chance per turn of trying a card, at card_percent 100
// The chance of playing the pre-deal card when the deck holds it, scaled by card_percent in the
// same way.
constexpr int kPreDealPercent = 20;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// An announced reach does not count: its discard is still to be chosen, and decide_turn() treats
// that state apart.
bool in_reach(int reach_state) {
    return reach_state == players::kReach || reach_state == players::kDoubleReach;
}

// Cards a computer seat never plays, and card 1, whose play has no target.
bool never_played(CardId c) {
    // Filters the plain pilot's random draw in decide_turn(); the strong player's picks don't pass
    // through here.
    return c == card::kReach || c == card::kPon || c == card::kTrioFinale ||
           c == card::kDoubleUpReach || c == card::kSnatchReach;
}

// The first row entry of the card: the copies of the cards before it.
int entry_of(const players::SeatRecord& r, CardId c) {
    // The row has one entry per copy: with counts 2, 0, 1 for cards 0, 1, 2, card 2 starts at
    // entry 2. A position comes back even for a card the deck lacks, so callers settle first that
    // the card is to be played.
    int entry = 0;
    for (CardId k = 0; k < c; ++k) entry += std::max(r.deck[at(k)], 0);
    return entry;
}

// The key that walks a wrapping cursor from `from` to `to` the short way.
CommandCode step_towards(int from, int to, int count, CommandCode down, CommandCode up) {
    // The second modulo lifts a negative difference: from 3 to 1 of 4 gives -2, then 2, and a tie
    // goes `up`. From 0 to 3 of 4 is 3 forward, so one step `down` is shorter. Equal positions
    // also yield `up`, so callers test for arrival before they ask.
    if (count <= 0) return CommandCode::kNone;
    const int forward = ((to - from) % count + count) % count;
    return forward <= count / 2 ? up : down;
}

}  // namespace

// Keeps the pilot's memory in step when play_match() runs resting states without calling next().
// The mouse position is left as it is, since a resting frame does not move it.
void Autopilot::rested(int hand_starts, int state, int prev_state) {
    // next() counts a hand when it sees kHandStart; hands begun unseen are added here, or turn
    // numbers in decide_turn() could repeat and block a card try.
    hands_seen_ += hand_starts;
    // As next() leaves it in a state it rests in; the state it decides in next differs from
    // this one, so its count of attempts starts afresh there.
    last_state_ = state;
    last_prev_state_ = prev_state;
    attempts_ = 0;
    intent_ = {};
    key_presses_ = 0;
    done_ = true;
}

// The dice take the highest result as their argument, as the index draws with size - 1 show, so 0
// to 99 is compared: 0 percent never passes and 100 always does.
bool Autopilot::roll(int percent) const { return dice_->roll(99) < percent; }

// The previous position comes from the members, so a caller that moves the mouse must build the
// input first and store the new position afterwards.
input::FrameInput Autopilot::mouse(int x, int y, int click) const {
    input::FrameInput in;
    in.mouse.x = x;
    in.mouse.y = y;
    in.mouse.click = click;
    in.mouse.prev_x = mouse_x_;
    in.mouse.prev_y = mouse_y_;
    return in;
}

// Runs one frame: notes a change of state, rests or decides, then lets act() carry the intent one
// step. An intent may span several frames, and a new decision waits until done_ is set.
input::FrameInput Autopilot::next(const MatchController& match) {
    // Taken from the match on each call, so the pilot's draws and the match's come from one
    // sequence and a seeded match can be repeated.
    dice_ = match.table().dice;
    const int s = match.state();
    const int p = match.prev_state();
    // Must come before last_state_ is updated below: comparing with the earlier frame counts a
    // hand once, however many frames kHandStart lasts.
    if (s == kHandStart && last_state_ != kHandStart) ++hands_seen_;
    // A changed previous state counts as well, which tells a state entered again by another way
    // from one that merely goes on. Either change drops an unfinished intent, whose goal belonged
    // to the old state.
    if (s != last_state_ || p != last_prev_state_) {
        last_state_ = s;
        last_prev_state_ = p;
        attempts_ = 0;
        done_ = true;
    }
    if (!decides_in(s)) {
        // Most frames are the computers' or the match's own: the pilot rests where it is, as
        // an empty intent would have it. An intent is always done by then (see decide).
        ++attempts_;
        intent_ = {};
        key_presses_ = 0;
        done_ = true;
        return mouse(mouse_x_, mouse_y_, input::kClickNone);
    }
    if (done_) {
        // Raised before decide(), so the first decision in a state sees 1; decide_target() relies
        // on that.
        ++attempts_;
        intent_ = decide(match);
        done_ = false;
        key_presses_ = 0;
    }
    return act(match);
}

// ---- deciding ----

Autopilot::Intent Autopilot::choose(Goal goal, int index, int seat) {
    Intent i;
    // Keys or mouse is drawn anew for each choice; act() may still fall back from keys to a click.
    i.act = roll(options_.keyboard_percent) ? Act::kKeys : Act::kClick;
    i.goal = goal;
    i.index = index;
    i.seat = seat;
    return i;
}

bool Autopilot::strong(const MatchController& match) { return match.strong(0); }

Autopilot::Intent Autopilot::decide(const MatchController& match) {
    // Times are passed on just for the states where tiles, calls or the pre-deal card are weighed;
    // the others give the timer null. It lives until decide() returns, so it spans the whole
    // judgement.
    const bool thinks = match.state() == kHumanPreDealCard || match.state() == kHumanTurn ||
                        match.state() == kHumanCallChoice;
    const DecisionTimer timer(thinks ? times_ : nullptr, 0);
    switch (match.state()) {
        case kHumanPreDealCard:
            return decide_pre_deal(match);
        case kHumanTurn:
            return decide_turn(match);
        case kHumanCallChoice:
            return decide_call(match);
        case kHumanCardTarget:
            return decide_target(match);
        case kRetryPrompt:
            return decide_retry(match);
        case kWaitClick:
        case kWaitTimer:
        case kExhaustiveDraw: {
            // With no goal, aim() returns the mouse's present place, so act() finds it already
            // there and clicks in the first frame.
            Intent go_on;
            go_on.act = Act::kClick;  // wherever the mouse is
            return go_on;
        }
        default:
            return {};
    }
}

// "No" to a question, as a person says it: the next button, a right click or the cancel key.
Autopilot::Intent Autopilot::decline() {
    // One draw of 0 to 2 gives the three ways equal weight. Only the button goes through choose()
    // and may need several frames; the other two finish in one.
    switch (dice_->roll(2)) {
        case 0:
            return choose(Goal::kButton, 0);
        case 1:
            return {Act::kRightClick};
        default:
            return {Act::kCommand, Goal::kNone, 0, 0, CommandCode::kCancel};
    }
}

Autopilot::Intent Autopilot::decide_pre_deal(const MatchController& match) {
    const players::SeatRecord& r = match.record(0);
    // The strong seat asks its policy about this one card and plays it only if the same card comes
    // back. The plain seat needs a copy in the deck and a lucky roll, 20 in 100 at full
    // card_percent; without a copy no dice are drawn.
    if (strong(match)) {
        CardAim aim;
        if (StrongCardPolicy(match).pick(0, card::kKourinShuu, aim) == card::kKourinShuu)
            return choose(Goal::kPreDealEntry, entry_of(r, card::kKourinShuu));
    } else if (r.deck[at(card::kKourinShuu)] > 0 &&
               roll(kPreDealPercent * options_.card_percent / 100))
        return choose(Goal::kPreDealEntry, entry_of(r, card::kKourinShuu));
    return decline();
}

// Works down a fixed order: idle when the match acts alone, the discard of an announced reach, a
// win, then either the strong player's turn or reach, a card and an ordinary discard.
Autopilot::Intent Autopilot::decide_turn(const MatchController& match) {
    SeatRoles* me = match.roles(0);
    const players::SeatRecord& r = match.record(0);
    // An empty hand must stop here: the clamps to hand_count - 1 further down need an upper bound
    // of at least 0.
    if (me == nullptr || r.hand_count <= 0) return {};
    const int reach = r.reach_state;
    // While this is in force the pilot idles even if it could win; in reach alone it idles only
    // when it can't.
    const bool forced = match.in_force(0, card::kStringDance);
    // The match discards by itself then.
    if ((in_reach(reach) || forced) && (!match.can_tsumo() || forced)) return {};

    const bool buttons_open = match.entry() != Entry::kAfterPon && reach != players::kReachAnnounced &&
                              !match.in_force(0, card::kSiltDrift);
    // One number per turn: the third hand with 5 tiles in the river gives 3 * 64 + 5 = 197. Turns
    // of different hands stay apart while a river holds fewer than 64 tiles.
    const int turn = hands_seen_ * 64 + r.river_count;

    if (reach == players::kReachAnnounced && strong(match)) {
        // The strong player's own choice comes first, then the first discard that keeps tenpai. If
        // neither yields a usable position, the plain branch below decides, including its thought
        // of withdrawing.
        int p = players::StrongPlayer(match.table(), 0).reach_discard();
        if (p == kNoIndex) p = me->actions.first_tenpai_discard();
        if (p != kNoIndex && p < r.hand_count) return choose(Goal::kHandTile, p);
    }
    if (reach == players::kReachAnnounced) {
        if (withdraw_thought_turn_ != turn) {
            // Noted before the roll, so a turn gets one thought of withdrawing; rolling at each
            // decision would add up to far more than the set percentage.
            withdraw_thought_turn_ = turn;
            if (roll(options_.withdraw_reach_percent)) {
                if (dice_->roll(1) == 0) return {Act::kRightClick};
                return {Act::kCommand, Goal::kNone, 0, 0, CommandCode::kCancel};
            }
        }
        int p = me->actions.first_tenpai_discard();
        if (p == kNoIndex || p >= r.hand_count) {
            // The chooser leaves its answer as its cursor position, so choose_discard() has to run
            // before the position is read.
            me->chooser.choose_discard();
            p = me->chooser.cursor_position();
        }
        return choose(Goal::kHandTile, std::clamp(p, 0, r.hand_count - 1));
    }
    // Button 1 is the win, here and in decide_call(); it is taken without a roll.
    if (buttons_open && match.can_tsumo()) return choose(Goal::kButton, 1);
    if (strong(match)) {
        // One card a turn: a card given back must not be tried again and again.
        const bool card_open = buttons_open && card_tried_turn_ != turn;
        // Marked even if no card is then chosen. card_open has to be worked out first, since after
        // this line the test would fail every time.
        card_tried_turn_ = turn;
        return decide_strong_turn(match, buttons_open, card_open);
    }
    // The plain pilot declares reach whenever it may, where the strong one also asks
    // wants_reach().
    if (buttons_open && match.can_reach()) return choose(Goal::kButton, 3);
    if (in_reach(reach)) return choose(Goal::kButton, 0);

    if (buttons_open && r.deck_total > 0 && card_tried_turn_ != turn) {
        // Set before the roll, so a failed roll or a refused card also uses up this turn's single
        // try.
        card_tried_turn_ = turn;
        if (roll(kCardPercent * options_.card_percent / 100)) {
            std::vector<CardId> usable;
            for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
                // One entry per kind of card, not per copy: three copies of a card are no likelier
                // to be drawn than one of another.
                if (r.deck[at(c)] > 0 && !never_played(c) && match.card_usable(0, c))
                    usable.push_back(c);
            }
            if (!usable.empty()) {
                const CardId c = usable[at(dice_->roll(static_cast<int>(usable.size()) - 1))];
                return choose(Goal::kCardEntry, entry_of(r, c));
            }
        }
    }
    me->chooser.choose_discard();
    return choose(Goal::kHandTile, std::clamp(me->chooser.cursor_position(), 0, r.hand_count - 1));
}

// decide_turn() has already ruled out a missing seat and an empty hand and taken any win open to a
// button, which is why roles(0) and the clamps are used here without checks.
Autopilot::Intent Autopilot::decide_strong_turn(const MatchController& match, bool buttons_open,
                                                  bool card_open) {
    const players::SeatRecord& r = match.record(0);
    const players::StrongPlayer me(match.table(), 0);
    if (in_reach(r.reach_state)) return choose(Goal::kButton, 0);
    if (buttons_open && match.can_reach() && me.wants_reach()) return choose(Goal::kButton, 3);
    if (card_open && r.deck_total > 0) {
        CardAim aim;
        // An empty slot names no particular card, unlike the pre-deal question, and valid_card()
        // sorts out the answer that there is nothing to play.
        const CardId c = StrongCardPolicy(match).pick(0, mosaiq::kEmptyCardSlot, aim);
        if (players::valid_card(c)) return choose(Goal::kCardEntry, entry_of(r, c));
    }
    const int p = me.choose_discard();
    if (p != kNoIndex) return choose(Goal::kHandTile, std::clamp(p, 0, r.hand_count - 1));
    // Without a choice from the strong player the plain seat's chooser supplies the discard, so
    // the turn still moves on.
    match.roles(0)->chooser.choose_discard();
    return choose(Goal::kHandTile, std::clamp(match.roles(0)->chooser.cursor_position(), 0, r.hand_count - 1));
}

Autopilot::Intent Autopilot::decide_call(const MatchController& match) {
    if (match.can_ron()) return choose(Goal::kButton, 1);
    SeatRoles* me = match.roles(0);
    // With no roles for the seat there is no pon. The strong player is asked about the discarded
    // tile, the plain one through its decider.
    const bool pon = me != nullptr && match.can_pon() &&
                     (strong(match) ? players::StrongPlayer(match.table(), 0).wants_pon(match.discard_tile())
                                    : me->decider.wants_pon());
    if (pon)
        return choose(Goal::kButton, 2);
    return decline();
}

Autopilot::Intent Autopilot::decide_target(const MatchController& match) {
    const Intent give_up{Act::kCommand, Goal::kNone, 0, 0, CommandCode::kCancel};
    SeatRoles* me = match.roles(0);
    // Cancelling here ends the picking after two tries, so a match that keeps refusing the target
    // can't hold the pilot in this state.
    if (me == nullptr || match.record(0).hand_count <= 0 || attempts_ > kTargetAttempts)
        return give_up;
    // Second thoughts come only at the first decision; a pick that was refused is followed by
    // another pick, not by a fresh roll.
    if (attempts_ == 1 && roll(options_.cancel_card_percent))
        return dice_->roll(1) == 0 ? Intent{Act::kRightClick} : give_up;

    const CardId k = match.card_in_use();
    const players::SeatRecord& mine = match.record(0);
    // River tiles the card may take.
    const auto river_pick = [&](bool for_pon) {
        std::vector<std::pair<int, int>> places;
        for (int s = 0; s < 4; ++s) {
            const players::SeatRecord& r = match.record(s);
            // A locked river is closed to a pon pick at every seat, but for the other pick seat
            // 0's own river stays open.
            const bool locked = match.in_force(s, card::kLockdown) && (for_pon || s != 0);
            for (int i = 0; i < r.river_count && !locked; ++i) {
                const players::TileSlot& t = r.river[at(i)];
                if (t.claimed == 0 && (!for_pon || me->claims.can_pon(t.tile)))
                    places.emplace_back(s, i);
            }
        }
        if (places.empty()) return give_up;
        // The draw is over tiles, not seats: a river with ten eligible tiles is ten times as
        // likely as a river with one.
        const auto [s, i] = places[at(dice_->roll(static_cast<int>(places.size()) - 1))];
        return choose(Goal::kRiver, i, s);
    };
    const auto own_discard = [&] {
        me->chooser.choose_discard();
        return choose(Goal::kHandTile,
                      std::clamp(me->chooser.cursor_position(), 0, mine.hand_count - 1));
    };
    switch (k) {
        case card::kSiltDrift:
            return river_pick(true);
        case card::kTimePivot:
            // This card asks twice: first for a tile of the pilot's own hand, then for one from a
            // river.
            return match.entry() == Entry::kSecondPick ? river_pick(false) : own_discard();
        case card::kSleeveTrick:
            return own_discard();
        case card::kFateCall:
        case card::kFutaiten: {
            int p = strong(match) ? players::StrongPlayer(match.table(), 0).reach_discard() : kNoIndex;
            // Both cards are given up when no discard leaves the hand in tenpai, rather than aimed
            // at some other tile.
            if (p == kNoIndex) p = me->actions.first_tenpai_discard();
            if (p == kNoIndex || p >= mine.hand_count) return give_up;
            return choose(Goal::kHandTile, p);
        }
        case card::kSilentTax:
        case card::kStringDance:
        case card::kMelancholia:
        case card::kNoiseCanon: {
            if (strong(match)) {
                CardAim aim;
                if (StrongCardPolicy(match).wants(0, k, aim) && aim.seat != kNoSeat)
                    return choose(Goal::kFace, 0, aim.seat);
            }
            // Card 18 halves a win: best against a seat in reach; card 12 cannot take one.
            std::vector<int> seats;
            // With only seat 2 in reach, kMelancholia collects {2} and kStringDance {1, 3}. The
            // other two cards collect nothing and so draw from all three opponents below, as does
            // a card that no seat suits.
            for (int s = 1; s <= 3; ++s) {
                const bool reaching = in_reach(match.record(s).reach_state);
                if (k == card::kMelancholia && reaching) seats.push_back(s);
                if (k == card::kStringDance && !reaching) seats.push_back(s);
            }
            if (seats.empty()) seats = {1, 2, 3};
            return choose(Goal::kFace, 0,
                          seats[at(dice_->roll(static_cast<int>(seats.size()) - 1))]);
        }
        default:
            return {};
    }
}

Autopilot::Intent Autopilot::decide_retry(const MatchController&) {
    return choose(Goal::kRetry, options_.retry ? 1 : 0);
}

// ---- acting ----

bool Autopilot::aim(const MatchController& match, int& x, int& y) const {
    // Stays empty when the goal has no place on the table; act() then drops the intent and a new
    // decision follows in the next frame.
    TileRect rect;
    const int total = match.record(0).deck_total;
    switch (intent_.goal) {
        case Goal::kHandTile:
            rect = hand_tile_rect(intent_.index);
            break;
        case Goal::kButton:
            rect = button_rect(intent_.index);
            break;
        case Goal::kCardEntry:
            rect = turn_card_rect(intent_.index, total);
            break;
        case Goal::kPreDealEntry:
            rect = pre_deal_card_rect(intent_.index, total);
            break;
        case Goal::kFace:
            rect = target_face_rect(intent_.seat);
            break;
        case Goal::kRetry:
            rect = retry_rect(intent_.index == 1);
            break;
        case Goal::kRiver: {
            const players::SeatRecord& r = match.record(intent_.seat);
            rect = river_rect(intent_.seat, r, intent_.index);
            if (rect.empty()) return false;
            // A neighbour drawn later may cover the middle: find a point it leaves.
            for (int dy = rect.h / 2; dy >= 0; dy -= 2) {
                // Tries points in steps of 2 from the middle towards the upper left corner: a
                // width of 20 gives dx 10, 8, down to 0. The match's own hit test has to name this
                // tile, or the click would pick its neighbour.
                for (int dx = rect.w / 2; dx >= 0; dx -= 2) {
                    if (river_tile_at(intent_.seat, r, rect.x + dx, rect.y + dy) == intent_.index) {
                        x = rect.x + dx;
                        y = rect.y + dy;
                        return true;
                    }
                }
            }
            return false;
        }
        case Goal::kNone:
            x = mouse_x_;
            y = mouse_y_;
            return true;
    }
    if (rect.empty()) return false;
    x = rect.x + rect.w / 2;
    y = rect.y + rect.h / 2;
    return true;
}

// Gives one press from where the match stands now: first to the goal's area, then along it, then
// confirm. The place is read from the match each frame, so no path is stored, and kNone sends
// act() to the mouse.
CommandCode Autopilot::next_key(const MatchController& match) const {
    SeatRoles* me = match.roles(0);
    const players::SeatRecord& r = match.record(0);
    const int area = match.input_area();
    const bool turn = match.state() == kHumanTurn;
    const bool pre_deal = match.state() == kHumanPreDealCard;
    switch (intent_.goal) {
        case Goal::kHandTile: {
            // In the human's turn Tab goes round from tiles to buttons to cards and back to tiles,
            // and Shift+Tab goes the other way; each goal takes the single press that leads to its
            // area.
            if (turn && area == kAreaButtons) return CommandCode::kShiftTab;
            if (turn && area == kAreaCards) return CommandCode::kTab;
            if (turn && area != kAreaHandTiles) return CommandCode::kNone;
            const int pos = me->cursor.cursor_position();
            // Confirm waits until the slot itself is marked, not just until the position matches;
            // a match without the mark yields a step to the right, and later frames walk back. The
            // clamp keeps the read within slots 0 to 8.
            if (pos == intent_.index && r.hand[at(std::clamp(pos, 0, 8))].cursor == 1)
                return CommandCode::kConfirm;
            return step_towards(pos, intent_.index, r.hand_count, CommandCode::kLeft,
                                CommandCode::kRight);
        }
        case Goal::kButton:
            if (area == kAreaHandTiles) return turn ? CommandCode::kTab : CommandCode::kNone;
            // Before the deal Tab leads from the cards to the buttons; in a turn the buttons lie
            // one step back.
            if (area == kAreaCards) return pre_deal ? CommandCode::kTab : CommandCode::kShiftTab;
            if (area != kAreaButtons) return CommandCode::kNone;
            if (match.button_cursor() == intent_.index) return CommandCode::kConfirm;
            return step_towards(match.button_cursor(), intent_.index, 4, CommandCode::kUp,
                                CommandCode::kDown);
        case Goal::kCardEntry:
        case Goal::kPreDealEntry:
            if (area == kAreaHandTiles) return turn ? CommandCode::kShiftTab : CommandCode::kNone;
            if (area == kAreaButtons) return CommandCode::kTab;
            if (area != kAreaCards) return CommandCode::kNone;
            if (match.card_cursor() == intent_.index) return CommandCode::kConfirm;
            return step_towards(match.card_cursor(), intent_.index, r.deck_total,
                                CommandCode::kLeft, CommandCode::kRight);
        case Goal::kFace:
            // Each opponent has a key of its own, so the face is named directly and there is no
            // cursor to walk.
            if (match.card_target_seat() == intent_.seat) return CommandCode::kConfirm;
            return intent_.seat == 1   ? CommandCode::kRight
                   : intent_.seat == 2 ? CommandCode::kUp
                                       : CommandCode::kLeft;
        case Goal::kRiver: {
            // Tab is repeated, one press a frame, until the wanted seat's river is shown; only
            // then does the index mean anything.
            if (match.card_target_seat() != intent_.seat) return CommandCode::kTab;
            const int n = match.record(intent_.seat).river_count;
            if (match.card_target_index() == intent_.index) return CommandCode::kConfirm;
            return step_towards(match.card_target_index(), intent_.index, n, CommandCode::kLeft,
                                CommandCode::kRight);
        }
        case Goal::kRetry:
            if (match.retry_yes() == (intent_.index == 1)) return CommandCode::kConfirm;
            return CommandCode::kLeft;
        case Goal::kNone:
            return CommandCode::kNone;
    }
    return CommandCode::kNone;
}

input::FrameInput Autopilot::act(const MatchController& match) {
    const auto stay = [&](int click) { return mouse(mouse_x_, mouse_y_, click); };
    switch (intent_.act) {
        case Act::kIdle:
            done_ = true;
            return stay(input::kClickNone);
        case Act::kRightClick:
            done_ = true;
            return stay(input::kClickRight);
        case Act::kCommand: {
            done_ = true;
            input::FrameInput in = stay(input::kClickNone);
            in.command = intent_.command;
            return in;
        }
        case Act::kKeys: {
            // The mouse first goes to its rest place, over no hit area, which costs a frame
            // without a key. The input is built before the members change, so it still carries the
            // old position as the previous one.
            if (mouse_x_ != kRestX || mouse_y_ != kRestY) {
                const input::FrameInput in = mouse(kRestX, kRestY, input::kClickNone);
                mouse_x_ = kRestX;
                mouse_y_ = kRestY;
                return in;
            }
            const CommandCode key = next_key(match);
            if (key == CommandCode::kNone || key_presses_ >= kMaxKeyPresses) {
                // The goal stays and only the means change. The call below goes one level deep, as
                // the act is now kClick.
                intent_.act = Act::kClick;  // the keys cannot get there: use the mouse
                return act(match);
            }
            ++key_presses_;
            // Other keys leave the intent open, so the next frame carries on towards the same
            // goal.
            if (key == CommandCode::kConfirm) done_ = true;
            input::FrameInput in = stay(input::kClickNone);
            in.command = key;
            return in;
        }
        case Act::kClick: {
            int x = 0, y = 0;
            if (!aim(match, x, y)) {
                done_ = true;
                return stay(input::kClickNone);
            }
            // From 700, 450 to a button at 300, 400 the first frame only moves and the second
            // clicks. If the goal's place shifts in between, the comparison fails and the mouse
            // moves again before it clicks.
            const bool there = x == mouse_x_ && y == mouse_y_;
            const input::FrameInput in = mouse(x, y, there ? input::kClickLeft : input::kClickNone);
            mouse_x_ = x;
            mouse_y_ = y;
            if (there) done_ = true;
            return in;
        }
    }
    done_ = true;
    return stay(input::kClickNone);
}

}  // namespace match
