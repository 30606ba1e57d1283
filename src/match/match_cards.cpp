// Spell cards at the table: when a seat may play one, how the computer seats
// choose, the declaration, the effect of each card and the winner's collection.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "data/tile_wall.h"
#include "match/match_controller.h"
#include "platform/platform.h"
#include "players/seat_record.h"
#include "players/seat_sounds.h"

namespace match {
namespace {

namespace card = mosaiq::card;
using mosaiq::kEmptyCardSlot;
using mosaiq::kNoTile;
using mosaiq::TargetKind;
using mosaiq::TileMask;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr int kRandomSeatDraws = 5;  // tries at a random seat for cards 12, 13 and 18
constexpr int kOtherSeatDraws = 64;  // tries at a random other seat before taking the next one
constexpr int kDestructionMs = 1000;
constexpr const char* kDangerText = "捨てるな危険！";
// pick_card's answer for a card that cannot be played by anyone.
constexpr CardId kInvalidChoice = -1;

bool in_reach(const players::SeatRecord& r) {
    return r.reach_state == players::kReach || r.reach_state == players::kDoubleReach;
}

// First river tile of the kind that no call has taken; kNoIndex when none. A
// taken tile already lies in a meld, so handing it out again would copy it.
int first_free_river_tile(const players::SeatRecord& r, TileId kind) {
    for (int i = 0; i < r.river_count && i < players::kRiverSlots; ++i) {
        if (r.river[at(i)].tile == kind && r.river[at(i)].claimed == 0) return i;
    }
    return kNoIndex;
}

}  // namespace

// ---- when a card may be played ----

bool MatchController::card_usable(int seat, CardId k) const {
    SeatRoles* r = roles(seat);
    if (r == nullptr || !players::valid_card(k)) return false;
    if (in_force(seat, card::kNoiseCanon) || in_force(seat, card::kStringDance)) return false;
    // The table holds one place per card id; a full table takes no more.
    if (played_count_ >= mosaiq::kCardCount) return false;
    const players::SeatRecord rec = record(seat);
    switch (k) {
        case card::kKourinShuu:
            return state_ >= kHumanPreDealCard && state_ <= kComPreDealCard + 2;
        case card::kSiltDrift:
            // After the pon the turn's discard and the card's second discard each
            // need a tile.
            if (rec.hand_count < 4) return false;
            for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
                if (r->hand.count_in_hand(kind) < 2 || !r->claims.can_pon(kind)) continue;
                for (int s = 0; s < 4; ++s) {
                    if (s != seat && first_free_river_tile(record(s), kind) != kNoIndex)
                        return true;
                }
            }
            return false;
        case card::kTileHarvest:
            return rec.hand_count > 0 && rec.hand[at(rec.hand_count - 1)].tile != mosaiq::kJoker;
        case card::kTimePivot:
            for (int s = 0; s < 4; ++s) {
                const players::SeatRecord other = record(s);
                for (int i = 0; i < other.river_count; ++i) {
                    if (other.river[at(i)].claimed == 0) return true;
                }
            }
            return false;
        case card::kSleeveTrick:
            // The swap draws from the wall (a tile put back counts as one left).
            return mosaiq::TileWall{}.remaining() > 0;
        case card::kFateCall:
        case card::kFutaiten: {
            const int p = r->actions.first_tenpai_discard();
            if (p == kNoIndex) return false;
            const TileId tile = r->hand.hand_tile(p);
            return tile != kNoTile && r->status.discard_lock(tile) == 0;
        }
        case card::kMasterKey:
            return rec.river_count == 0;
        default:
            return true;
    }
}

// ---- the computer seats' choice ----

