// Set-up and the flow of one hand: start, deal, draws and turns, the call chain and pon.
#include <algorithm>

#include "data/score_settlement.h"
#include "data/tile_wall.h"
#include "match/match_controller.h"

#include "players/strong_player.h"
#include "platform/platform.h"
#include "view/scene_tables.h"

namespace match {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

bool in_reach(int reach_state) {
    return reach_state == players::kReach || reach_state == players::kDoubleReach;
}

// The six orders of the three computer blocks, chosen by a roll of 0..5.
constexpr std::array<std::array<int, 3>, 6> kComputerOrders{{
    {1, 2, 3},
    {1, 3, 2},
    {2, 1, 3},
    {2, 3, 1},
    {3, 1, 2},
    {3, 2, 1},
}};

}  // namespace

// ---- set-up ----

int MatchController::st_setup(const FrameInput&, int) {
    events().on_setup();
    if (!actions_)
        actions_ = clock_ != nullptr
                       ? std::make_unique<MatchActionTable>(*clock_)
                       : std::make_unique<MatchActionTable>(view::SceneTableSlot::kMatchController);
    if (!screen_.prepare(stage_)) {
        failure_reason_ = platform::last_error();
        return kFailed;
    }
    // A replay starts from a table with no panel left open.
    if (!panels_.close_centre() || !panels_.close_cutin() || !panels_.close_yaku_area())
        return kFailed;

    for (auto& seat : seats_) seat.reset();

    cycle_ = 1;
    hand_in_cycle_ = 0;
    hand_started_ = 1;
    chip_pot_ = 0;
    played_cards_.fill(mosaiq::kEmptyCardSlot);
    played_count_ = 0;
    exhaustive_told_ = false;

    std::array<int, 4> blocks{0, 1, 2, 3};
    if (battle_kind_ >= 0 && battle_kind_ <= 4) {
        const auto& order = kComputerOrders[at(std::clamp(table_.roll(5), 0, 5))];
        for (int s = 1; s <= 3; ++s) blocks[at(s)] = order[at(s - 1)];
    }
    std::array<int, 4> characters{};
    std::array<std::array<int, mosaiq::kCardCount>, 4> decks{};
    for (int j = 0; j < 4; ++j) {
        const SeatSettings& block = settings_.seats[at(blocks[at(j)])];
        players::SeatSetup setup;
        setup.seat = j;
        setup.character = block.character;
        setup.is_dealer = j == 0 ? 1 : 0;
        for (int c = 0; c < mosaiq::kCardCount; ++c) setup.deck[at(c)] = block.card_count[at(c)];
        setup.extra = block.deck_size;
        seats_[at(j)] = std::make_unique<SeatRoles>(table_, setup);
        characters[at(j)] = block.character;
        decks[at(j)] = setup.deck;
    }
    for (auto& seat : seats_) {
        if (!seat->reset_all()) return kFailed;
    }
    if (!yaku_) {
        yaku_ = std::make_unique<mosaiq::YakuTable>();
        const mosaiq::LoadReport report = yaku_->load_report();
        if (!report.ok) {
            yaku_.reset();
            failure_reason_ = mosaiq::describe_load_failure(mosaiq::YakuTable::kFilePath, report);
            return kFailed;
        }
    }
    // The strong seats' outlook is built here, with the tables loaded, rather than in the
    // first decision.
    for (int s = 0; s < kSettingsSeats; ++s) {
        if (strong(s)) {
            players::StrongPlayer::prepare();
            break;
        }
    }
    quota_ = Quota::of(battle_kind_);
    events().on_match(battle_kind_, stage_, characters, decks);
    set_state(kHandStart);
    return kCarryOn;
}

// ---- hand start ----

