// The end of a hand: reach, the two kinds of win, showing the win, the settlement and the
// exhaustive draw.
#include <algorithm>

#include "data/score_settlement.h"
#include "match/match_controller.h"

namespace match {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

bool in_reach(int reach_state) {
    return reach_state == players::kReach || reach_state == players::kDoubleReach;
}

}  // namespace

// ---- reach and wins ----

int MatchController::st_reach(const FrameInput&, int) {
    const int s = reaching_seat();
    if (!players::valid_seat(s)) return kFailed;
    hand_.can_reach = 0;
    if (!panels_.open_cutin() ||
        !screen_.show_action_cutin(roles(s)->status.character(), view::kActionReach))
        return kFailed;
    table_.play_effect(audio::kEffectReach);
    if (!screen_.present()) return kFailed;
    return timed_wait(kTimedWaitMs);
}

int MatchController::st_self_drawn_win(const FrameInput&, int) {
    const int s = winner();
    if (!players::valid_seat(s)) return kFailed;
    if (!roles(s)->actions.clear_cursor_and_show() || !refresh_seat(s, players::kAreaHand))
        return kFailed;
    set_last_winner_seat(s);
    if (!screen_.present() || !panels_.open_cutin() ||
        !screen_.show_action_cutin(roles(s)->status.character(), view::kActionTsumo) ||
        !screen_.present())
        return kFailed;
    return timed_wait(kTimedWaitMs);
}

int MatchController::st_discard_win(const FrameInput&, int) {
    const int w = winner();
    const int l = loser();
    if (!players::valid_seat(w) || !players::valid_seat(l)) return kFailed;
    SeatRoles* me = roles(w);
    if (in_force(w, mosaiq::card::kRainbowSnap)) {
        if (!panels_.open_cutin() ||
            !screen_.show_action_cutin(me->status.character(), view::kActionRon) ||
            !screen_.present())
            return kFailed;
        table_.play_effect(audio::kEffectTileOpen);
        return timed_wait(kTimedWaitMs);
    }
    if (!me->claims.show_hand_for_call() || !refresh_seat(w, players::kAreaHand) ||
        !screen_.present() || !me->claims.add_won_tile(hand_.discard_tile) ||
        !refresh_seat(w, players::kAreaHand))
        return kFailed;
    set_last_winner_seat(w);
    if (!roles(l)->claims.mark_called(hand_.discard_index) ||
        !refresh_seat(l, players::kAreaRiver) || !screen_.present() || !panels_.open_cutin() ||
        !screen_.show_action_cutin(me->status.character(), view::kActionRon) || !screen_.present())
        return kFailed;
    return timed_wait(kTimedWaitMs);
}

int MatchController::st_win_check(const FrameInput&, int) {
    const int w = winner();
    if (!players::valid_seat(w)) return kFailed;
    if (!in_force(w, mosaiq::card::kRainbowSnap)) {
        set_state(kRevealWinner);
        return kCarryOn;
    }
    return break_call(w, view::kActionRonBroken);
}

// ---- showing the win ----

int MatchController::st_reveal_winner(const FrameInput&, int) {
    const int w = winner();
    if (!players::valid_seat(w)) return kFailed;
    SeatRoles* me = roles(w);
    const std::array<TileId, 9> held = nine_tiles(w);
    if (!me->hand.hide_hand() || !me->hand.resolve_jokers() || !me->hand.sort_hand() ||
        !refresh_seat(w, players::kAreaHand) || !screen_.present())
        return kFailed;
    const std::array<TileId, 9> tiles = nine_tiles(w);
    const mosaiq::YakuResult result = yaku_->evaluate(tiles);
    const int from = loser();
    events().on_win(w, players::valid_seat(from) ? from : kNoSeat, held, tiles, result.name.view(),
                    result.value);
    return timed_wait(kShortTimedWaitMs);
}

int MatchController::st_reveal_winner_second(const FrameInput&, int) {
    const int w = winner();
    if (!players::valid_seat(w)) return kFailed;
    if (!roles(w)->hand.show_hand() || !refresh_seat(w, players::kAreaHand) || !screen_.present())
        return kFailed;
    return timed_wait(kShortTimedWaitMs);
}