CardId MatchController::pick_card(int seat, CardId wanted) {
    if (roles(seat) == nullptr) return kEmptyCardSlot;
    // A target left by an earlier card must not become this one's.
    card_target_seat_ = kNoSeat;
    const players::SeatRecord rec = record(seat);
    CardId chosen = kEmptyCardSlot;
    if (wanted == kEmptyCardSlot) {
        std::array<CardId, mosaiq::kCardCount> list{};
        int n = 0;
        for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
            if (rec.deck[at(c)] >= 1 && card_usable(seat, c)) list[at(n++)] = c;
        }
        if (n == 0) return kEmptyCardSlot;
        const CardId candidate = list[at(platform::random(n - 1))];
        if (com_wants_card(seat, candidate)) chosen = candidate;
    } else if (players::valid_card(wanted) && rec.deck[at(wanted)] >= 1 &&
               com_wants_card(seat, wanted)) {
        chosen = wanted;
    }
    if (chosen == kEmptyCardSlot) {
        card_target_seat_ = kNoSeat;
        return kEmptyCardSlot;
    }
    const TargetKind kind = mosaiq::SpellCardCatalogue{}.target_kind_by_id(chosen);
    if (kind == TargetKind::kNone) return kInvalidChoice;
    if (kind == TargetKind::kOneOther && card_target_seat_ == kNoSeat) {
        int t = seat;
        for (int n = 0; n < kOtherSeatDraws && t == seat; ++n) t = platform::random(3);
        card_target_seat_ = t == seat ? next_seat(seat) : t;
    }
    return chosen;
}

int MatchController::random_other_seat(int seat, bool reaching) {
    for (int n = 0; n < kRandomSeatDraws; ++n) {
        const int t = platform::random(3);
        if (t != seat && in_reach(record(t)) == reaching) return t;
    }
    return kNoSeat;
}

bool MatchController::com_wants_card(int seat, CardId k) {
    if (!card_usable(seat, k)) return false;
    SeatRoles* r = roles(seat);
    const int x = platform::random(99);
    // The computer seats play sparingly in the first cycle, a little more in the second.
    const int a = cycle_ <= 1 ? 2 * x : 3 * x / 2;
    const players::SeatRecord rec = record(seat);
    int others_in_reach = 0;
    for (int s = 0; s < 4; ++s) {
        if (s != seat && in_reach(record(s))) ++others_in_reach;
    }
    const auto mine = [&](CardId c) { return in_force(seat, c); };
    const auto discard_choice = [&] {
        if (!r->chooser.choose_discard()) return false;
        chosen_tile_ = r->chooser.cursor_position();
        return true;
    };

    switch (k) {
        case card::kKourinSan: {
            if (in_force_on_others(seat, card::kFateCall) && a < 60) return true;
            if (in_force_on_others(seat, card::kFutaiten) && a < 40) return true;
            const int h = (mine(card::kSilentTax) ? 1 : 0) + (mine(card::kMelancholia) ? 1 : 0) +
                          (mine(card::kRainbowSnap) ? 2 : 0);
            if (h > 0 && a < 20 * h) return true;
            int s_count = 0;
            for (int s = 0; s < 4; ++s) {
                if (s == seat) continue;
                for (CardId c :
                     {card::kTileHarvest, card::kBloodSiphon, card::kLockdown, card::kDoubleHorn}) {
                    if (in_force(s, c)) ++s_count;
                }
            }
            return s_count >= 2 && a < 20 * (s_count / 2);
        }
        case card::kKourinShuu:
            return a < 20;
        case card::kSiltDrift:
            return !mine(k) && a < 8 && com_wants_silt_drift(seat);
        case card::kTileHarvest:
            return !mine(k) && a < 10;
        case card::kTimePivot:
            return !mine(k) && com_wants_time_pivot(seat, a);
        case card::kSleeveTrick:
            return !mine(k) && a < 10 && discard_choice();
        case card::kBloodSiphon:
            return !mine(k) && a < 10;
        case card::kFateCall:
            return a < 50;
        case card::kSilentTax:
            return !in_force_on_others(seat, k) && a < 10 * (3 - rec.river_count);
        case card::kMasterKey:
            return !mine(k) && a < 30 && discard_choice();
        case card::kStringDance:
            if (in_force_anywhere(k) || a >= 10) return false;
            card_target_seat_ = random_other_seat(seat, false);
            return card_target_seat_ != kNoSeat;
        case card::kPuppetEye: {
            if (in_force_anywhere(card::kFateCall) || in_force_anywhere(card::kFutaiten) ||
                in_force_on_others(seat, k))
                return false;
            const int t = random_other_seat(seat, true);
            if (t != kNoSeat) {
                card_target_seat_ = t;
                return a < 20;
            }
            return hand_started_ >= 5 && a < 10;
        }
        case card::kFutaiten:
            return rec.river_count >= 3 && a < 60 + 10 * others_in_reach;
        case card::kLockdown:
            return !mine(k) && a < 10 + 10 * others_in_reach;
        case card::kCatastrophe:
            return a < 4;
        case card::kRainbowSnap:
            return !in_force_anywhere(k) && !in_force_anywhere(card::kBloodSiphon) && a < 10;
        case card::kMelancholia: {
            if (in_force_on_others(seat, k)) return false;
            card_target_seat_ = random_other_seat(seat, true);
            const bool play = a < (card_target_seat_ != kNoSeat ? 20 : 10);
            if (!play) card_target_seat_ = kNoSeat;
            return play;
        }
        case card::kDoubleHorn:
            return !mine(k) && r->actions.first_tenpai_discard() != kNoIndex && a < 60;
        case card::kNoiseCanon:
            return !in_force_on_others(seat, k) && a < 10;
        default:  // 0, 1, 21, 22, 23
            return false;
    }
}

