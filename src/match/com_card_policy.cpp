// The computer seats' choice of spell cards.
#include "match/com_card_policy.h"

#include <array>

#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "players/seat_record.h"

namespace match {
namespace {

namespace card = mosaiq::card;
using mosaiq::kEmptyCardSlot;
using mosaiq::kNoTile;
using mosaiq::TargetKind;
using mosaiq::TileMask;

// A negative argument would wrap to a huge index, so callers roll or count first and return early
// when there is nothing to pick from.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr int kRandomSeatDraws = 5;  // tries at a random seat for cards 12, 13 and 18
constexpr int kOtherSeatDraws = 64;  // tries at a random other seat before taking the next one
// pick_card's answer for a card that cannot be played by anyone.
constexpr CardId kInvalidChoice = -1;

bool in_reach(const players::SeatRecord& r) {
    return r.reach_state == players::kReach || r.reach_state == players::kDoubleReach;
}

}  // namespace

// Works in three steps: settle on one card, let wants or wants_usable accept it and aim it, then
// fill in a target seat if the card still lacks one. A seat without roles gets the empty slot
// before the aim or the dice are touched.
CardId ComCardPolicy::pick(int seat, CardId wanted, Aim& aim) {
    if (match_.roles(seat) == nullptr) return kEmptyCardSlot;
    // A target left by an earlier card must not become this one's.
    aim.seat = kNoSeat;
    const players::SeatRecord& rec = match_.record(seat);
    CardId chosen = kEmptyCardSlot;
    if (wanted == kEmptyCardSlot) {
        std::array<CardId, mosaiq::kCardCount> list{};
        const int n = match_.usable_cards(seat, list);
        if (n == 0) return kEmptyCardSlot;
        // Only this one candidate is tried; if it is declined the seat plays nothing on this call.
        // The list holds usable cards only, so the usability test in wants is not repeated.
        const CardId candidate = list[at(roll(n - 1))];
        if (wants_usable(seat, candidate, aim)) chosen = candidate;
    } else if (players::valid_card(wanted) && rec.deck[at(wanted)] >= 1 &&
               wants(seat, wanted, aim)) {
        // The id is checked before it indexes the deck, and at least one copy must be left there.
        chosen = wanted;
    }
    // A declined card may already have set a seat: kPuppetEye stores its target before comparing
    // the dice. Only the seat is cleared; index and tile may keep what the attempt wrote.
    if (chosen == kEmptyCardSlot) {
        aim.seat = kNoSeat;
        return kEmptyCardSlot;
    }
    const TargetKind kind = mosaiq::SpellCardCatalogue{}.target_kind_by_id(chosen);
    if (kind == TargetKind::kNone) return kInvalidChoice;
    // A card can be accepted without a seat, as kMelancholia is when no reaching seat turned up. A
    // card that needs one other seat gets it here, and one already aimed keeps its seat.
    if (kind == TargetKind::kOneOther && aim.seat == kNoSeat) {
        int t = seat;
        // Stops at the first seat other than the player's own. The limit guarantees an end, and
        // the next seat in turn stands in if every draw hit the own seat.
        for (int n = 0; n < kOtherSeatDraws && t == seat; ++n) t = roll(3);
        aim.seat = t == seat ? MatchController::next_seat(seat) : t;
    }
    return chosen;
}

// Draws with repetition, so a matching seat can be missed: with one match and four equally likely
// seats, five draws miss it about 24 times in 100.
int ComCardPolicy::random_other_seat(int seat, bool reaching) {
    for (int n = 0; n < kRandomSeatDraws; ++n) {
        const int t = roll(3);
        if (t != seat && in_reach(match_.record(t)) == reaching) return t;
    }
    return kNoSeat;
}

bool ComCardPolicy::wants(int seat, CardId k, Aim& aim) {
    return match_.card_usable(seat, k) && wants_usable(seat, k, aim);
}

// The seat must have roles, since several cards use r without testing it. True means the card is
// played, with any aim it chose already written.
bool ComCardPolicy::wants_usable(int seat, CardId k, Aim& aim) {
    SeatRoles* r = match_.roles(seat);
    // Rolled before the card is looked at, so even a card refused outright uses up one roll;
    // moving this would shift every later roll of the match.
    const int x = roll(99);
    // The computer seats play sparingly in the first cycle, a little more in the second.
    const int a = match_.cycle() <= 1 ? 2 * x : 3 * x / 2;
    const players::SeatRecord& rec = match_.record(seat);
    int others_in_reach = 0;
    for (int s = 0; s < 4; ++s) {
        if (s != seat && in_reach(match_.record(s))) ++others_in_reach;
    }
    const auto mine = [&](CardId c) { return match_.in_force(seat, c); };
    // Moves the seat's chooser, so the cards that use it test the dice first and call this last.
    const auto discard_choice = [&] {
        if (!r->chooser.choose_discard()) return false;
        aim.tile = r->chooser.cursor_position();
        return true;
    };

    switch (k) {
        case card::kKourinSan: {
            if (match_.in_force_on_others(seat, card::kFateCall) && a < 60) return true;
            if (match_.in_force_on_others(seat, card::kFutaiten) && a < 40) return true;
            // The seat's own cards weigh 0 to 4 together, giving thresholds up to 80.
            const int h = (mine(card::kSilentTax) ? 1 : 0) + (mine(card::kMelancholia) ? 1 : 0) +
                          (mine(card::kRainbowSnap) ? 2 : 0);
            if (h > 0 && a < 20 * h) return true;
            int s_count = 0;
            for (int s = 0; s < 4; ++s) {
                if (s == seat) continue;
                for (CardId c :
                     {card::kTileHarvest, card::kBloodSiphon, card::kLockdown, card::kDoubleHorn}) {
                    if (match_.in_force(s, c)) ++s_count;
                }
            }
            // Integer division counts in pairs: two or three such cards give a threshold of 20,
            // four give 40.
            return s_count >= 2 && a < 20 * (s_count / 2);
        }
        case card::kKourinShuu:
            return a < 20;
        case card::kSiltDrift:
            return !mine(k) && a < 8 && wants_silt_drift(seat, aim);
        case card::kTileHarvest:
            return !mine(k) && a < 10;
        case card::kTimePivot:
            return !mine(k) && wants_time_pivot(seat, a, aim);
        case card::kSleeveTrick:
            return !mine(k) && a < 10 && discard_choice();
        case card::kBloodSiphon:
            return !mine(k) && a < 10;
        case card::kFateCall:
            return a < 50;
        case card::kSilentTax:
            // The chance shrinks as the river grows: thresholds 30, 20 and 10 for a river count of
            // 0, 1 and 2, and none from 3 on, as a is never negative.
            return !match_.in_force_on_others(seat, k) && a < 10 * (3 - rec.river_count);
        case card::kMasterKey:
            return !mine(k) && a < 30 && discard_choice();
        case card::kStringDance:
            if (match_.in_force_anywhere(k) || a >= 10) return false;
            aim.seat = random_other_seat(seat, false);
            return aim.seat != kNoSeat;
        case card::kPuppetEye: {
            if (match_.in_force_anywhere(card::kFateCall) || match_.in_force_anywhere(card::kFutaiten) ||
                match_.in_force_on_others(seat, k))
                return false;
            const int t = random_other_seat(seat, true);
            if (t != kNoSeat) {
                aim.seat = t;
                return a < 20;
            }
            // With no reaching seat drawn, the card waits for a later hand and a lower threshold,
            // and leaves the seat for pick to fill in.
            return match_.hand_started() >= 5 && a < 10;
        }
        case card::kFutaiten:
            return rec.river_count >= 3 && a < 60 + 10 * others_in_reach;
        case card::kLockdown:
            return !mine(k) && a < 10 + 10 * others_in_reach;
        case card::kCatastrophe:
            return a < 4;
        case card::kRainbowSnap:
            return !match_.in_force_anywhere(k) && !match_.in_force_anywhere(card::kBloodSiphon) && a < 10;
        case card::kMelancholia: {
            if (match_.in_force_on_others(seat, k)) return false;
            aim.seat = random_other_seat(seat, true);
            // A reaching target doubles the threshold from 10 to 20; without one the card may
            // still be played, unaimed.
            const bool play = a < (aim.seat != kNoSeat ? 20 : 10);
            if (!play) aim.seat = kNoSeat;
            return play;
        }
        case card::kDoubleHorn:
            return !mine(k) && r->actions.first_tenpai_discard() != kNoIndex && a < 60;
        case card::kNoiseCanon:
            return !match_.in_force_on_others(seat, k) && a < 10;
        default:  // 0, 1, 21, 22, 23
            return false;
    }
}

// A kind with a count of 5 ends the search at its first free river tile, even if places for pairs
// were found before it. Otherwise one of the pair places is drawn at random.
bool ComCardPolicy::wants_silt_drift(int seat, Aim& aim) {
    SeatRoles* r = match_.roles(seat);
    std::array<RiverPlace, 4 * 9> found{};
    int n = 0;
    for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
        const int held = r->hand.count_in_hand(kind);
        if ((held != 5 && held != 2) || !r->claims.can_pon(kind)) continue;
        for (int s = 0; s < 4; ++s) {
            if (s == seat || match_.in_force(s, card::kLockdown)) continue;
            const int i = players::first_free_river_tile(match_.record(s), kind);
            if (i == kNoIndex) continue;
            if (held == 5) {
                aim.seat = s;
                aim.index = i;
                return true;
            }
            // Each seat adds at most one place per kind and the own seat is skipped, so nine kinds
            // fill at most 27 of the 36 entries. A kind lying in three rivers has three chances in
            // the draw.
            found[at(n++)] = {s, i};
        }
    }
    if (n == 0) return false;
    const RiverPlace place = found[at(roll(n - 1))];
    aim.seat = place.first;
    aim.index = place.second;
    return true;
}

