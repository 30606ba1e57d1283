// The replay's table: each event applied as the battle screen would show it.
#include "record/replay_table.h"

#include <algorithm>
#include <numeric>

#include "data/tile_wall.h"
#include "players/seat_record.h"

namespace match {
namespace {

// Replays a recorded match onto a table of its own, one event at a time, and checks the record's
// figures against that table. start_match clears the table and loads the match's settings; apply
// then takes the events in order, and each case reads the event's general-purpose fields in its
// own way. Points and pot carry over from hand to hand, so they can be compared whenever an event
// states them. A discard leaves its seat and river index behind, which a later win uses to mark
// the tile it took.
std::size_t at(int i) { return static_cast<std::size_t>(i); }
bool seat_ok(int s) { return s >= 0 && s < 4; }
bool card_ok(int c) { return c >= 0 && c < mosaiq::kCardCount; }

std::string four_text(const std::array<int, 4>& p) {
    std::string s = "[";
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i > 0) s += ',';
        s += std::to_string(p[i]);
    }
    return s + ']';
}

// Takes one tile of the kind out of the hand: the last copy, so a drawn tile discarded at
// once leaves the dealt order as it was.
bool take_tile(std::vector<int>& hand, int tile) {
    const auto it = std::find(hand.rbegin(), hand.rend(), tile);
    if (it == hand.rend()) return false;
    // A reverse iterator's base() points one place past its element, so stepping on first gives
    // the forward iterator to the same tile. With hand 3,7,3 and tile 3 this erases index 2 and
    // leaves 3,7.
    hand.erase(std::next(it).base());
    return true;
}

}  // namespace

std::array<int, 4> ReplayTable::points() const {
    return {seats[0].points, seats[1].points, seats[2].points, seats[3].points};
}

// The assignment from a fresh table brings back the defaults, among them 300 points a seat, an
// empty pot and no last discard, so nothing leaks in from the previous match.
void ReplayTable::start_match(const ReplayMatch& m) {
    *this = ReplayTable{};
    match = m.number;
    battle_kind = m.battle_kind;
    stage = m.stage;
    characters = m.characters;
    for (std::size_t s = 0; s < 4; ++s) seats[s].deck = m.decks[s];
    left = mosaiq::kWallSize;
}

