// When a seat may play a spell card, and how a computer seat chooses one: the
// candidates, the thresholds scaled by the cycle, and the targets each card looks for.
#include <array>

#include "data/tile_wall.h"
#include "match/match_controller.h"
#include "platform/platform.h"
#include "players/seat_record.h"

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
    const players::SeatRecord& rec = record(seat);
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
                const players::SeatRecord& other = record(s);
                for (int i = 0; i < other.river_count; ++i) {
                    if (other.river[at(i)].claimed == 0) return true;
                }
            }
            return false;
        case card::kSleeveTrick:
            // The swap draws from the wall (a tile put back counts as one left).
            return r->actions.can_draw_swapping();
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
    const players::SeatRecord& rec = record(seat);
    CardId chosen = kEmptyCardSlot;
    if (wanted == kEmptyCardSlot) {
        std::array<CardId, mosaiq::kCardCount> list{};
        int n = 0;
        for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
            if (rec.deck[at(c)] >= 1 && card_usable(seat, c)) list[at(n++)] = c;
        }
        if (n == 0) return kEmptyCardSlot;
        const CardId candidate = list[at(table_.roll(n - 1))];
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
        for (int n = 0; n < kOtherSeatDraws && t == seat; ++n) t = table_.roll(3);
        card_target_seat_ = t == seat ? next_seat(seat) : t;
    }
    return chosen;
}

int MatchController::random_other_seat(int seat, bool reaching) {
    for (int n = 0; n < kRandomSeatDraws; ++n) {
        const int t = table_.roll(3);
        if (t != seat && in_reach(record(t)) == reaching) return t;
    }
    return kNoSeat;
}

bool MatchController::com_wants_card(int seat, CardId k) {
    if (!card_usable(seat, k)) return false;
    SeatRoles* r = roles(seat);
    const int x = table_.roll(99);
    // The computer seats play sparingly in the first cycle, a little more in the second.
    const int a = cycle_ <= 1 ? 2 * x : 3 * x / 2;
    const players::SeatRecord& rec = record(seat);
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
    const RiverPlace place = found[at(table_.roll(n - 1))];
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
                wanted = pairs[at(table_.roll(pair_count - 1))];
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

}  // namespace match