// When a discard leads to tenpai, the aim is a tile that completes the hand and a plays no part.
// Otherwise the aim is a tile the hand already holds, and a decides.
bool ComCardPolicy::wants_time_pivot(int seat, int a, Aim& aim) {
    SeatRoles* r = match_.roles(seat);
    const TileId own = mosaiq::TileCharacterTable{}.tile_of(r->status.character());
    TileMask waits = 0;
    const int reach_discard = r->actions.tenpai_discard_mask(waits, 1);

    // The river tile to take: the first free one of `kind`, own river first.
    const auto aim_at = [&](TileId kind) {
        for (int s = 0; s < 4; ++s) {
            // Unlike in wants_silt_drift, the seat's own river counts, and its own kLockdown does
            // not close it.
            if (s != seat && match_.in_force(s, card::kLockdown)) continue;
            const int i = players::first_free_river_tile(match_.record(s), kind);
            if (i != kNoIndex) {
                aim.seat = s;
                aim.index = i;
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
        // A kind with a count of 5 is taken when a is below 8. If a is 8 or more, the next test
        // refuses as well, so the pairs are reached only when no such kind exists and a is below
        // 4.
        if (wanted == kNoTile || a >= 8) {
            if (a >= 4) return false;
            if (own >= mosaiq::kFirstKind && own <= mosaiq::kLastKind &&
                r->hand.count_in_hand(own) == 2)
                wanted = own;
            else if (pair_count > 0)
                wanted = pairs[at(roll(pair_count - 1))];
            else
                return false;
        }
        if (!r->chooser.choose_discard()) return false;
        aim.tile = r->chooser.cursor_position();
        return aim_at(wanted);
    }

    aim.tile = reach_discard;
    // The chooser is put on the tenpai discard so that it agrees with aim.tile.
    if (!r->chooser.set_position(reach_discard)) return false;
    const mosaiq::TileCharacterTable tiles;
    for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
        // The mask is tested first, so aim_at writes a place only for a tile in the waits; the
        // lowest such kind with a free river tile wins.
        if (tiles.tile_in_mask(kind, waits) && aim_at(kind)) return true;
    }
    return false;
}

}  // namespace match