bool MatchController::com_wants_silt_drift(int seat) {
    SeatRoles* r = roles(seat);
    std::array<RiverPlace, 4 * 9> found{};
    int n = 0;
    for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
        const int held = r->hand.count_in_hand(kind);
        if ((held != 5 && held != 2) || !r->claims.can_pon(kind)) continue;
        for (int s = 0; s < 4; ++s) {
            if (s == seat || in_force(s, card::kLockdown)) continue;
            const int i = first_free_river_tile(record(s), kind);
            if (i == kNoIndex) continue;
            if (held == 5) {
                card_target_seat_ = s;
                card_target_index_ = i;
                return true;
            }
            found[at(n++)] = {s, i};
        }
    }
    if (n == 0) return false;
    const RiverPlace place = found[at(platform::random(n - 1))];
    card_target_seat_ = place.first;
    card_target_index_ = place.second;
    return true;
}

bool MatchController::com_wants_time_pivot(int seat, int a) {
    SeatRoles* r = roles(seat);
    const TileId own = mosaiq::TileCharacterTable{}.tile_of(r->status.character());
    TileMask waits = 0;
    const int reach_discard = r->actions.tenpai_discard_mask(waits, 1);

    // The river tile to take: the first free one of `kind`, own river first.
    const auto aim_at = [&](TileId kind) {
        for (int s = 0; s < 4; ++s) {
            if (s != seat && in_force(s, card::kLockdown)) continue;
            const int i = first_free_river_tile(record(s), kind);
            if (i != kNoIndex) {
                card_target_seat_ = s;
                card_target_index_ = i;
                return true;
            }
        }
        return false;
    };

    if (reach_discard == kNoIndex) {
        TileId wanted = kNoTile;
        std::array<TileId, 9> pairs{};
        int pair_count = 0;
        for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
            const int held = r->hand.count_in_hand(kind);
            if (held == 5) wanted = kind;
            if (held == 2) pairs[at(pair_count++)] = kind;
        }
        if (wanted == kNoTile || a >= 8) {
            if (a >= 4) return false;
            if (own >= mosaiq::kFirstKind && own <= mosaiq::kLastKind &&
                r->hand.count_in_hand(own) == 2)
                wanted = own;
            else if (pair_count > 0)
                wanted = pairs[at(platform::random(pair_count - 1))];
            else
                return false;
        }
        if (!r->chooser.choose_discard()) return false;
        chosen_tile_ = r->chooser.cursor_position();
        return aim_at(wanted);
    }

    chosen_tile_ = reach_discard;
    if (!r->chooser.set_position(reach_discard)) return false;
    const mosaiq::TileCharacterTable tiles;
    for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
        if (tiles.tile_in_mask(kind, waits) && aim_at(kind)) return true;
    }
    return false;
}

// ---- the pre-deal question for a computer seat ----

int MatchController::st_com_pre_deal_card(const FrameInput&, int seat) {
    if (!set_active_seat(seat)) return kFailed;
    const CardId k = pick_card(seat, card::kKourinShuu);
    if (k == card::kKourinShuu) {
        card_in_use_ = k;
        set_state(kCardDeclaration);
        return kCarryOn;
    }
    if (k != kEmptyCardSlot) return kFailed;
    set_state(kDeal);
    return kCarryOn;
}

// ---- declaration ----

