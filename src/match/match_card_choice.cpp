// When a seat may play a spell card, and the computer seats' choice handed to the match.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/hand_counts.h"
#include "data/tile_wall.h"
#include "match/com_card_policy.h"
#include "match/match_controller.h"
#include "match/strong_card_policy.h"
#include "players/seat_record.h"

namespace match {
namespace {

namespace card = mosaiq::card;
using mosaiq::kEmptyCardSlot;
using mosaiq::kNoTile;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The kinds of a deck with a copy or more, bit c for card c: a deck holds two or three kinds of
// the 24, and every computer turn asks, so the 24 counts are compared four at a time.
std::uint32_t held_cards(const std::array<std::int32_t, mosaiq::kCardCount>& deck) {
    std::uint32_t held = 0;
#if defined(__SSE2__)
    const __m128i none = _mm_setzero_si128();
    for (std::size_t c = 0; c < deck.size(); c += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(deck.data() + c));
        const auto bits = static_cast<std::uint32_t>(
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(four, none))));
        held |= bits << c;
    }
#else
    for (std::size_t c = 0; c < deck.size(); ++c) held |= std::uint32_t{deck[c] >= 1} << c;
#endif
    return held;
}

}  // namespace

// ---- when a card may be played ----

bool MatchController::card_usable(int seat, CardId k) const {
    SeatRoles* r = roles(seat);
    if (r == nullptr || !players::valid_card(k)) return false;
    if (in_force(seat, card::kNoiseCanon) || in_force(seat, card::kStringDance)) return false;
    // The table holds one place per card id; a full table takes no more.
    if (played_count_ >= mosaiq::kCardCount) return false;
    return card_usable_now(seat, k, *r);
}

int MatchController::usable_cards(int seat, std::array<CardId, mosaiq::kCardCount>& out) const {
    SeatRoles* r = roles(seat);
    // What card_usable asks of every card, asked once.
    if (r == nullptr || in_force(seat, card::kNoiseCanon) || in_force(seat, card::kStringDance) ||
        played_count_ >= mosaiq::kCardCount)
        return 0;
    const players::SeatRecord& rec = record(seat);
    std::uint32_t held = held_cards(rec.deck);
    int n = 0;
    for (; held != 0; held &= held - 1) {
        const CardId c = std::countr_zero(held);
        if (card_usable_now(seat, c, *r)) out[at(n++)] = c;
    }
    return n;
}

bool MatchController::card_usable_now(int seat, CardId k, SeatRoles& seat_roles) const {
    SeatRoles* r = &seat_roles;
    const players::SeatRecord& rec = record(seat);
    switch (k) {
        case card::kKourinShuu:
            return state_ >= kHumanPreDealCard && state_ <= kComPreDealCard + 2;
        case card::kSiltDrift: {
            // After the pon the turn's discard and the card's second discard each
            // need a tile.
            if (rec.hand_count < 4) return false;
            // The hand counted once rather than once a kind: every computer turn asks.
            mosaiq::PackedCounts held = 0;
            for (int i = 0; i < std::min<int>(rec.hand_count, players::kHandSlots); ++i)
                held += mosaiq::unit_of(rec.hand[at(i)].tile);
            for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
                if (mosaiq::packed_count(held, kind) < 2 || !r->claims.can_pon(kind)) continue;
                for (int s = 0; s < 4; ++s) {
                    if (s != seat && players::first_free_river_tile(record(s), kind) != kNoIndex)
                        return true;
                }
            }
            return false;
        }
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

// ---- the computer seats' choice (com_card_policy.cpp) ----

bool MatchController::strong(int seat) const {
    return seat >= 0 && seat < kSettingsSeats &&
           players_[static_cast<std::size_t>(seat)] == kStrongPlayer;
}

// The policy aims the card in the hand's own aim, leaving alone what the card does not need.
CardId MatchController::pick_card(int seat, CardId wanted) {
    const DecisionTimer timer(decision_times_, seat);
    return strong(seat) ? StrongCardPolicy(*this).pick(seat, wanted, hand_.aim)
                        : ComCardPolicy(*this).pick(seat, wanted, hand_.aim);
}

bool MatchController::com_wants_card(int seat, CardId card) {
    return strong(seat) ? StrongCardPolicy(*this).wants(seat, card, hand_.aim)
                        : ComCardPolicy(*this).wants(seat, card, hand_.aim);
}

// ---- the pre-deal question for a computer seat ----

int MatchController::st_com_pre_deal_card(const FrameInput&, int seat) {
    if (!set_active_seat(seat)) return kFailed;
    const CardId k = pick_card(seat, card::kKourinShuu);
    if (k == card::kKourinShuu) {
        hand_.card_in_use = k;
        set_state(kCardDeclaration);
        return kCarryOn;
    }
    if (k != kEmptyCardSlot) return kFailed;
    set_state(kDeal);
    return kCarryOn;
}

}  // namespace match