int MatchController::st_hand_start(const FrameInput&, int) {
    for (int s = 0; s < 4; ++s) {
        if (roles(s)->status.points() <= 0) {
            set_state(kFinalStandings);
            return kCarryOn;
        }
    }
    for (auto& seat : seats_) {
        if (!seat->reset_all()) return kFailed;
    }
    if (quota_.yaku_done == 0) {
        for (int i = 0; i < 6; ++i) {
            if (!roles(0)->status.set_planned_draw(quota_.tiles[at(i)], i)) return kFailed;
        }
    }
    reset_hand_state();
    exhaustive_told_ = false;

    const int d = dealer_seat();
    const int r = last_winner_seat();
    set_last_winner_seat(kNoSeat);
    bool starts_cycle = false;
    if (hand_in_cycle_ == 0) {
        hand_in_cycle_ = 1;
        starts_cycle = true;
        set_dealer_seat(0);
    } else if (d == r) {
        // The dealer won and keeps the deal.
    } else if (d == 3) {
        ++cycle_;
        hand_in_cycle_ = 1;
        starts_cycle = true;
        if (cycle_ > 2) {
            set_state(kFinalStandings);
            return kCarryOn;
        }
        set_dealer_seat(next_seat(3));
    } else {
        ++hand_in_cycle_;
        set_dealer_seat(next_seat(d));
    }
    hand_started_ = 1;
    hand_.aim.tile = 0;

    const int dealer = dealer_seat();
    if (!screen_.reset_table()) return kFailed;
    for (int s = 0; s < 4; ++s) {
        if (!screen_.draw_face_icon(s, roles(s)->status.character(), true) || !show_points(s) ||
            !show_card_count(s) || !screen_.draw_dealer_mark(s, s == dealer) ||
            !refresh_card_icons(s))
            return kFailed;
    }
    if (!human_.start_hand() || !screen_.present()) return kFailed;

    events().on_hand(cycle_, hand_in_cycle_, dealer, all_points(), chip_pot_,
                     std::span<const CardId>(played_cards_.data(), at(played_count_)));

    if (starts_cycle && cycle_ == 1)
        set_state(kQuotaPanel);
    else if (starts_cycle && cycle_ == 2)
        set_state(kCycleBanner);
    else
        set_state(kDeal);
    return kCarryOn;
}

int MatchController::st_cycle_banner(const FrameInput&, int) {
    if (!panels_.open_centre() || !screen_.show_cycle_banner(cycle_) || !screen_.present())
        return kFailed;
    return timed_wait(kTimedWaitMs);
}

// ---- the deal ----

int MatchController::st_deal(const FrameInput&, int) {
    const int d = dealer_seat();
    if (!players::valid_seat(d)) return kFailed;
    const bool card_offer = entry_ != Entry::kAfterCard;
    const int x = table_.roll(99);

    if (chip_pot_ > 0 && !screen_.draw_reach_chips(chip_pot_)) return kFailed;
    if (!show_played_cards() || !screen_.present()) return kFailed;

    // Who is asked about the gathering card before the deal.
    int start = kNoSeat;
    for (int k = 0; k < 4; ++k) {
        const int s = (d + k) % 4;
        if (roles(s)->status.deal_offer_done() == 0) {
            roles(s)->status.set_deal_offer_done(1);
            start = s;
            break;
        }
    }
    if (start == kNoSeat) start = x;
    if (card_offer && players::valid_seat(start)) {
        for (int s = start;; s = next_seat(s)) {
            if (record(s).deck[at(mosaiq::card::kKourinShuu)] >= 1) {
                if (!set_active_seat(s)) return kFailed;
                roles(s)->status.set_deal_offer_done(1);
                if (s == 0) {
                    if (entry_ == Entry::kOfferDeclined) return kCarryOn;
                    if (!human_.offer_pre_deal_card()) return kFailed;
                    set_state(kHumanPreDealCard);
                } else {
                    set_state(kComPreDealCard + s - 1);
                }
                return kCarryOn;
            }
            if (next_seat(s) == d) break;
        }
    }

    if (!table_.tile_wall().reset()) return kFailed;
    const bool planned = x < 50 && quota_.yaku_done == 0;
    // Each seat is lit while it takes its tiles, for the eye alone: with nothing drawn, only
    // the last one lit, which stays lit, is set.
    const bool shown = !screen_draws_nothing_;
    if (!shown && !set_active_seat((d + 3) % 4)) return kFailed;
    for (int pass = 0; pass < 8; ++pass) {
        for (int k = 0; k < 4; ++k) {
            const int s = (d + k) % 4;
            if (shown && !set_active_seat(s)) return kFailed;
            SeatRoles* r = roles(s);
            const bool ok =
                (s == 0 && planned) ? r->actions.draw(kNoIndex, 1) : r->actions.draw_plain();
            if (!ok) return kFailed;
            if (!shown) continue;
            if (!refresh_seat(s, players::kAreaHand) || !screen_.present()) return kFailed;
            pause(kTileStepMs);
        }
    }
    for (int s = 0; s < 4; ++s) {
        if (!roles(s)->hand.sort_hand() || !refresh_seat(s, players::kAreaHand)) return kFailed;
        const players::SeatRecord& rec = record(s);
        std::array<TileId, players::kHandSlots> tiles{};
        for (int i = 0; i < rec.hand_count; ++i) tiles[at(i)] = rec.hand[at(i)].tile;
        events().on_dealt(s, std::span<const TileId>(tiles.data(), at(rec.hand_count)));
    }
    if (!screen_.present()) return kFailed;
    set_state(draw_state_of(d));
    return kCarryOn;
}