int MatchController::st_card_declaration(const FrameInput&, int) {
    const int u = active_seat();
    const CardId k = card_in_use_;
    SeatRoles* r = roles(u);
    if (r == nullptr || !players::valid_card(k)) return kFailed;
    // Only a held card can be played, and the table has a place for it.
    if (record(u).deck[at(k)] < 1 || played_count_ >= mosaiq::kCardCount) return kFailed;
    if (!r->status.remove_card(k) || !show_card_count(u)) return kFailed;
    played_cards_[at(played_count_++)] = k;
    if (!show_played_cards()) return kFailed;
    if (u == 0) {
        if (!show_card_row(-1) || !screen_.show_card_info(kEmptyCardSlot)) return kFailed;
        input_area_ = kAreaHandTiles;
    }
    if (!open_cutin() || !screen_.show_card_cutin(r->status.character(), k)) return kFailed;
    players::play_effect(app::kEffectSpell);
    if (!screen_.present()) return kFailed;
    return timed_wait();
}

// ---- effect ----

int MatchController::absorber_of(int user, const std::array<int, 3>& targets) const {
    for (int i = 0; i < 4; ++i) {
        if (i == user || !in_force(i, card::kBloodSiphon)) continue;
        for (int t : targets) {
            if (t == i) return i;
        }
    }
    return kNoSeat;
}

bool MatchController::absorb_card(int seat, CardId k) {
    SeatRoles* r = roles(seat);
    players::play_effect(app::kEffectSiphon);
    if (r == nullptr || played_count_ < 1 || !screen_.effect_absorb(seat)) return false;
    played_cards_[at(--played_count_)] = kEmptyCardSlot;
    if (!r->status.add_card(k) || !show_card_count(seat)) return false;
    if (seat == 0 && !show_card_row(-1)) return false;
    return show_played_cards() && screen_.present() &&
           take_out_of_force(seat, card::kBloodSiphon) && refresh_card_icons(seat);
}

int MatchController::st_card_effect(const FrameInput&, int) {
    const int u = active_seat();
    const CardId k = card_in_use_;
    card_in_use_ = kEmptyCardSlot;
    card_cursor_ = 0;
    if (!players::valid_seat(u) || !players::valid_card(k)) return kFailed;
    const mosaiq::SpellCardCatalogue catalogue;

    // The river place cards 4 and 6 aim at; the target seat is used up here.
    const int aimed_seat = card_target_seat_;
    const int aimed_index = card_target_index_;
    card_target_seat_ = kNoSeat;

    std::array<int, 3> t{kNoSeat, kNoSeat, kNoSeat};
    switch (catalogue.target_kind_by_id(k)) {
        case TargetKind::kSelf:
            t[0] = u;
            break;
        case TargetKind::kOneOther:
            // Card 1 has no target step: without a chosen seat it acts on nobody.
            if (players::valid_seat(aimed_seat)) t[0] = aimed_seat;
            break;
        case TargetKind::kAllOthers:
            t = {next_seat(u), next_seat(next_seat(u)), prev_seat(u)};
            break;
        default:
            return kFailed;
    }

    std::array<int, 3> in_force_on{kNoSeat, kNoSeat, kNoSeat};
    int n = 0;
    if (k == card::kSiltDrift) {
        in_force_on[at(n++)] = u;
    } else {
        for (int s : t) {
            if (players::valid_seat(s)) in_force_on[at(n++)] = s;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!roles(in_force_on[at(i)])->status.set_card_state(k, 1)) return kFailed;
    }

    if (k == card::kKourinSan) {
        for (int s = 0; s < 4; ++s) {
            for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
                if (!roles(s)->status.set_card_state(c, 0)) return kFailed;
            }
            if (!refresh_card_icons(s)) return kFailed;
        }
        if (!screen_.present()) return kFailed;
    }

    // One copy lies on the table, so one seat at most can take it.
    const int absorber = absorber_of(u, t);
    std::optional<RiverPlace> river;
    if (k == card::kSiltDrift || k == card::kTimePivot) river = RiverPlace{aimed_seat, aimed_index};
    events().on_card(u, k, std::span<const int>(in_force_on.data(), at(n)),
                     std::span<const int>(&absorber, absorber == kNoSeat ? 0 : 1), river);
    if (absorber != kNoSeat && !absorb_card(absorber, k)) return kFailed;

    if (catalogue.lasting_by_id(k)) {
        for (int s : t) {
            if (players::valid_seat(s) && !refresh_card_icons(s)) return kFailed;
        }
        if (!screen_.present()) return kFailed;
    }
    return card_action(u, k, aimed_seat);
}

