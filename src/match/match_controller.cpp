// The match controller: construction, per-frame entry, state table, seat and drawing helpers.
#include "match/match_controller.h"

#include <utility>

#include "data/tile_wall.h"
#include "match/match_screens.h"
#include "players/seat_record.h"

namespace match {
namespace {

// Converts signed seat, state and card numbers for array indexing. It checks no range, and a
// negative number would become a huge index, so the range has to be settled before the call.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// Members are built in the order the class declares them, not the order listed here. human_ is
// handed hand_, table_ and screen_, and panels_ is handed screen_, so those must stay declared
// ahead of them. The settings are copied, while the screen is only referenced. waits_at_once_
// stays false without a clock, whatever the sources ask for.
MatchController::MatchController(const MatchSettings& settings, view::MatchScreen& screen,
                                 MatchObserver* observer, const MatchSources& sources)
    : settings_(settings),
      battle_kind_(settings.battle_kind),
      stage_(settings.stage),
      screen_(screen),
      screen_draws_nothing_(dynamic_cast<const NullMatchScreen*>(&screen) != nullptr),
      panels_(screen_),
      human_(*this, hand_, table_, screen_),
      clock_(sources.clock),
      waits_at_once_(sources.waits_at_once && sources.clock != nullptr),
      observer_(observer) {
    // Dice are replaced only when some were given; otherwise the table keeps the ones it was built
    // with.
    if (sources.dice != nullptr) table_.use_dice(*sources.dice);
    table_.sounds = sources.sounds;
    decision_times_ = sources.decision_times;
    players_ = sources.players;
    // The seats redraw points and flash the table through the match's own screen.
    table_.screen = &screen_;
    // Card ids start at 0, so the zeros of a value-initialised array would read as card 0 having
    // been played. The slots need the explicit empty marker.
    played_cards_.fill(mosaiq::kEmptyCardSlot);
}

MatchController::~MatchController() {
    // The table goes first, so a pending wait never calls back into a
    // half-destroyed match.
    actions_.reset();
    // The screen belongs to the caller, so the match calls release on it and leaves its lifetime
    // alone.
    screen_.release();
    for (auto& seat : seats_) seat.reset();
    yaku_.reset();
}

bool MatchController::run_due_waits() {
    if (clock_ == nullptr) return false;
    // As the frame loop polls a match's table: only while its wait is pending.
    if (actions_ && actions_->has_key(kWaitKey)) actions_->run_due();
    // True says only that the match has its own clock, not that a wait was pending or ran.
    return true;
}

// Assigning a fresh value over hand_ keeps the same object, the one the constructor handed to
// human_. Match-wide values such as the chip pot, the cycle and the seats are left as they are.
bool MatchController::reset_hand_state() {
    hand_ = HandState{};
    human_.reset();
    return true;
}

// Built once on first use and then shared by all controllers, which works because an entry holds
// no match: the step receives the controller as an argument. A new state needs its row here, or
// update answers it with a failure.
const std::array<MatchController::StateEntry, kStateCount>& MatchController::state_table() {
    using M = MatchController;
    static const std::array<StateEntry, kStateCount> table = [] {
        // Value-initialising leaves step null in each row not filled below, and both update and
        // run_states treat a null step as a failure.
        std::array<StateEntry, kStateCount> t{};
        t[kSetup] = {&M::match_step<&M::st_setup>, false, 0};
        t[kHandStart] = {&M::match_step<&M::st_hand_start>, false, 0};
        t[kQuotaPanel] = {&M::match_step<&M::st_quota_panel>, false, 0};
        t[kCycleBanner] = {&M::match_step<&M::st_cycle_banner>, false, 0};
        t[kDeal] = {&M::match_step<&M::st_deal>, false, 0};
        t[kHumanPreDealCard] = {&M::human_step<&HumanInput::pre_deal_card>, true, 0};
        // The computer blocks have one state per seat 1 to 3 and start at seat 1, hence the minus
        // one: seat 3 draws in kComDraw + 2. draw_state_of, turn_state_of and call_check_state_of
        // in the class use the same layout, so they must change together.
        for (int s = 1; s <= 3; ++s) {
            t[at(kComPreDealCard + s - 1)] = {&M::match_step<&M::st_com_pre_deal_card>, false, s};
            t[at(kComDraw + s - 1)] = {&M::match_step<&M::st_com_draw>, false, s};
            t[at(kComTurn + s - 1)] = {&M::match_step<&M::st_com_turn>, false, s};
            t[at(kComCallCheck + s - 1)] = {&M::match_step<&M::st_com_call_check>, false, s};
            t[at(kComCall + s - 1)] = {&M::match_step<&M::st_com_call>, false, s};
        }
        t[kHumanDraw] = {&M::match_step<&M::st_human_draw>, false, 0};
        t[kHumanTurn] = {&M::human_step<&HumanInput::turn>, true, 0};
        t[kHumanCallCheck] = {&M::match_step<&M::st_human_call_check>, false, 0};
        t[kHumanCallChoice] = {&M::human_step<&HumanInput::call_choice>, true, 0};
        // Unlike the computer blocks, this one includes seat 0, so the seat is added without an
        // offset: seat 2 calls in kPon + 2.
        for (int s = 0; s <= 3; ++s) t[at(kPon + s)] = {&M::match_step<&M::st_pon>, false, s};
        t[kReach] = {&M::match_step<&M::st_reach>, false, 0};
        t[kSelfDrawnWin] = {&M::match_step<&M::st_self_drawn_win>, false, 0};
        t[kDiscardWin] = {&M::match_step<&M::st_discard_win>, false, 0};
        t[kWinCheck] = {&M::match_step<&M::st_win_check>, false, 0};
        t[kHumanCardTarget] = {&M::human_step<&HumanInput::card_target>, true, 0};
        t[kCardDeclaration] = {&M::match_step<&M::st_card_declaration>, false, 0};
        t[kCardEffect] = {&M::match_step<&M::st_card_effect>, false, 0};
        t[kRevealWinner] = {&M::match_step<&M::st_reveal_winner>, false, 0};
        t[kRevealWinnerSecond] = {&M::match_step<&M::st_reveal_winner_second>, false, 0};
        t[kShowYaku] = {&M::match_step<&M::st_show_yaku>, false, 0};
        t[kSettlement] = {&M::match_step<&M::st_settlement>, false, 0};
        t[kCollectCards] = {&M::match_step<&M::st_collect_cards>, false, 0};
        t[kExhaustiveDraw] = {&M::match_step<&M::st_exhaustive_draw>, false, 0};
        t[kFinalStandings] = {&M::match_step<&M::st_final_standings>, false, 0};
        t[kQuotaResult] = {&M::match_step<&M::st_quota_result>, false, 0};
        t[kQuotaVerdict] = {&M::match_step<&M::st_quota_verdict>, false, 0};
        t[kRetryPrompt] = {&M::human_step<&HumanInput::retry_prompt>, true, 0};
        t[kWaitClick] = {&M::match_step<&M::st_wait_click>, false, 0};
        t[kWaitTimer] = {&M::match_step<&M::st_wait_timer>, false, 0};
        // 31 and 37 have no handler; 50 is answered by update itself.
        return t;
    }();
    return table;
}

// Runs one state's handler per call. Handlers move the match on by changing state_, and the new
// state is not run until the next call.
int MatchController::update(const FrameInput& input) {
    if (deferred_failure_) return kUpdateFailure;
    // Copied because the step may change state_, while the retry prompt test below must ask which
    // state was actually run.
    const int s = state_;
    if (s == kFinished) return kUpdateMatchOver;
    if (s < 0 || s >= kStateCount) return kUpdateFailure;
    const StateEntry& entry = state_table()[at(s)];
    const int result = entry.step != nullptr ? entry.step(*this, input, entry.seat) : kFailed;
    if (result == kFailed) return kUpdateFailure;
    // A match-over result ends the match only when it comes from the retry prompt; from another
    // state it counts as carrying on.
    if (s == kRetryPrompt && result == kMatchOverResult) return kUpdateMatchOver;
    return kUpdateContinue;
}

// The totals live in `run` and go on across calls, so the caller can resume with the same object
// after a pause. Reaching the limit and stopping for input or a wait both answer kUpdateContinue;
// comparing run.ran with run.limit shows whether the limit was reached.
int MatchController::run_states(const FrameInput& input, StateRun& run) {
    const auto& table = state_table();
    while (run.ran < run.limit) {
        const int s = state_;
        // Tested before anything is counted, so a state that is left for update to run does not
        // appear in the totals.
        if (reads_input(s) || (actions_ && actions_->count() > 0)) return kUpdateContinue;
        // Counts entries, not frames: if kHandStart runs twice in a row, the second run finds
        // last_state already set to it and adds nothing.
        if (s == kHandStart && run.last_state != kHandStart) ++run.hand_starts;
        run.last_state = s;
        // Taken before the step, because a step that enters another state overwrites prev_state_.
        run.last_prev_state = prev_state_;
        ++run.ran;
        if (deferred_failure_) return kUpdateFailure;
        if (s == kFinished) return kUpdateMatchOver;
        if (s < 0 || s >= kStateCount) return kUpdateFailure;
        // The states that read no input are the match's own: no human handler among them.
        const StateEntry& entry = table[at(s)];
        if (entry.step == nullptr || entry.human || entry.step(*this, input, entry.seat) == kFailed)
            return kUpdateFailure;
    }
    return kUpdateContinue;
}

bool MatchController::quota_met() const { return quota_.met(); }

// Accepts any number without a range check; one outside the table shows up as a failure at the
// next update. Entering the current state again is recorded too, and then prev_state_ equals
// state_.
bool MatchController::enter(int s, Entry entry) {
    prev_state_ = state_;
    state_ = s;
    entry_ = entry;
    return true;
}

// ---- seats ----

int MatchController::prev_seat(int s) { return players::valid_seat(s) ? (s + 3) % 4 : kNoSeat; }
// Seats wrap, so seat 3 is followed by seat 0. The neighbour functions answer kNoSeat for an
// invalid seat instead of letting the modulo turn it into a real one. prev_seat adds 3 rather than
// subtracting 1 so that seat 0 gives 3 and not a negative remainder.
int MatchController::next_seat(int s) { return players::valid_seat(s) ? (s + 1) % 4 : kNoSeat; }
int MatchController::opposite_seat(int s) { return players::valid_seat(s) ? (s + 2) % 4 : kNoSeat; }

SeatRoles* MatchController::roles(int seat) const {
    return players::valid_seat(seat) ? seats_[at(seat)].get() : nullptr;
}

// Returns a reference to the live record, so a caller that keeps it sees later changes. Before the
// seat's roles exist, even a valid seat gets the shared empty record. The local kNoSeat is that
// record and hides the seat constant of the same name inside this function.
const players::SeatRecord& MatchController::record(int seat) const {
    static const players::SeatRecord kNoSeat{};
    const players::SeatRecord* r = roles(seat) != nullptr ? table_.seat(seat) : nullptr;
    return r != nullptr ? *r : kNoSeat;
}

bool MatchController::in_force_anywhere(CardId card) const {
    for (int s = 0; s < 4; ++s) {
        if (in_force(s, card)) return true;
    }
    return false;
}

// A `seat` outside 0 to 3 excludes nobody, so the answer is then the same as in_force_anywhere.
bool MatchController::in_force_on_others(int seat, CardId card) const {
    for (int s = 0; s < 4; ++s) {
        if (s != seat && in_force(s, card)) return true;
    }
    return false;
}

// Writes the mark on all seated players, so setting one dealer clears the previous one. A number
// outside 0 to 3 leaves no dealer. Seats without roles are skipped and do not make the call fail.
bool MatchController::set_dealer_seat(int s) {
    for (int i = 0; i < 4; ++i) {
        if (SeatRoles* r = roles(i)) r->status.set_dealer(i == s ? 1 : 0);
    }
    return true;
}

int MatchController::dealer_seat() const {
    for (int i = 0; i < 4; ++i) {
        if (const SeatRoles* r = roles(i); r && r->status.dealer() == 1) return i;
    }
    return kNoSeat;
}

// Works as set_dealer_seat does: the old mark is cleared in the same pass, and a number outside 0
// to 3 clears it everywhere.
bool MatchController::set_last_winner_seat(int s) {
    for (int i = 0; i < 4; ++i) {
        if (SeatRoles* r = roles(i)) r->status.set_last_winner(i == s ? 1 : 0);
    }
    return true;
}

int MatchController::last_winner_seat() const {
    for (int i = 0; i < 4; ++i) {
        if (const SeatRoles* r = roles(i); r && r->status.last_winner() == 1) return i;
    }
    return kNoSeat;
}

// Worked out from the seats' hand results on each call, not stored. If several seats held a
// winning result, the lowest seat number would be returned.
int MatchController::winner() const {
    for (int i = 0; i < 4; ++i) {
        const SeatRoles* r = roles(i);
        if (r == nullptr) continue;
        const int h = r->status.hand_result();
        if (h == players::kWonOnDiscard || h == players::kWonBySelfDraw) return i;
    }
    return kNoSeat;
}

// kNoSeat when nobody dealt in. one_shot and first_turn_bonus rely on this to tell a self-drawn
// win from a win on a discard.
int MatchController::loser() const {
    for (int i = 0; i < 4; ++i) {
        if (const SeatRoles* r = roles(i); r && r->status.hand_result() == players::kDealtIn)
            return i;
    }
    return kNoSeat;
}

// Finds only a reach that is announced; a seat whose state is already kReach or kDoubleReach is
// not returned.
int MatchController::reaching_seat() const {
    for (int i = 0; i < 4; ++i) {
        if (const SeatRoles* r = roles(i); r && r->status.reach_state() == players::kReachAnnounced)
            return i;
    }
    return kNoSeat;
}

// Needs a winner in reach who has not discarded since, and no claimed tile among the latest
// discards between the reach and the win. It reads hand results and rivers, so both must still be
// those of the finished hand.
bool MatchController::one_shot() const {
    const int w = winner();
    if (!players::valid_seat(w)) return false;
    const players::SeatRecord& wr = record(w);
    if (wr.reach_state != players::kReach && wr.reach_state != players::kDoubleReach) return false;
    // The reach discard must still be the winner's last one. With index 5 and six discards, 5
    // equals 6 - 1; a seventh discard would make it 6 and end the chance.
    if (wr.reach_discard_index != wr.river_count - 1) return false;
    const int l = loser();
    // Walks backwards through the turn order to the winner. With winner 1 and loser 3 it checks
    // seats 2 and 1, while a self-drawn win by seat 1 checks 0, 3, 2 and 1. The loser's last
    // discard is left out, being the tile won on.
    int s = players::valid_seat(l) ? prev_seat(l) : prev_seat(w);
    for (int step = 0; step < 4; ++step) {
        const players::SeatRecord& r = record(s);
        if (r.river_count > 0 && r.river[at(r.river_count - 1)].claimed != 0) return false;
        // Leaves after the winner's own river has been tested, so a claimed reach discard also
        // rules out the bonus.
        if (s == w) break;
        s = prev_seat(s);
    }
    return true;
}

// Applies only while the winner's river is empty. A self-drawn win gives the dealer kTenhou and
// the others kChiihou; a win on a discard gives kRenhou, and only to a non-dealer. A claimed
// discard found on the way cancels all three.
int MatchController::first_turn_bonus() const {
    const int w = winner();
    if (!players::valid_seat(w)) return mosaiq::kNoFirstTurnBonus;
    const players::SeatRecord& wr = record(w);
    if (wr.river_count != 0) return mosaiq::kNoFirstTurnBonus;
    const int l = loser();
    if (!players::valid_seat(l)) {
        for (int k = 0; k < 4; ++k) {
            const players::SeatRecord& r = record((w + k) % 4);
            if (r.river_count > 0 && r.river[0].claimed != 0) return mosaiq::kNoFirstTurnBonus;
        }
        return wr.is_dealer == 1 ? mosaiq::kTenhou : mosaiq::kChiihou;
    }
    // Only the seats from the one before the loser back to the winner are tested. For winner 2 and
    // loser 0 these are seats 3 and 2; seat 1 is not looked at.
    int s = prev_seat(l);
    for (int step = 0; step < 4; ++step) {
        const players::SeatRecord& r = record(s);
        if (r.river_count > 0 && r.river[at(r.river_count - 1)].claimed != 0)
            return mosaiq::kNoFirstTurnBonus;
        if (s == w) break;
        s = prev_seat(s);
    }
    return wr.is_dealer == 1 ? mosaiq::kNoFirstTurnBonus : mosaiq::kRenhou;
}

// All four seats must have roles. The markers are changed seat by seat, so a failure part way
// leaves the earlier seats already updated.
bool MatchController::set_active_seat(int seat) {
    if (seat < 0 || seat > 3) return false;
    for (int i = 0; i < 4; ++i) {
        SeatRoles* r = roles(i);
        if (r == nullptr || !r->hand.set_acting_marker(i == seat ? 1 : 0)) return false;
    }
    return true;
}

int MatchController::active_seat() const {
    for (int i = 0; i < 4; ++i) {
        if (const SeatRoles* r = roles(i); r && r->hand.acting_marker() != 0) return i;
    }
    return kNoSeat;
}

// The full drawing path behind refresh_seat, which handles a screen that draws nothing by itself.
// An unknown part or a seat without roles fails before the screen is touched.
bool MatchController::draw_seat(int seat, int part, bool present) {
    if (roles(seat) == nullptr) return false;
    const players::SeatRecord& r = record(seat);
    bool ok = false;
    switch (part) {
        case players::kAreaHand:
            ok = screen_.draw_seat_row(seat, part, r.hand, r.hand_count);
            break;
        case players::kAreaMelds:
            ok = screen_.draw_seat_row(seat, part, r.melds, r.meld_count);
            break;
        case players::kAreaRiver:
            ok = screen_.draw_seat_row(seat, part, r.river, r.river_count);
            break;
        default:
            return false;
    }
    // A row that failed to draw is not presented. Without `present` the row is only drawn, so a
    // caller can draw several and present them together.
    return ok && (!present || screen_.present());
}

bool MatchController::refresh_card_icons(int seat) {
    if (roles(seat) == nullptr) return false;
    return screen_.show_card_icons(seat, record(seat).card_state);
}

// ---- shared drawing helpers ----

bool MatchController::show_points(int seat) {
    const SeatRoles* r = roles(seat);
    return r != nullptr && screen_.draw_points(seat, r->status.points());
}

bool MatchController::show_card_count(int seat) {
    const SeatRoles* r = roles(seat);
    return r != nullptr && screen_.draw_card_count(seat, r->status.deck_size());
}

bool MatchController::show_played_cards() { return screen_.draw_cards_in_play(played_cards_); }

bool MatchController::take_out_of_force(int seat, CardId card) {
    SeatRoles* r = roles(seat);
    if (r == nullptr) return false;
    // Read before the state is cleared, so the observer hears of an expiry only if the card was in
    // force. Taking out a card that was not in force succeeds silently.
    const bool was = r->status.card_state(card) == 1;
    if (!r->status.set_card_state(card, 0)) return false;
    if (was) events().on_expire(seat, card);
    return true;
}

// Packs the tiles without gaps: three meld entries fill slots 0 to 2 and six hand tiles fill 3 to
// 8. Copying stops at nine, and slots left over hold kNoTile.
std::array<TileId, 9> MatchController::nine_tiles(int seat) const {
    std::array<TileId, 9> out{};
    out.fill(mosaiq::kNoTile);
    const players::SeatRecord& r = record(seat);
    int k = 0;
    for (int i = 0; i < r.meld_count && k < 9; ++i) out[at(k++)] = r.melds[at(i)].tile;
    for (int i = 0; i < r.hand_count && k < 9; ++i) out[at(k++)] = r.hand[at(i)].tile;
    return out;
}

// A seat without roles reads as 0, which looks the same here as a seat with no points left.
std::array<int, 4> MatchController::all_points() const {
    std::array<int, 4> p{};
    for (int s = 0; s < 4; ++s) {
        if (const SeatRoles* r = roles(s)) p[at(s)] = r->status.points();
    }
    return p;
}

// ---- draws and discards, with the record told ----

bool MatchController::draw_for(int seat, bool planned) {
    SeatRoles* r = roles(seat);
    if (r == nullptr) return false;
    // What the draw can change and the record needs: the hand's size and the cards in force.
    const players::SeatRecord& rec = record(seat);   // live: read again after the draw
    // The planned tiles are indexed by the hand size before the draw: with eight tiles held, the
    // plan is entry 8. The size must be taken now because `rec` changes with the draw.
    const int count_before = rec.hand_count;
    const TileId plan = count_before >= 0 && count_before < players::kHandSlots
                            ? rec.planned_draws[at(count_before)]
                            : mosaiq::kNoTile;
    // A copy, not a reference, so the states before the draw can be compared with the live record
    // afterwards.
    const auto cards_before = rec.card_state;
    const bool ok = planned ? r->actions.draw(kNoIndex, 1) : r->actions.draw_plain();
    if (!ok) return false;
    // Success without a new tile, so no draw is reported to the observer.
    if (rec.hand_count <= count_before) return true;  // a full hand draws nothing
    const TileId tile = rec.hand[at(rec.hand_count - 1)].tile;
    DrawSource source = DrawSource::kWall;
    if (cards_before == rec.card_state) {
        // No card ran out with this draw, as with nearly every draw: only cards still in force
        // can have shaped it.
        const bool shaped = (cards_before[at(mosaiq::card::kKourinShuu)] == 1 && tile == 1) ||
                            cards_before[at(mosaiq::card::kTileHarvest)] == 1;
        // The plan is tested before the cards, so a tile that matches it is reported as planned
        // even while a card that could have shaped it is in force. With neither, the source stays
        // kWall.
        if (planned && plan != mosaiq::kNoTile && plan == tile)
            source = DrawSource::kPlanned;
        else if (shaped)
            source = DrawSource::kCard;
        events().on_draw(seat, tile, table_.tile_wall().remaining(), source);
        return true;
    }
    // Reached only when the draw changed some card's state, so each of the four cards is judged by
    // its state both before and after.
    bool shaped = false;
    for (CardId c : {mosaiq::card::kKourinShuu, mosaiq::card::kTileHarvest, mosaiq::card::kFateCall,
                     mosaiq::card::kFutaiten}) {
        // For kFateCall and kFutaiten, running out with this draw is the sign that they shaped it.
        // The other two are excluded here because they count only while still in force, as tested
        // below; kKourinShuu also needs tile 1.
        if (cards_before[at(c)] == 1 && rec.card_state[at(c)] == 0 &&
            c != mosaiq::card::kKourinShuu && c != mosaiq::card::kTileHarvest)
            shaped = true;
        if (c == mosaiq::card::kKourinShuu && cards_before[at(c)] == 1 && tile == 1 &&
            rec.card_state[at(c)] == 1)
            shaped = true;
        if (c == mosaiq::card::kTileHarvest && cards_before[at(c)] == 1 &&
            rec.card_state[at(c)] == 1)
            shaped = true;
    }
    if (planned && plan != mosaiq::kNoTile && plan == tile)
        source = DrawSource::kPlanned;
    else if (shaped)
        source = DrawSource::kCard;
    // The draw is reported first and the cards that ran out with it afterwards, so an observer
    // sees the expiries as following from the draw.
    events().on_draw(seat, tile, table_.tile_wall().remaining(), source);
    for (int c = 0; c < mosaiq::kCardCount; ++c) {
        if (cards_before[at(c)] == 1 && rec.card_state[at(c)] == 0)
            events().on_expire(seat, c);
    }
    return true;
}

bool MatchController::discard_for(int seat, int position) {
    SeatRoles* r = roles(seat);
    if (r == nullptr) return false;
    // Points, tile and river index are read before the discard changes them, as the observer is
    // told only at the end.
    const int points_before = r->status.points();
    const TileId tile = r->hand.hand_tile(position);
    const int index = r->actions.next_discard_index();
    // Short-circuits, so the screen presents only after the discard and its redraw succeeded. A
    // failure anywhere in this method returns before the observer is told.
    if (!r->actions.discard(position) || !refresh_seat(seat, players::kAreaHand) ||
        !screen_.present())
        return false;
    // Keeps the hand as it stands right after the discard on screen for a moment, before
    // after_discard runs and the row is drawn again.
    pause(kTileStepMs);
    if (!r->actions.after_discard() || !refresh_seat(seat, players::kAreaHand)) return false;
    // Positive when the seat lost points: falling from 5000 to 4000 gives 1000, and a gain would
    // be negative. The points are redrawn only if they changed.
    const int charge = points_before - r->status.points();
    if (charge != 0 && !show_points(seat)) return false;
    events().on_discard(seat, tile, index, charge);
    return true;
}

// The discard must already have been made, because the reach is tied to hand_.discard_index.
bool MatchController::declare_reach_for(int seat) {
    SeatRoles* r = roles(seat);
    if (r == nullptr || !r->actions.declare_reach(hand_.discard_index)) return false;
    // Counted only once the seat's reach was accepted, so a refused one leaves the pot alone. A
    // drawing failure below still returns false with the chip counted and the observer told.
    ++chip_pot_;
    events().on_reach(seat, r->status.reach_state() == players::kDoubleReach, hand_.discard_index);
    return screen_.draw_reach_chips(chip_pot_) && show_points(seat);
}

}  // namespace match