// ---- draws ----

int MatchController::st_human_draw(const FrameInput&, int) {
    SeatRoles* me = roles(0);
    const int reach = me->status.reach_state();
    const bool forced = in_force(0, mosaiq::card::kStringDance);
    if (!set_active_seat(0)) return kFailed;
    if (!refresh_card_icons(3)) return kCarryOn;

    const bool draws = entry_ != Entry::kAfterCard && entry_ != Entry::kResumed &&
                       entry_ != Entry::kReachWithdrawn;
    if (draws) {
        if (in_force(0, mosaiq::card::kSiltDrift)) {
            if (!take_out_of_force(0, mosaiq::card::kSiltDrift)) return kFailed;
        } else if (!draw_for(0, false)) {
            set_state(kExhaustiveDraw);
            return kCarryOn;
        }
    }
    // Under card 12 the turn's discard is a tile picked at random.
    if (!in_reach(reach) && forced) hand_.aim.tile = table_.roll(record(0).hand_count - 1);
    hand_.reset_options();
    hand_.can_tsumo = me->actions.is_complete() ? 1 : 0;
    if (!in_reach(reach)) {
        mosaiq::TileMask waits = 0;
        hand_.can_reach = me->actions.tenpai_discard_mask(waits, 1) != kNoIndex ? 1 : 0;
    }
    if (!human_.open_turn(in_reach(reach))) return kFailed;
    set_state(kHumanTurn);
    return kCarryOn;
}

int MatchController::st_com_draw(const FrameInput&, int s) {
    SeatRoles* me = roles(s);
    const int reach = me->status.reach_state();
    const bool forced = in_force(s, mosaiq::card::kStringDance);
    if (!set_active_seat(s)) return kFailed;
    if (!refresh_card_icons(prev_seat(s))) return kCarryOn;

    if (entry_ != Entry::kAfterCard) {
        if (in_force(s, mosaiq::card::kSiltDrift)) {
            if (!take_out_of_force(s, mosaiq::card::kSiltDrift)) return kFailed;
        } else if (!draw_for(s, false)) {
            set_state(kExhaustiveDraw);
            return kCarryOn;
        }
    }
    const bool chose = in_reach(reach) ? me->chooser.choose_last()
                       : forced        ? me->chooser.choose_random()
                                       : com_choose_discard(s);
    if (!chose || !refresh_seat(s, players::kAreaHand) || !screen_.present()) return kFailed;
    pause(kTileStepMs);

    hand_.reset_options();
    if (forced) {
        if (!screen_.draw_poppet(s, me->chooser.cursor_position()) || !screen_.present())
            return kFailed;
        pause(kForcedMarkMs);
    } else {
        hand_.can_tsumo = me->actions.is_complete() ? 1 : 0;
        if (!in_reach(reach) && strong(s)) {
            const DecisionTimer timer(decision_times_, s);
            hand_.can_reach = !in_force_anywhere(mosaiq::card::kFateCall) &&
                                      !in_force_anywhere(mosaiq::card::kFutaiten) &&
                                      players::StrongPlayer(table_, s).wants_reach()
                                  ? 1
                                  : 0;
        } else if (!in_reach(reach)) {
            mosaiq::TileMask waits = 0;
            hand_.can_reach = me->actions.tenpai_discard_mask(waits, 0) != kNoIndex &&
                                      !in_force_anywhere(mosaiq::card::kFateCall) &&
                                      !in_force_anywhere(mosaiq::card::kFutaiten)
                                  ? 1
                                  : 0;
        }
    }
    if (!screen_.present()) return kFailed;
    set_state(turn_state_of(s));
    return kCarryOn;
}

