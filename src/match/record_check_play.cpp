// The record checker during a hand: tiles in and out of hands, melds and rivers,
// the wall's limits, whose turn it is, cards, and the payments at its end.
#include <algorithm>
#include <numeric>

#include "data/score_settlement.h"
#include "match/record_check.h"
#include "match/record_check_table.h"

namespace match {

using namespace record_check_detail;

namespace {

using Seat = RecordChecker::Table::Seat;

constexpr int kSilentTaxCharge = players::kSilentTaxCost;

// Wraps round the table, so seat 3 is followed by seat 0.
int next_seat(int s) { return (s + 1) % 4; }

std::string seat_name(int s) { return "seat " + std::to_string(s); }

}  // namespace

// ---- the deal and the turns ----

void RecordChecker::on_dealt(const Value& v) {
    // Seats are expected in the order 0 to 3. After a mismatch next_dealt follows the seat
    // actually recorded, so one misplaced line doesn't make every later one look wrong as well.
    Table& t = *t_;
    const int s = num(v, "seat");
    if (s != t.next_dealt)
        violation("dealt: " + seat_name(s) + " where seat " + std::to_string(t.next_dealt) +
                  " was due");
    const std::vector<int> tiles = list(v, "hand");
    if (tiles.size() != 8) violation("dealt: " + std::to_string(tiles.size()) + " tiles, not 8");
    Seat& seat = t.seats[at(s)];
    for (const int tile : tiles) {
        ++seat.hand[at(tile)];
        ++seat.hand_n;
        // taken counts what has left the wall by kind. It is raised by deals and draws, not
        // lowered by discards, and is what check_wall compares with the limits.
        ++t.taken[at(tile)];
    }
    t.next_dealt = s + 1;
    t.phase = Table::Phase::kDealing;
    // Once seat 3 has its tiles, play opens with the dealer as the only seat allowed to draw.
    if (t.next_dealt == 4) {
        t.phase = Table::Phase::kPlay;
        t.next_drawer = t.dealer;
    }
    check_wall();
}

void RecordChecker::check_wall() {
    Table& t = *t_;
    // The joker has its own limit. over_limit remembers a kind that was already reported, so a
    // fifth and a sixth surplus tile don't repeat the violation with each later draw.
    for (int k = 0; k < kKinds; ++k) {
        const int limit = k == mosaiq::kJoker ? mosaiq::kJokerLimit : mosaiq::kKindLimit;
        if (t.taken[at(k)] > limit && !t.over_limit[at(k)]) {
            t.over_limit[at(k)] = true;
            violation("tile " + std::to_string(k) + " came out of the wall " +
                      std::to_string(t.taken[at(k)]) + " times in one hand");
        }
    }
}

// Takes n copies of a tile out of a concealed hand, or reports and takes none. Counts therefore
// can't go below zero, and the caller can tell from false that nothing was removed.
bool RecordChecker::from_hand(int s, int tile, int n, std::string_view ev) {
    Seat& seat = t_->seats[at(s)];
    if (seat.hand[at(tile)] < n) {
        violation(std::string(ev) + ": " + seat_name(s) + " holds " +
                  std::to_string(seat.hand[at(tile)]) + " of tile " + std::to_string(tile) +
                  ", needs " + std::to_string(n));
        return false;
    }
    seat.hand[at(tile)] -= n;
    seat.hand_n -= n;
    return true;
}

void RecordChecker::on_draw(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int tile = num(v, "tile");
    // An owed discard is tested first, because next_drawer is kNone in that phase and the second
    // message would hide the real cause.
    if (t.discards_due > 0)
        violation("draw: " + seat_name(s) + " draws while seat " + std::to_string(t.actor) +
                  " owes a discard");
    else if (s != t.next_drawer)
        violation("draw: " + seat_name(s) + " draws out of turn" +
                  (t.next_drawer == kNone
                       ? std::string()
                       : " (seat " + std::to_string(t.next_drawer) + " was due)"));
    Seat& seat = t.seats[at(s)];
    // A seat holds 8 tiles between turns and 9 while it owes a discard; the test runs before the
    // new tile is counted.
    if (seat.total() != 8)
        violation("draw: " + seat_name(s) + " draws holding " + std::to_string(seat.total()) +
                  " tiles");
    ++seat.hand[at(tile)];
    ++seat.hand_n;
    ++t.taken[at(tile)];
    const int taken = std::accumulate(t.taken.begin(), t.taken.end(), 0);
    const int left = num(v, "left");
    // Two ceilings apply: the wall minus all tiles taken, this one included, and one fewer than
    // the last recorded count. With 20 left before, 19 or fewer is accepted here and 20 is not.
    // Falling by more than one is allowed.
    if (left > mosaiq::kWallSize - taken || left > t.left - 1)
        violation("draw: " + std::to_string(left) + " tiles left, at most " +
                  std::to_string(std::min(mosaiq::kWallSize - taken, t.left - 1)) + " can be");
    t.left = left;
    // The drawer now owes one discard and nobody may draw. Clearing discard_live closes the
    // previous discard to pon and to a win.
    t.actor = s;
    t.discards_due = 1;
    t.next_drawer = kNone;
    t.discard_live = false;
    check_wall();
}

void RecordChecker::on_discard(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int tile = num(v, "tile");
    // The debt is lowered only for the seat whose turn it is. When it reaches zero the next seat
    // becomes due; a discard out of turn is reported and leaves the turn as it was.
    if (s != t.actor || t.discards_due < 1) {
        violation("discard: " + seat_name(s) + " discards out of turn");
    } else if (--t.discards_due == 0) {
        t.next_drawer = next_seat(s);
    }
    Seat& seat = t.seats[at(s)];
    if (seat.total() < 9)
        violation("discard: " + seat_name(s) + " discards holding " + std::to_string(seat.total()) +
                  " tiles");
    from_hand(s, tile, 1, "discard");
    // A river only grows: a called tile is marked claimed and keeps its place, so the size before
    // push_back is the index the new tile must have.
    if (num(v, "index") != static_cast<int>(seat.river.size()))
        violation("discard: river place " + std::to_string(num(v, "index")) + ", expected " +
                  std::to_string(seat.river.size()));
    seat.river.push_back({tile, false});
    const int charge = num(v, "charge");
    const int due = seat.in_force[mosaiq::card::kSilentTax] ? kSilentTaxCharge : 0;
    if (charge != due)
        violation("discard: charge " + std::to_string(charge) + ", expected " +
                  std::to_string(due));
    // The recorded charge is taken off, not the expected one, so that a wrong charge is reported
    // once and the later comparison of points follows the record.
    seat.points -= charge;
    t.last_discarder = s;
    t.last_index = num(v, "index");
    t.last_tile = tile;
    t.discard_live = true;
    // Any discard cancels a river tile that card 4 had aimed at and that was not taken.
    t.card4_river.reset();
}

void RecordChecker::on_reach(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int index = num(v, "index");
    // The reach must be the very next event after the discard it belongs to, for the same seat and
    // river place.
    if (t.prev_ev != "discard" || t.last_discarder != s || t.last_index != index)
        violation("reach: not right after " + seat_name(s) + "'s discard at river place " +
                  std::to_string(index));
    Seat& seat = t.seats[at(s)];
    if (seat.reach != 0) violation("reach: " + seat_name(s) + " is in reach already");
    // A double reach is one declared on the seat's first discard, river place 0. The flag must
    // agree both ways: set at place 0 and unset at any later place.
    if (flag(v, "double") != (index == 0))
        violation(std::string("reach: a ") + (flag(v, "double") ? "double reach" : "reach") +
                  " at river place " + std::to_string(index));
    seat.reach = flag(v, "double") ? 2 : 1;
    // The cost leaves the seat now and one chip joins the pot. on_settle hands the chips to a
    // winner in reach.
    seat.points -= players::kReachCost;
    ++t.pot;
}

void RecordChecker::on_pon(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int from = num(v, "from");
    const int tile = num(v, "tile");
    const int index = num(v, "index");
    // There are two kinds of pon. An ordinary one takes the live last discard of another seat; one
    // by card 4 takes exactly the river tile stored by on_card and ignores whose turn it is.
    const bool by_card = t.card4_river.has_value();
    if (by_card) {
        if (*t.card4_river != std::make_pair(from, index))
            violation("pon: takes another river tile than card 4 aimed at");
    } else if (!t.discard_live || from != t.last_discarder || index != t.last_index || s == from) {
        violation("pon: " + seat_name(s) + " calls a tile that is not the last discard");
    }
    Seat& giver = t.seats[at(from)];
    // The place is checked before the river is indexed. A wrong or already claimed tile is
    // reported, but the tile is still marked, so a second call on the same place is noticed too.
    if (index >= static_cast<int>(giver.river.size())) {
        violation("pon: river place " + std::to_string(index) + " of " + seat_name(from) +
                  " is empty");
    } else {
        Table::RiverTile& r = giver.river[at(index)];
        if (r.tile != tile) violation("pon: the river tile there is " + std::to_string(r.tile));
        if (r.claimed) violation("pon: the river tile there was taken before");
        r.claimed = true;
    }
    Seat& caller = t.seats[at(s)];
    // Two tiles leave the hand and three enter the melds, the third coming from the river. Hand
    // and melds together go from 8 to 9, which is why a discard must follow without a draw.
    from_hand(s, tile, 2, "pon");
    caller.melds[at(tile)] += 3;
    caller.meld_n += 3;
    // An ordinary pon moves the turn to the caller. For card 4 the turn is left alone here and is
    // set by on_expire when the card ends.
    if (!by_card) {
        t.actor = s;
        t.discards_due = 1;
        t.next_drawer = kNone;
        t.discard_live = false;
    }
    t.card4_river.reset();
}

void RecordChecker::on_broken(const Value& v) {
    const Table& t = *t_;
    if (!t.discard_live || num(v, "from") != t.last_discarder)
        violation("broken: the call was not on the last discard");
}

// ---- cards ----

void RecordChecker::on_card(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int card = num(v, "card");
    Seat& seat = t.seats[at(s)];
    // The deck count is lowered only when there is a copy to play, so it stays at zero or above
    // after a violation.
    if (seat.deck[at(card)] < 1)
        violation("card: " + seat_name(s) + " plays card " + std::to_string(card) +
                  " without holding it");
    else
        --seat.deck[at(card)];
    const std::vector<int> targets = list(v, "targets");
    const std::vector<int> absorbed = list(v, "absorbed_by");
    const std::optional<std::pair<int, int>> river = river_of(v);
    // These two cards must name a river tile, and every other card must not; comparing the two
    // booleans covers both directions.
    const bool needs_river = card == mosaiq::card::kSiltDrift || card == mosaiq::card::kTimePivot;
    if (needs_river != river.has_value())
        violation("card: card " + std::to_string(card) + (needs_river ? " without" : " with") +
                  " a river tile");
    if (river) {
        const Seat& owner = t.seats[at(river->first)];
        if (river->second >= static_cast<int>(owner.river.size()))
            violation("card: river place " + std::to_string(river->second) + " of seat " +
                      std::to_string(river->first) + " is empty");
    }
    if (card == mosaiq::card::kSiltDrift && targets != std::vector<int>{s})
        violation("card: card 4 is put in force on its player");
    // Card 4 lies in force on its player but is aimed at the seat whose river tile it takes.
    std::vector<int> aimed_at = targets;
    // Say seat 0 plays card 4 at place 3 of seat 2's river: targets is {0}, while aimed_at becomes
    // {2}, so seat 2 may absorb the card and seat 0 may not.
    if (card == mosaiq::card::kSiltDrift && river) aimed_at = {river->first};
    // Checked before the card is put in force below, so a card 8 played now doesn't entitle its
    // own target to absorb it.
    for (const int a : absorbed) {
        if (a == s || std::find(aimed_at.begin(), aimed_at.end(), a) == aimed_at.end())
            violation("card: seat " + std::to_string(a) + " absorbs a card not aimed at it");
        else if (!t.seats[at(a)].in_force[mosaiq::card::kBloodSiphon])
            violation("card: seat " + std::to_string(a) + " absorbs without card 8 in force");
    }
    for (const int target : targets) t.seats[at(target)].in_force[at(card)] = true;
    t.played.push_back(card);
    // An absorbed card goes from the top of the table pile into the absorber's deck. With two
    // absorbers the second finds the card gone, unless an equal one lay beneath it, and that is
    // reported.
    for (const int a : absorbed) {
        if (t.played.empty() || t.played.back() != card) {
            violation("card: absorbed, but the card does not lie on the table");
            continue;
        }
        t.played.pop_back();
        ++t.seats[at(a)].deck[at(card)];
    }
    if (card == mosaiq::card::kKourinSan) {
        // Runs after the targets were marked, so the card also wipes its own mark together with
        // all others on the four seats.
        for (Seat& each : t.seats) each.in_force.fill(false);
    }
    if (card == mosaiq::card::kCatastrophe) {
        // Both the reach chips and the pile of played cards are lost, this card included, so a
        // later collect has only cards played afterwards to hand over.
        t.pot = 0;
        t.played.clear();
    }
    // Stores the aim for the pon that may follow. Any other card clears an aim left from before.
    t.card4_river = card == mosaiq::card::kSiltDrift ? river : std::optional<std::pair<int, int>>{};
}

void RecordChecker::on_expire(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int card = num(v, "card");
    Seat& seat = t.seats[at(s)];
    if (!seat.in_force[at(card)])
        violation("expire: card " + std::to_string(card) + " was not in force on " + seat_name(s));
    seat.in_force[at(card)] = false;
    // Card 4's pon is followed by one more discard of the same seat, without a draw.
    if (card == mosaiq::card::kSiltDrift && t.phase == Table::Phase::kPlay) {
        // Outside kPlay, for instance after a win has been recorded, the expiry only clears the
        // mark. During play it gives the card's seat a new turn to discard, which is wrong while
        // another discard is still owed.
        if (t.discards_due > 0)
            violation("expire: card 4 ends while seat " + std::to_string(t.actor) +
                      " owes a discard");
        t.actor = s;
        t.discards_due = 1;
        t.next_drawer = kNone;
    }
}

void RecordChecker::on_swap(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int out = num(v, "out");
    const int in = num(v, "in");
    const std::string_view source = text(v, "source");
    const std::optional<std::pair<int, int>> river = river_of(v);
    if (num(v, "index") >= players::kHandSlots)
        violation("swap: hand position " + std::to_string(num(v, "index")));
    if ((source == "river") != river.has_value())
        violation("swap: a river place goes with the source \"river\" only");
    Seat& seat = t.seats[at(s)];
    // Without the outgoing tile the swap is dropped here; adding the incoming one would leave the
    // hand a tile too large and every later count off.
    if (!from_hand(s, out, 1, "swap")) return;
    ++seat.hand[at(in)];
    ++seat.hand_n;
    if (source == "river" && river) {
        Seat& owner = t.seats[at(river->first)];
        if (river->second >= static_cast<int>(owner.river.size())) {
            violation("swap: river place " + std::to_string(river->second) + " is empty");
        } else {
            Table::RiverTile& r = owner.river[at(river->second)];
            if (r.tile != in)
                violation("swap: the river tile there is " + std::to_string(r.tile) + ", not " +
                          std::to_string(in));
            // The two tiles trade places: the hand's tile now lies at that river place. The
            // claimed mark and the length of the river stay unchanged.
            r.tile = out;
        }
    } else if (source == "wall") {
        // The outgoing tile returns to the wall and the incoming one leaves it, so the sum of
        // taken is unchanged, but one kind may now pass its limit.
        --t.taken[at(out)];
        ++t.taken[at(in)];
        check_wall();
    } else if (source == "joker" && in != mosaiq::kJoker) {
        violation("swap: a joker swap brings tile " + std::to_string(in));
    }
}

// ---- the end of a hand ----

void RecordChecker::on_win(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int from = num(v, "from");
    Seat& seat = t.seats[at(s)];
    // Hand and melds are merged per kind, since the record lists the held tiles of a win as one
    // set.
    std::array<int, kKinds> expect = seat.hand;
    for (int k = 0; k < kKinds; ++k) expect[at(k)] += seat.melds[at(k)];
    // A self-drawn win already has its ninth tile in hand. A win on a discard holds 8, and the
    // last discard is added to the expected tiles and marked as claimed in the giver's river.
    if (from == kNone) {
        if (s != t.actor || t.discards_due < 1)
            violation("win: " + seat_name(s) + " wins by self-draw out of turn");
        if (seat.total() != 9)
            violation("win: " + seat_name(s) + " holds " + std::to_string(seat.total()) + " tiles");
    } else {
        if (from == s || from != t.last_discarder || !t.discard_live)
            violation("win: " + seat_name(s) + " wins on a tile that is not the last discard");
        if (seat.total() != 8)
            violation("win: " + seat_name(s) + " holds " + std::to_string(seat.total()) +
                      " tiles before the winning tile");
        ++expect[at(t.last_tile)];
        Seat& giver = t.seats[at(from)];
        if (t.last_index < static_cast<int>(giver.river.size()))
            giver.river[at(t.last_index)].claimed = true;
    }
    std::array<int, kKinds> held{};
    for (const int tile : list(v, "held")) ++held[at(tile)];
    if (held != expect) violation("win: held tiles differ from the hand and melds");
    // The evaluated tiles are the held ones with each joker resolved (or left at 255).
    std::array<int, kKinds> tiles{};
    int unresolved = 0;
    for (const int tile : list(v, "tiles")) {
        if (tile == mosaiq::kNoTile)
            ++unresolved;
        else
            ++tiles[at(tile)];
    }
    int resolved = 0;
    // Kind 0 is the joker. Holding two jokers and three of tile 5, the evaluated set may be four
    // of tile 5 and one unresolved: resolved 1 plus unresolved 1 equals the two jokers. A joker
    // left as tile 0, or fewer of some kind than are held, fails.
    bool fits_held = tiles[0] == 0;
    for (int k = 1; k < kKinds; ++k) {
        if (tiles[at(k)] < held[at(k)]) fits_held = false;
        resolved += tiles[at(k)] - held[at(k)];
    }
    if (!fits_held || resolved + unresolved != held[0])
        violation("win: evaluated tiles are not the held ones with the jokers resolved");
    if (text(v, "yaku").empty()) violation("win: no yaku name");
    t.winner = s;
    t.win_from = from;
    t.win_value = num(v, "value");
    t.phase = Table::Phase::kWon;
}

void RecordChecker::on_settle(const Value& v) {
    Table& t = *t_;
    const int w = num(v, "winner");
    // With the wrong winner none of the expected values below would mean anything, so the hand is
    // closed at once and the points are left untouched.
    if (w != t.winner) {
        violation("settle: winner " + seat_name(w) + " is not the seat that won");
        t.phase = Table::Phase::kHandOver;
        return;
    }
    const Seat& seat = t.seats[at(w)];
    mosaiq::SettlementInput in;
    in.winner_seat = w;
    in.loser_seat = num(v, "loser");
    in.dealer_seat = num(v, "dealer");
    in.win_kind = num(v, "kind");
    in.hand_points = num(v, "hand_points");
    in.open_hand = static_cast<std::uint8_t>(num(v, "open"));
    in.one_shot = static_cast<std::uint8_t>(num(v, "one_shot"));
    in.double_reach = static_cast<std::uint8_t>(num(v, "double_reach"));
    in.chip_count = num(v, "chips");
    in.first_turn_bonus = num(v, "bonus");
    in.multiplier = v.find("multiplier")->number;

    const auto expect = [&](const char* what, int got, int want) {
        if (got != want)
            violation(std::string("settle: ") + what + " " + std::to_string(got) + ", expected " +
                      std::to_string(want));
    };
    expect("loser", in.loser_seat, t.win_from);
    expect("kind", in.win_kind, t.win_from == kNone ? 1 : 0);
    expect("dealer", in.dealer_seat, t.dealer);
    expect("hand_points", in.hand_points, t.win_value);
    expect("open", in.open_hand, seat.meld_n > 0 ? 1 : 0);
    expect("double_reach", in.double_reach, seat.reach == 2 ? 1 : 0);
    // Only a winner in reach takes the chips. With a pot of 2 and no reach, 0 is expected and the
    // 2 stay in the pot for a later hand.
    expect("chips", in.chip_count, seat.reach != 0 ? t.pot : 0);
    if (in.one_shot > 1 || (in.one_shot == 1 && seat.reach == 0))
        violation("settle: one_shot without a reach");
    if (in.first_turn_bonus < 0 || in.first_turn_bonus > 3) violation("settle: bonus out of 0..3");
    const bool halved = seat.in_force[mosaiq::card::kMelancholia];
    const bool doubled = seat.in_force[mosaiq::card::kDoubleHorn];
    // Both cards in force cancel out: 0.5 with the first alone, 2.0 with the second alone, 1.0
    // with both or neither.
    const double multiplier = halved && !doubled ? 0.5 : (doubled && !halved ? 2.0 : 1.0);
    if (in.multiplier != multiplier)
        violation("settle: multiplier does not follow cards 18 and 19");

    const std::array<int, 4> delta = four(v, "delta");
    // The payment is worked out again from the recorded inputs, which were compared with the
    // tracked table above. A violation here therefore concerns the payment itself, not the inputs.
    const mosaiq::SettlementResult r = mosaiq::ScoreSettlement{}.settle(in);
    const std::array<int, 4> paid{r.seat_delta[0], r.seat_delta[1], r.seat_delta[2],
                                  r.seat_delta[3]};
    if (delta != paid)
        violation("settle: delta " + join(delta) + ", the settlement gives " + join(paid));
    const int sum = std::accumulate(delta.begin(), delta.end(), 0);
    // Payments between seats cancel out, so what remains in the sum is the value of the chips
    // coming from the pot.
    if (sum != in.chip_count * mosaiq::kReachChipPoints)
        violation("settle: deltas sum to " + std::to_string(sum) + ", not the chips' " +
                  std::to_string(in.chip_count * mosaiq::kReachChipPoints));
    // The recorded deltas are applied first, because the record's points are those after the
    // settlement.
    for (int s = 0; s < 4; ++s) t.seats[at(s)].points += delta[at(s)];
    if (four(v, "points") != t.points())
        violation("settle: points " + join(four(v, "points")) + ", expected " + join(t.points()));
    // Bounded by the pot, so a record claiming too many chips can't drive it below zero.
    t.pot -= std::min(t.pot, in.chip_count);
    t.phase = Table::Phase::kHandOver;
}

void RecordChecker::on_exhaustive(const Value& v) {
    Table& t = *t_;
    // Nothing is paid in a drawn hand. The pot is compared but not emptied, so its chips carry
    // over.
    if (four(v, "points") != t.points())
        violation("exhaustive: points " + join(four(v, "points")) + ", expected " +
                  join(t.points()));
    if (num(v, "pot") != t.pot)
        violation("exhaustive: pot " + std::to_string(num(v, "pot")) + ", expected " +
                  std::to_string(t.pot));
    t.winner = kNone;
    t.phase = Table::Phase::kHandOver;
}

void RecordChecker::on_collect(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    if (s != t.winner) violation("collect: " + seat_name(s) + " did not win the hand");
    const std::vector<int> cards = list(v, "cards");
    if (cards.empty()) violation("collect: no cards");
    // The comparison is of whole lists, so the order of play counts and not just which cards are
    // there.
    if (cards != t.played)
        violation("collect: cards " + join(cards) + ", the table holds " + join(t.played));
    for (const int c : cards) ++t.seats[at(s)].deck[at(c)];
    t.played.clear();
}

}  // namespace match