int MatchController::card_action(int u, CardId k, int aimed_seat) {
    SeatRoles* r = roles(u);
    switch (k) {
        case card::kKourinShuu:
            // The deal goes on and nobody else is asked.
            set_state(kDeal);
            return kCarryOn;
        case card::kSiltDrift:
            return card_silt_drift(u, aimed_seat);
        case card::kTimePivot:
            return card_time_pivot(u, aimed_seat);
        case card::kSleeveTrick: {
            players::play_effect(app::kEffectSpellEffect);
            const int p = chosen_tile_;
            const TileId out = r->hand.hand_tile(p);
            if (!screen_.effect_swap(u) || out == kNoTile || !r->actions.draw_swapping(p))
                return kFailed;
            events().on_swap(u, p, out, r->hand.hand_tile(p), SwapSource::kWall, std::nullopt);
            if (u != 0) chosen_tile_ = 0;
            if (!refresh_seat(u, players::kAreaHand, true)) return kFailed;
            set_state(draw_state_of(u));
            return kCarryOn;
        }
        case card::kMasterKey: {
            players::play_effect(app::kEffectSpellEffect);
            const int p = record(u).hand_count - 1;
            const TileId out = r->hand.hand_tile(p);
            if (!screen_.effect_swap(u) || out == kNoTile || !r->actions.last_to_joker())
                return kFailed;
            events().on_swap(u, p, out, mosaiq::kJoker, SwapSource::kJoker, std::nullopt);
            if (!refresh_seat(u, players::kAreaHand, true)) return kFailed;
            set_state(draw_state_of(u));
            return kCarryOn;
        }
        case card::kFateCall:
            return card_reach_discard(u);
        case card::kFutaiten: {
            TileMask waits = 0;
            if (r->actions.tenpai_discard_mask(waits, 1) != kNoIndex) {
                const mosaiq::TileCharacterTable tiles;
                for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
                    if (!tiles.tile_in_mask(kind, waits)) continue;
                    for (int s = 0; s < 4; ++s) {
                        if (s != u && !roles(s)->status.set_discard_lock(kind, 1)) return kFailed;
                    }
                }
            }
            if (!r->hand.show_hand() || !refresh_seat(u, players::kAreaHand)) return kFailed;
            return card_reach_discard(u);
        }
        case card::kPuppetEye:
            return card_puppet_eye(u);
        case card::kCatastrophe:
            players::play_effect(app::kEffectCatastrophe);
            if (!screen_.effect_destruction(kDestructionMs)) return kFailed;
            chip_pot_ = 0;
            played_cards_.fill(kEmptyCardSlot);
            played_count_ = 0;
            if (!screen_.draw_reach_chips(0) || !show_played_cards() || !screen_.present())
                return kFailed;
            set_state(kExhaustiveDraw);
            return kCarryOn;
        default:
            return resume_turn_after_card(u);
    }
}

int MatchController::resume_turn_after_card(int u) {
    SeatRoles* r = roles(u);
    // The turn resumes with the tile the player had under the cursor.
    if (u == 0) {
        const int last = record(0).hand_count - 1;
        const int p = std::min(r->cursor.cursor_position(), last);
        if (last >= 0 &&
            (!r->cursor.move_cursor_to(p < 0 ? last : p) || !refresh_seat(0, players::kAreaHand)))
            return kFailed;
    }
    if (!screen_.present()) return kFailed;
    set_state(turn_state_of(u));
    return kCarryOn;
}

int MatchController::card_silt_drift(int u, int from) {
    SeatRoles* r = roles(u);
    SeatRoles* f = roles(from);
    if (f == nullptr) return kFailed;
    const int index = card_target_index_;
    const TileId tile = f->hand.river_tile(index);
    if (tile == kNoTile || !f->claims.unmark_and_mark_called(index) ||
        !refresh_seat(from, players::kAreaRiver) || !r->claims.pon(tile))
        return kFailed;
    events().on_pon(u, from, tile, index);
    if (!refresh_seat(u, players::kAreaHand) || !refresh_seat(u, players::kAreaMelds))
        return kFailed;
    can_tsumo_ = can_ron_ = can_pon_ = can_reach_ = 0;
    for (int b = 0; b < 4; ++b) {
        if (!enable_button(b, false)) return kFailed;
    }
    input_area_ = kAreaHandTiles;
    if (u == 0) {
        if (!r->cursor.move_cursor_to(record(0).hand_count - 1) ||
            !refresh_seat(0, players::kAreaHand))
            return kFailed;
    } else if (!r->chooser.choose_discard()) {
        return kFailed;
    }
    if (!screen_.present()) return kFailed;
    set_state(turn_state_of(u));
    return kCarryOn;
}