// ---- a computer seat's turn ----

int MatchController::st_com_turn(const FrameInput&, int s) {
    SeatRoles* me = roles(s);
    const int reach = me->status.reach_state();
    const bool after_call_or_card = entry_ == Entry::kAfterPon || entry_ == Entry::kAfterCard;

    if (reach == players::kNoReach && !after_call_or_card && hand_.can_tsumo == 0) {
        const CardId k = pick_any_card(s);
        if (k < 0) return kFailed;
        if (k < mosaiq::kCardCount) {
            if (k == mosaiq::card::kFateCall || k == mosaiq::card::kFutaiten) {
                hand_.aim.tile =
                    strong(s) ? players::StrongPlayer(table_, s).reach_discard() : kNoIndex;
                if (hand_.aim.tile == kNoIndex) hand_.aim.tile = me->actions.first_tenpai_discard();
                hand_.discarder = s;
                hand_.discard_tile = me->hand.hand_tile(hand_.aim.tile);
                hand_.discard_index = me->actions.next_discard_index();
            }
            hand_.card_in_use = k;
            set_state(kCardDeclaration);
            return kCarryOn;
        }
    }
    if (hand_.can_tsumo) {
        for (int i = 0; i < 4; ++i) {
            roles(i)->status.set_hand_result(i == s ? players::kWonBySelfDraw
                                                    : players::kPaidForSelfDraw);
        }
        set_state(kSelfDrawnWin);
        return kCarryOn;
    }
    if (hand_.can_reach) {
        if (!human_.highlight_button(kNoButton) || !screen_.present()) return kFailed;
        me->status.set_reach_state(players::kReachAnnounced);
        set_state(kReach);
        return kCarryOn;
    }

    int c = me->chooser.cursor_position();
    if (reach == players::kReachAnnounced) {
        c = strong(s) ? players::StrongPlayer(table_, s).reach_discard() : kNoIndex;
        if (c == kNoIndex) c = me->actions.first_tenpai_discard();
        if (c == kNoIndex) return kFailed;
    }
    hand_.discard_index = me->actions.next_discard_index();
    hand_.discarder = s;
    hand_.discard_tile = me->hand.hand_tile(c);
    if (!discard_for(s, c)) return kFailed;
    if (reach == players::kReachAnnounced && !declare_reach_for(s)) return kFailed;
    if (!refresh_seat(s, players::kAreaRiver)) return kFailed;
    if (in_force(s, mosaiq::card::kStringDance)) {
        if (!take_out_of_force(s, mosaiq::card::kStringDance) || !refresh_card_icons(s))
            return kFailed;
    }
    if (!screen_.present()) return kFailed;
    pause(kTileStepMs);
    if (in_force(s, mosaiq::card::kSiltDrift))
        set_state(draw_state_of(s));
    else
        set_state(call_check_state_of(next_seat(s)));
    return kCarryOn;
}

// ---- calls on a discard ----

void MatchController::test_calls(int seat, bool computer) {
    SeatRoles* me = roles(seat);
    hand_.can_ron = hand_.can_pon = 0;
    if (in_force(hand_.discarder, mosaiq::card::kLockdown)) return;
    hand_.can_ron = me->claims.can_ron(hand_.discard_tile) ? 1 : 0;
    // A seat in reach never calls pon: its hand need not be looked at for one.
    const bool pon = !in_reach(me->status.reach_state()) && me->claims.can_pon(hand_.discard_tile);
    hand_.can_pon = pon && (!computer || hand_.can_ron || com_wants_pon(seat)) ? 1 : 0;
}