// `why` is written only on failure. Some cases change the table before a later check refuses the
// event, so after false the caller must not go on as if nothing had happened.
bool ReplayTable::apply(const ReplayEvent& e, std::string& why) {
    const auto fail = [&](std::string text) {
        why = std::move(text);
        return false;
    };
    // These four kinds may carry a seat outside 0..3. The other cases index seats with e.seat
    // directly and rely on this check.
    const bool needs_seat = e.ev != ReplayEv::kMatch && e.ev != ReplayEv::kHand &&
                            e.ev != ReplayEv::kExhaustive && e.ev != ReplayEv::kEnd;
    if (needs_seat && !seat_ok(e.seat)) return fail("seat " + std::to_string(e.seat) + " is not 0..3");
    switch (e.ev) {
        case ReplayEv::kMatch:
            return fail("a match line inside a match");
        case ReplayEv::kHand: {
            // cycle a, hand b, dealer seat, points four, pot c, played list
            if (e.four != points())
                return fail("hand: points " + four_text(e.four) + ", the table holds " +
                            four_text(points()));
            if (e.c != pot)
                return fail("hand: pot " + std::to_string(e.c) + ", the table holds " +
                            std::to_string(pot));
            // Only what belongs to one hand is cleared. Points and deck stay, because they run
            // through the whole match.
            for (ReplaySeat& s : seats) {
                s.in_force.fill(0);
                s.hand.clear();
                s.melds.clear();
                s.river.clear();
                s.reach = 0;
                s.revealed = false;
            }
            cycle = e.a;
            hand = e.b;
            dealer = seat_ok(e.seat) ? e.seat : 0;
            played = e.list;
            left = mosaiq::kWallSize;
            // Seat 5 and index -1 mean that nothing has been discarded yet, so a win before the
            // first discard claims no river tile.
            last_discarder = 5;
            last_index = -1;
            win = ReplayWin{};
            drawn_hand = false;
            return true;
        }
        case ReplayEv::kDealt: {
            ReplaySeat& s = seats[at(e.seat)];
            if (e.list.size() > players::kHandSlots) return fail("dealt: more than 9 tiles");
            s.hand = e.list;
            // A running count from the full wall: a deal of 8 tiles lowers it by 8. The first draw
            // replaces it with the record's own figure.
            left -= static_cast<int>(e.list.size());
            return true;
        }
        case ReplayEv::kDraw: {
            // tile, left a
            ReplaySeat& s = seats[at(e.seat)];
            // Called tiles use up hand slots too: 5 in hand and 3 in melds leave room for one
            // draw, while 6 and 3 already make 9 and are refused.
            if (s.hand.size() + s.melds.size() >= players::kHandSlots)
                return fail("draw: seat " + std::to_string(e.seat) + " holds 9 tiles already");
            s.hand.push_back(e.tile);
            left = e.a;
            return true;
        }
        case ReplayEv::kDiscard: {
            // tile, river index a, charge b
            ReplaySeat& s = seats[at(e.seat)];
            if (!take_tile(s.hand, e.tile))
                return fail("discard: seat " + std::to_string(e.seat) + " holds no tile " +
                            std::to_string(e.tile));
            if (s.river.size() >= players::kRiverSlots) return fail("discard: the river is full");
            s.river.push_back({e.tile, false, false});
            s.points -= e.b;
            last_discarder = e.seat;
            // The index of the tile just pushed, kept with the discarder so that a win can find
            // it.
            last_index = static_cast<int>(s.river.size()) - 1;
            return true;
        }
        case ReplayEv::kReach: {
            // double a, river index b
            ReplaySeat& s = seats[at(e.seat)];
            s.reach = e.a != 0 ? 2 : 1;
            s.points -= players::kReachCost;
            ++pot;
            // An index outside the river only skips the sideways mark; the reach, its cost and its
            // chip still stand.
            if (e.b >= 0 && at(e.b) < s.river.size()) s.river[at(e.b)].turned = true;
            return true;
        }
        case ReplayEv::kPon: {
            // from a, tile, river index b
            if (!seat_ok(e.a)) return fail("pon: from seat " + std::to_string(e.a));
            ReplaySeat& giver = seats[at(e.a)];
            // The negative test must come first, since at() would turn -1 into a huge index.
            // Comparing the tile as well ties the call to the very discard it names.
            if (e.b < 0 || at(e.b) >= giver.river.size() || giver.river[at(e.b)].tile != e.tile)
                return fail("pon: no tile " + std::to_string(e.tile) + " at that river place");
            ReplaySeat& s = seats[at(e.seat)];
            if (!take_tile(s.hand, e.tile) || !take_tile(s.hand, e.tile))
                return fail("pon: seat " + std::to_string(e.seat) + " holds no pair of " +
                            std::to_string(e.tile));
            if (s.melds.size() + 3 > players::kMeldSlots) return fail("pon: a fourth set");
            giver.river[at(e.b)].claimed = true;
            // Two copies left the hand and the third is the river tile, which stays in the giver's
            // river marked as claimed. Hand and melds together grow by one, from 8 to 9, just as
            // after a draw.
            s.melds.insert(s.melds.end(), 3, e.tile);
            return true;
        }
        case ReplayEv::kBroken:
            return true;
        case ReplayEv::kCard: {
            // card a, targets list, absorbed_by list2
            if (!card_ok(e.a)) return fail("card: card " + std::to_string(e.a));
            ReplaySeat& s = seats[at(e.seat)];
            // A count of zero stays zero, so a card the deck does not list is still played without
            // making the count negative.
            if (s.deck[at(e.a)] > 0) --s.deck[at(e.a)];
            for (const int t : e.list) {
                if (seat_ok(t)) seats[at(t)].in_force[at(e.a)] = 1;
            }
            played.push_back(e.a);
            // An absorbed card does not stay on the table: the entry pushed just above comes off
            // again and the absorbing seat gains a copy.
            for (const int a : e.list2) {
                if (!seat_ok(a) || played.empty()) continue;
                played.pop_back();
                ++seats[at(a)].deck[at(e.a)];
            }
            // This runs after the targets were marked, so it also wipes the mark this same card
            // has just set.
            if (e.a == mosaiq::card::kKourinSan) {
                for (ReplaySeat& each : seats) each.in_force.fill(0);
            }
            // The played card was pushed before this point and so is cleared with the others. The
            // pot's chips go to no seat here.
            if (e.a == mosaiq::card::kCatastrophe) {
                pot = 0;
                played.clear();
            }
            return true;
        }
        case ReplayEv::kExpire:
            if (!card_ok(e.a)) return fail("expire: card " + std::to_string(e.a));
            seats[at(e.seat)].in_force[at(e.a)] = 0;
            return true;
        case ReplayEv::kSwap: {
            // hand index a, out b, in c, source d (0 river), river place
            ReplaySeat& s = seats[at(e.seat)];
            // The recorded index is only a hint. With index -1, tile 7 and hand 2,7, place becomes
            // 0, which holds 2, so the search below settles on index 1.
            std::size_t place = at(std::max(e.a, 0));
            if (place >= s.hand.size() || s.hand[place] != e.b) {
                const auto it = std::find(s.hand.begin(), s.hand.end(), e.b);
                if (it == s.hand.end())
                    return fail("swap: seat " + std::to_string(e.seat) + " holds no tile " +
                                std::to_string(e.b));
                place = static_cast<std::size_t>(it - s.hand.begin());
            }
            s.hand[place] = e.c;
            // The tile given away takes the river place of the one picked up. Only its kind
            // changes; the claimed and turned marks belong to the place and stay.
            if (e.d == 0 && seat_ok(e.river_seat)) {
                ReplaySeat& owner = seats[at(e.river_seat)];
                if (e.river_index >= 0 && at(e.river_index) < owner.river.size())
                    owner.river[at(e.river_index)].tile = e.b;
            }
            return true;
        }
        case ReplayEv::kWin: {
            // from a, held list, yaku text, value b
            win = ReplayWin{};
            win.seat = e.seat;
            win.from = e.a;
            win.held = e.list;
            win.yaku = e.text;
            win.value = e.b;
            win.dealer = dealer;
            seats[at(e.seat)].revealed = true;
            // A win by one's own draw names no seat in e.a and fails the first test. Otherwise the
            // winner must have named the last discarder before that river tile is marked.
            if (seat_ok(e.a) && last_discarder == e.a && last_index >= 0) {
                ReplaySeat& giver = seats[at(e.a)];
                if (at(last_index) < giver.river.size()) giver.river[at(last_index)].claimed = true;
            }
            return true;
        }
        case ReplayEv::kSettle: {
            // loser a, dealer b, hand_points c, flags, multiplier, delta four, points four2
            mosaiq::SettlementInput in;
            in.winner_seat = e.seat;
            in.loser_seat = e.a;
            in.dealer_seat = e.b;
            in.win_kind = e.flags[5];
            in.hand_points = e.c;
            in.open_hand = static_cast<std::uint8_t>(e.flags[0]);
            in.one_shot = static_cast<std::uint8_t>(e.flags[1]);
            in.double_reach = static_cast<std::uint8_t>(e.flags[2]);
            in.chip_count = e.flags[3];
            in.first_turn_bonus = e.flags[4];
            in.multiplier = e.multiplier;
            // The payment is worked out again from the recorded inputs, and the recorded delta
            // serves only to check it.
            const mosaiq::SettlementResult r = mosaiq::ScoreSettlement{}.settle(in);
            const std::array<int, 4> paid{r.seat_delta[0], r.seat_delta[1], r.seat_delta[2],
                                          r.seat_delta[3]};
            if (paid != e.four)
                return fail("settle: delta " + four_text(e.four) + ", the settlement gives " +
                            four_text(paid));
            // The new points are built in a copy and compared first, so a refused settlement
            // changes no seat. From 300 each, a delta of 60,-60,0,0 must give 360,240,300,300.
            std::array<int, 4> after = points();
            for (std::size_t s = 0; s < 4; ++s) after[s] += paid[s];
            if (after != e.four2)
                return fail("settle: points " + four_text(e.four2) + ", the table holds " +
                            four_text(after));
            for (std::size_t s = 0; s < 4; ++s) seats[s].points = after[s];
            // The min stops the pot at zero: with 2 chips on the table and a count of 3, it takes
            // 2.
            pot -= std::min(pot, in.chip_count);
            win.settled = true;
            win.result = r;
            // The settlement's own dealer replaces the one noted at the win, so the result panel
            // agrees with the payment.
            win.dealer = e.b;
            return true;
        }
        case ReplayEv::kExhaustive:
            if (e.four != points())
                return fail("exhaustive: points " + four_text(e.four) + ", the table holds " +
                            four_text(points()));
            if (e.a != pot)
                return fail("exhaustive: pot " + std::to_string(e.a) + ", the table holds " +
                            std::to_string(pot));
            // The pot is left alone, so its chips are still there for the next hand's check.
            drawn_hand = true;
            for (ReplaySeat& s : seats) s.revealed = true;
            return true;
        case ReplayEv::kCollect:
            // A card listed twice adds two copies, and ids outside the catalogue are passed over.
            for (const int c : e.list) {
                if (card_ok(c)) ++seats[at(e.seat)].deck[at(c)];
            }
            played.clear();
            return true;
        case ReplayEv::kEnd:
            if (e.four != points())
                return fail("end: points " + four_text(e.four) + ", the table holds " +
                            four_text(points()));
            ended = true;
            placing = e.a;
            return true;
    }
    // Reached only when the event's kind matches none of the cases, since each of them returns.
    return fail("unknown event");
}

}  // namespace match