int MatchController::card_time_pivot(int u, int ts) {
    SeatRoles* r = roles(u);
    const int ti = card_target_index_;
    SeatRoles* t = roles(ts);
    players::play_effect(app::kEffectSpellEffect);
    if (t == nullptr || !screen_.effect_swap(u)) return kFailed;
    const int p = chosen_tile_;
    const TileId out = r->hand.hand_tile(p);
    const TileId in = t->hand.river_tile(ti);
    if (out == kNoTile || in == kNoTile || !r->hand.set_hand_tile(in, p) ||
        !t->hand.set_river_tile(out, ti) || !t->claims.set_river_cursor(ti, 0))
        return kFailed;
    events().on_swap(u, p, out, in, SwapSource::kRiver, RiverPlace{ts, ti});
    card_target_index_ = 0;
    if (!refresh_seat(u, players::kAreaHand) || !refresh_seat(ts, players::kAreaRiver) ||
        !screen_.present())
        return kFailed;
    if (u != 0) chosen_tile_ = 0;
    set_state(draw_state_of(u));
    return kCarryOn;
}

int MatchController::card_puppet_eye(int u) {
    SeatRoles* r = roles(u);
    const mosaiq::TileCharacterTable tiles;
    bool marked = false;
    for (int t = 0; t < 4; ++t) {
        TileMask waits = 0;
        if (t == u || roles(t)->actions.tenpai_discard_mask(waits, 1) == kNoIndex) continue;
        // Nobody wins on a discarded joker, so it is never locked.
        for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
            if (!tiles.tile_in_mask(kind, waits) || r->hand.count_in_hand(kind) == 0) continue;
            if (!r->status.set_discard_lock(kind, 1)) return kFailed;
            marked = true;
            if (u != 0) continue;
            const int held = record(0).hand_count;
            for (int p = 0; p < held; ++p) {
                if (r->hand.hand_tile(p) == kind && !r->cursor.move_cursor(p, 0)) return kFailed;
            }
        }
    }
    if (!marked) return resume_turn_after_card(u);
    if (u != 0) {
        set_state(draw_state_of(u));
        return kCarryOn;
    }
    if (!refresh_seat(0, players::kAreaHand) || !screen_.show_instruction(kDangerText) ||
        !screen_.present())
        return kFailed;
    return timed_wait();
}

int MatchController::card_reach_discard(int u) {
    SeatRoles* r = roles(u);
    const int p = chosen_tile_;
    discarder_ = u;
    discard_tile_ = r->hand.hand_tile(p);
    discard_index_ = record(u).river_count;
    if (discard_tile_ == kNoTile || !r->cursor.clear_cursors() || !discard_for(u, p) ||
        !declare_reach_for(u) || !refresh_seat(u, players::kAreaRiver) || !screen_.present())
        return kFailed;
    pause(kTileStepMs);
    set_state(call_check_state_of(next_seat(u)));
    return kCarryOn;
}

// ---- collection by the winner ----

int MatchController::st_collect_cards(const FrameInput&, int) {
    if (played_count_ == 0) {
        set_state(kHandStart);
        return kCarryOn;
    }
    const int w = winner();
    SeatRoles* r = roles(w);
    if (r == nullptr) return kFailed;
    for (int i = 0; i < played_count_; ++i) {
        if (!r->status.add_card(played_cards_[at(i)])) return kFailed;
    }
    if (!show_card_count(w) || !open_centre() ||
        !screen_.show_card_acquisition(r->status.character(), played_cards_))
        return kFailed;
    if (w == 0 && !show_card_row(-1)) return kFailed;
    events().on_collect(w, std::span<const CardId>(played_cards_.data(), at(played_count_)));
    played_cards_.fill(kEmptyCardSlot);
    played_count_ = 0;
    players::play_effect(app::kEffectSpellGet);
    if (!screen_.present()) return kFailed;
    return click_wait();
}

}  // namespace match