bool MatchController::com_choose_discard(int seat) {
    SeatRoles* me = roles(seat);
    const DecisionTimer timer(decision_times_, seat);
    if (!strong(seat)) return me->chooser.choose_discard();
    const int p = players::StrongPlayer(table_, seat).choose_discard();
    return p != kNoIndex ? me->chooser.set_position(p) : me->chooser.choose_discard();
}

bool MatchController::com_wants_pon(int seat) {
    const DecisionTimer timer(decision_times_, seat);
    if (strong(seat)) return players::StrongPlayer(table_, seat).wants_pon(hand_.discard_tile);
    return roles(seat)->decider.wants_pon();
}

int MatchController::chain_after(int asked) const {
    const int n = next_seat(asked);
    if (n != hand_.discarder) return call_check_state_of(n);
    return draw_state_of(next_seat(hand_.discarder));
}

int MatchController::st_com_call_check(const FrameInput&, int s) {
    test_calls(s, true);
    if (hand_.can_ron || hand_.can_pon) {
        if (!roles(hand_.discarder)->claims.set_river_cursor(hand_.discard_index, 1) ||
            !refresh_seat(hand_.discarder, players::kAreaRiver) || !screen_.present())
            return kFailed;
        set_state(kComCall + s - 1);
        return kCarryOn;
    }
    set_state(chain_after(s));
    return kCarryOn;
}

int MatchController::st_human_call_check(const FrameInput&, int) {
    test_calls(0, false);
    return human_.open_call_choice();
}

int MatchController::st_com_call(const FrameInput&, int s) {
    if (hand_.can_ron) {
        roles(s)->status.set_hand_result(players::kWonOnDiscard);
        roles(hand_.discarder)->status.set_hand_result(players::kDealtIn);
        set_state(kDiscardWin);
        return kCarryOn;
    }
    if (!hand_.can_pon) return kFailed;
    return announce_pon(s);
}

int MatchController::announce_pon(int s) {
    if (!panels_.open_cutin() ||
        !screen_.show_action_cutin(roles(s)->status.character(), view::kActionPon))
        return kFailed;
    table_.play_effect(audio::kEffectPon);
    if (!screen_.present()) return kFailed;
    return timed_wait(kTimedWaitMs);
}

int MatchController::break_call(int seat, int action) {
    if (!panels_.open_cutin() ||
        !screen_.show_action_cutin(roles(seat)->status.character(), action))
        return kFailed;
    table_.play_effect(audio::kEffectRainbow);
    if (!screen_.effect_rainbow(seat) || !screen_.present()) return kFailed;
    events().on_broken(seat, action == view::kActionPonBroken ? BrokenCall::kPon : BrokenCall::kWin,
                       hand_.discarder);
    return timed_wait(kTimedWaitMs);
}

int MatchController::st_pon(const FrameInput&, int s) {
    if (in_force(s, mosaiq::card::kRainbowSnap)) return break_call(s, view::kActionPonBroken);
    SeatRoles* me = roles(s);
    if (!roles(hand_.discarder)->claims.unmark_and_mark_called(hand_.discard_index) ||
        !refresh_seat(hand_.discarder, players::kAreaRiver) || !me->claims.pon(hand_.discard_tile))
        return kFailed;
    events().on_pon(s, hand_.discarder, hand_.discard_tile, hand_.discard_index);
    if (!refresh_seat(s, players::kAreaHand) || !refresh_seat(s, players::kAreaMelds))
        return kFailed;
    hand_.reset_options();
    for (int b = 0; b < 4; ++b) {
        if (!human_.enable_button(b, false)) return kFailed;
    }
    human_.focus_hand();
    if (s == 0) {
        if (!me->cursor.move_cursor_to(record(0).hand_count - 1) ||
            !refresh_seat(0, players::kAreaHand))
            return kFailed;
    } else if (in_force(s, mosaiq::card::kStringDance)) {
        if (!me->chooser.choose_random() ||
            !screen_.draw_poppet(s, me->chooser.cursor_position()) || !screen_.present())
            return kFailed;
        pause(kForcedMarkMs);
    } else if (!com_choose_discard(s)) {
        return kFailed;
    }
    if (!screen_.present()) return kFailed;
    enter(turn_state_of(s), Entry::kAfterPon);
    return kCarryOn;
}

}  // namespace match