int MatchController::st_show_yaku(const FrameInput&, int) {
    const int w = winner();
    if (!players::valid_seat(w)) return kFailed;
    const mosaiq::YakuResult result = yaku_->evaluate(nine_tiles(w));
    if (result.complete != 1) return kFailed;
    if (!panels_.open_yaku_area() || !screen_.show_yaku_panel(result.name.view())) return kFailed;
    table_.play_effect(audio::kEffectYaku);
    if (!screen_.present()) return kFailed;
    return timed_wait(kTimedWaitMs);
}

int MatchController::st_settlement(const FrameInput&, int) {
    const int w = winner();
    if (!players::valid_seat(w)) return kFailed;
    const mosaiq::YakuResult result = yaku_->evaluate(nine_tiles(w));
    const players::SeatRecord& wr = record(w);   // read before the points move

    mosaiq::SettlementInput in;
    in.winner_seat = w;
    in.loser_seat = loser();
    in.dealer_seat = dealer_seat();
    in.win_kind =
        wr.hand_result == players::kWonBySelfDraw ? mosaiq::kWinSelfDrawn : mosaiq::kWinOnDiscard;
    in.hand_points = result.value;
    in.open_hand = wr.meld_count > 0 ? 1 : 0;
    in.one_shot = one_shot() ? 1 : 0;
    in.double_reach = wr.reach_state == players::kDoubleReach ? 1 : 0;
    in.chip_count = 0;
    if (in_reach(wr.reach_state)) {
        in.chip_count = chip_pot_;
        chip_pot_ = 0;
        if (!screen_.draw_reach_chips(0)) return kFailed;
    }
    in.first_turn_bonus = first_turn_bonus();
    const bool half = in_force(w, mosaiq::card::kMelancholia);
    const bool twice = in_force(w, mosaiq::card::kDoubleHorn);
    in.multiplier = half && !twice ? 0.5 : (twice && !half ? 2.0 : 1.0);

    const mosaiq::SettlementResult paid = mosaiq::ScoreSettlement{}.settle(in);
    for (int s = 0; s < 4; ++s) {
        const int delta = paid.seat_delta[at(s)];
        const bool ok =
            delta >= 0 ? roles(s)->status.add_points(delta) : roles(s)->status.sub_points(-delta);
        if (!ok || !show_points(s)) return kFailed;
    }
    SettleEvent settled{in, paid.seat_delta, {}};
    const std::array<int, 4> points = all_points();
    for (int s = 0; s < 4; ++s) settled.points[at(s)] = points[at(s)];
    events().on_settle(settled);

    view::HandResultView panel;
    panel.title = result.name.view();
    panel.result = paid;
    panel.dealer_won = w == in.dealer_seat ? 1 : 0;
    for (int s = 0; s < 4; ++s) panel.characters[at(s)] = roles(s)->status.character();
    if (!panels_.open_centre() || !screen_.show_hand_result(panel)) return kFailed;
    table_.play_effect(audio::kEffectScoreCount);
    if (!screen_.present()) return kFailed;

    if (quota_.yaku_done == 0 && w == 0 && result.name.view() == quota_.yaku_name) {
        quota_.yaku_done = 1;
        for (int i = 0; i < 6; ++i) roles(0)->status.set_planned_draw(mosaiq::kNoTile, i);
    }
    return click_wait();
}

// ---- exhaustive draw ----

bool MatchController::reveal_all_hands() {
    for (int s = 0; s < 4; ++s) {
        if (!roles(s)->hand.turn_face_up()) return false;
    }
    table_.play_effect(audio::kEffectTileOpen);
    return true;
}

int MatchController::st_exhaustive_draw(const FrameInput& input, int) {
    // The hands turn face up once, with one reveal sound; later frames only redraw them.
    const bool entering = !exhaustive_told_;
    if (entering) {
        exhaustive_told_ = true;
        events().on_exhaustive(all_points(), chip_pot_);
    }
    if (!panels_.centre_open() && !panels_.open_centre()) return kFailed;
    if (!screen_.show_exhaustive_draw()) return kFailed;
    if (!in_force_anywhere(mosaiq::card::kCatastrophe)) {
        if (entering && !reveal_all_hands()) return kFailed;
        for (int s = 0; s < 4; ++s) {
            if (!refresh_seat(s, players::kAreaHand)) return kFailed;
        }
    }
    if (!screen_.present()) return kFailed;
    if (is_go_on(input)) {
        if (!panels_.close_centre()) return kFailed;
        set_state(kHandStart);
    }
    return kCarryOn;
}

}  // namespace match
