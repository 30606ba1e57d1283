// The strong computer seats' choice of spell cards.
#include "match/strong_card_policy.h"

#include <array>

#include "data/spell_card_catalogue.h"
#include "players/strong_player.h"

namespace match {
namespace {

namespace card = mosaiq::card;
using mosaiq::kEmptyCardSlot;

bool in_reach(const players::SeatRecord& r) {
    return r.reach_state == players::kReach || r.reach_state == players::kDoubleReach;
}

// Tried in this order; the first that pays is played. Doubling a win comes before the reach
// cards, since a seat in reach plays no more cards.
constexpr std::array<CardId, 16> kWorthOrder{
    card::kMasterKey,   card::kTimePivot,  card::kDoubleHorn,
    card::kFateCall,    card::kFutaiten,   card::kSiltDrift,   card::kTileHarvest,
    card::kSleeveTrick, card::kKourinSan,  card::kMelancholia, card::kLockdown,
    card::kRainbowSnap, card::kPuppetEye,  card::kStringDance, card::kSilentTax,
    card::kCatastrophe,
};

constexpr int kSilentTaxLatestRiver = 3;   // five points a discard pay only with many to come
constexpr int kDoubleHornDraws = 3;        // own draws left for a wait to make use of it
// The open reach wins 7 % a draw per river tile: too seldom for a short river to give up the
// wins on discards that its locks cost (self-play: 38 % first with any river, 43 % from 3).
constexpr int kFutaitenRiver = 3;
// What a card move must gain over the plain turn: the card itself is worth keeping.
constexpr double kMoveGain = 5.0;

}  // namespace

int StrongCardPolicy::leader_other_than(int seat, bool reaching) const {
    int best = kNoSeat;
    for (int s = 0; s < 4; ++s) {
        if (s == seat || in_reach(match_.record(s)) != reaching) continue;
        if (best == kNoSeat || match_.record(s).points > match_.record(best).points) best = s;
    }
    return best;
}

CardId StrongCardPolicy::pick(int seat, CardId wanted, CardAim& aim) const {
    aim.seat = kNoSeat;
    if (match_.roles(seat) == nullptr) return kEmptyCardSlot;
    const players::SeatRecord& rec = match_.record(seat);
    const auto has = [&](CardId c) {
        return players::valid_card(c) && rec.deck[static_cast<std::size_t>(c)] >= 1;
    };
    if (wanted != kEmptyCardSlot) return has(wanted) && wants(seat, wanted, aim) ? wanted : kEmptyCardSlot;
    for (const CardId c : kWorthOrder) {
        if (has(c) && wants(seat, c, aim)) return c;
        aim.seat = kNoSeat;
    }
    return kEmptyCardSlot;
}

bool StrongCardPolicy::wants(int seat, CardId k, CardAim& aim) const {
    if (!match_.card_usable(seat, k)) return false;
    const players::SeatRecord& rec = match_.record(seat);
    const players::StrongPlayer me(match_.table(), seat);
    const bool tenpai = me.reach_discard() != kNoIndex;
    const int mine_draws = (mosaiq::kWallSize - match_.table().wall.drawn_count) / 4;
    int others_in_reach = 0;
    for (int s = 0; s < 4; ++s) {
        if (s != seat && in_reach(match_.record(s))) ++others_in_reach;
    }
    const auto mine = [&](CardId c) { return match_.in_force(seat, c); };

    switch (k) {
        case card::kKourinShuu:
            // Three of the cheapest kind before the deal tie a third of the hand to the
            // plainest sets: self-play placed the seat better without it (44 % first, not 41 %).
            return false;
        case card::kMasterKey:    // the drawn tile becomes the joker, which fits anywhere
            return true;
        case card::kTimePivot: {   // a hand tile for the river tile that helps most
            if (mine(k)) return false;
            const players::StrongPlayer::Move m = me.best_swap();
            if (m.gain <= kMoveGain || m.hand == kNoIndex) return false;
            aim = {m.seat, m.river, m.hand};
            return true;
        }
        case card::kSleeveTrick: {   // the worst tile back for a fresh one
            if (mine(k)) return false;
            const players::StrongPlayer::Move m = me.best_redraw();
            if (m.gain <= kMoveGain || m.hand == kNoIndex) return false;
            aim.tile = m.hand;
            return true;
        }
        case card::kTileHarvest:
            return !mine(k) && me.harvest().gain > kMoveGain;
        case card::kSiltDrift: {   // a pon on a kind held twice, from any river
            if (mine(k)) return false;
            const players::StrongPlayer::Move m = me.best_steal();
            if (m.gain <= kMoveGain || m.seat == kNoSeat) return false;
            aim.seat = m.seat;
            aim.index = m.river;
            return true;
        }
        case card::kPuppetEye:   // the kinds a waiting seat would win on are locked for us
            return !mine(k) && others_in_reach > 0 && !tenpai;
        case card::kStringDance:   // a seat in reach cannot win by its own draw next turn
            if (match_.in_force_anywhere(k)) return false;
            aim.seat = leader_other_than(seat, true);
            return aim.seat != kNoSeat;
        case card::kDoubleHorn:
            return !mine(k) && tenpai && mine_draws >= kDoubleHornDraws;
        case card::kFateCall:     // the next draw wins
            return tenpai;
        case card::kFutaiten:     // every draw may win, more the longer the river
            return tenpai && rec.river_count >= kFutaitenRiver;
        case card::kKourinSan:
            return (match_.in_force_on_others(seat, card::kFateCall) ||
                    match_.in_force_on_others(seat, card::kFutaiten) ||
                    match_.in_force_on_others(seat, card::kDoubleHorn)) &&
                   !mine(card::kDoubleHorn);
        case card::kMelancholia:
            if (match_.in_force_on_others(seat, k)) return false;
            aim.seat = leader_other_than(seat, true);
            return aim.seat != kNoSeat;
        case card::kLockdown:
            return !mine(k) && others_in_reach > 0;
        case card::kRainbowSnap:
            return others_in_reach > 0 && !match_.in_force_anywhere(k) &&
                   !match_.in_force_anywhere(card::kBloodSiphon);
        case card::kSilentTax:
            if (match_.in_force_on_others(seat, k) || rec.river_count > kSilentTaxLatestRiver)
                return false;
            aim.seat = leader_other_than(seat, false);
            if (aim.seat == kNoSeat) aim.seat = leader_other_than(seat, true);
            return aim.seat != kNoSeat;
        case card::kCatastrophe: {
            // Ends a hand someone else is about to win while this seat leads and cannot.
            const int leader = leader_other_than(seat, false);
            const int reaching = leader_other_than(seat, true);
            const int best = leader == kNoSeat ? reaching
                             : reaching == kNoSeat ? leader
                             : match_.record(leader).points >= match_.record(reaching).points
                                 ? leader
                                 : reaching;
            return others_in_reach > 0 && !tenpai &&
                   (best == kNoSeat || rec.points >= match_.record(best).points);
        }
        default:
            return false;
    }
}

}  // namespace match
