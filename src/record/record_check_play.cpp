// The record checker during a hand: tiles in and out of hands, melds and rivers,
// the wall's limits, whose turn it is, cards, and the payments at its end.
#include <algorithm>
#include <numeric>

#include "data/score_settlement.h"
#include "record/record_check.h"
#include "record/record_check_table.h"

namespace match {

using namespace record_check_detail;

namespace {

using Seat = RecordChecker::Table::Seat;

// Points that on_discard expects a seat to pay for a discard while kSilentTax is in force on it.
constexpr int kSilentTaxCharge = players::kSilentTaxCost;

// Wraps around the table, so seat 0 follows seat 3.
int next_seat(int s) { return (s + 1) % 4; }

}  // namespace

// ---- the deal and the turns ----

void RecordChecker::on_dealt(const Value& v) {
    // Seats are dealt in the order 0 to 3. The seat due next is taken from the seat just seen, not
    // from a count of events: if seat 2 comes where 1 was due, that is reported and seat 3 is then
    // accepted.
    Table& t = *t_;
    const int s = num(v, "seat");
    if (s != t.next_dealt)
        violation("dealt: seat ", s, " where seat ", t.next_dealt, " was due");
    const std::span<const Value> tiles = items_of(v, "hand");
    if (tiles.size() != 8) violation("dealt: ", tiles.size(), " tiles, not 8");
    Seat& seat = t.seats[at(s)];
    // hand and taken have to grow together: from_hand and total() work on the hand, while
    // check_wall and the bound on the wall's remainder in on_draw work on taken.
    for (const Value& tile : tiles) {
        ++seat.hand[at(tile)];
        ++seat.hand_n;
        ++t.taken[at(tile)];
    }
    t.next_dealt = s + 1;
    t.phase = Table::Phase::kDealing;
    // Once seat 3 has its tiles the deal is over and the dealer is due to draw first.
    if (t.next_dealt == 4) {
        t.phase = Table::Phase::kPlay;
        t.next_drawer = t.dealer;
    }
    check_wall();
}

void RecordChecker::check_wall() {
    Table& t = *t_;
    for (int k = 0; k < kKinds; ++k) {
        // Jokers have a limit of their own, apart from the other kinds.
        const int limit = k == mosaiq::kJoker ? mosaiq::kJokerLimit : mosaiq::kKindLimit;
        // over_limit lets a kind be reported once per hand. The flag stays set even if a wall swap
        // brings the count back down, and reset_hand clears it.
        if (t.taken[at(k)] > limit && !t.over_limit[at(k)]) {
            t.over_limit[at(k)] = true;
            violation("tile ", k, " came out of the wall ", t.taken[at(k)], " times in one hand");
        }
    }
}

bool RecordChecker::from_hand(int s, int tile, int n, std::string_view ev) {
    // Looks at the concealed hand alone, not at melds. When the seat is short nothing is taken, so
    // no count goes below zero and hand_n stays the sum of hand. on_swap stops on false;
    // on_discard and on_pon carry on with what the record says.
    Seat& seat = t_->seats[at(s)];
    if (seat.hand[at(tile)] < n) {
        violation(ev, ": seat ", s, " holds ", seat.hand[at(tile)], " of tile ", tile, ", needs ", n);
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
    // At most one of these is reported. An owed discard comes first because it explains the wrong
    // turn by itself; next_drawer is kNone when no draw is due, and then there is no seat to name.
    if (t.discards_due > 0)
        violation("draw: seat ", s, " draws while seat ", t.actor, " owes a discard");
    else if (s != t.next_drawer && t.next_drawer == kNone)
        violation("draw: seat ", s, " draws out of turn");
    else if (s != t.next_drawer)
        violation("draw: seat ", s, " draws out of turn (seat ", t.next_drawer, " was due)");
    Seat& seat = t.seats[at(s)];
    // Melds count towards the eight. A pon takes 2 tiles from the hand and adds 3 to the melds, so
    // 8 becomes 6 + 3 = 9, and the discard after it brings the seat back to 8.
    if (seat.total() != 8)
        violation("draw: seat ", s, " draws holding ", seat.total(), " tiles");
    ++seat.hand[at(tile)];
    ++seat.hand_n;
    ++t.taken[at(tile)];
    // Summed after this draw has been counted. Following a full deal of 4 x 8 tiles, the first
    // draw makes 33, so at most kWallSize - 33 can be left. The remainder must also fall by at
    // least one per draw; a larger fall is accepted.
    const int taken = std::accumulate(t.taken.begin(), t.taken.end(), 0);
    const int left = num(v, "left");
    if (left > mosaiq::kWallSize - taken || left > t.left - 1)
        violation("draw: ", left, " tiles left, at most ",
                  std::min(mosaiq::kWallSize - taken, t.left - 1), " can be");
    // Later draws are measured against the record's own figure, even if it was just reported.
    t.left = left;
    // The drawer now owes one discard. No draw is due until it is made, and the previous discard
    // can no longer be called or won on.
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
    // The count goes down inside the condition, and only for a discard in turn. One out of turn is
    // reported and leaves the turn state as it was. When nothing more is owed, the next seat is
    // due to draw, unless a pon takes the turn over.
    if (s != t.actor || t.discards_due < 1) {
        violation("discard: seat ", s, " discards out of turn");
    } else if (--t.discards_due == 0) {
        t.next_drawer = next_seat(s);
    }
    Seat& seat = t.seats[at(s)];
    // Only fewer than nine is wrong. A card 4 pon adds a tile without setting a discard of its
    // own, so a seat that had drawn to 9 can hold 10 and then discards twice, at 10 and at 9.
    if (seat.total() < 9)
        violation("discard: seat ", s, " discards holding ", seat.total(), " tiles");
    from_hand(s, tile, 1, "discard");
    if (num(v, "index") != static_cast<int>(seat.river.size()))
        violation("discard: river place ", num(v, "index"), ", expected ", seat.river.size());
    // Pushed even if the hand did not hold the tile, so that river places keep matching those the
    // record uses later.
    seat.river.push_back({tile, false});
    const int charge = num(v, "charge");
    const int due = seat.in_force[mosaiq::card::kSilentTax] ? kSilentTaxCharge : 0;
    if (charge != due)
        violation("discard: charge ", charge, ", expected ", due);
    // The record's charge is taken, not the expected one, so a wrong charge does not show up again
    // as a wrong score at the end of the hand.
    seat.points -= charge;
    // These fields identify the discard that reach, pon, broken and win refer back to. A card 4
    // aim that no pon has used lapses here.
    t.last_discarder = s;
    t.last_index = num(v, "index");
    t.last_tile = tile;
    t.discard_live = true;
    t.card4_river.reset();
}

void RecordChecker::on_reach(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int index = num(v, "index");
    // The previous event must itself be the discard; matching seat and place would not show that
    // something else came in between.
    if (t.prev_ev != "discard" || t.last_discarder != s || t.last_index != index)
        violation("reach: not right after seat ", s, "'s discard at river place ", index);
    Seat& seat = t.seats[at(s)];
    if (seat.reach != 0) violation("reach: seat ", s, " is in reach already");
    // River place 0 is the seat's first discard of the hand, and a reach there has to be a double
    // one.
    if (flag(v, "double") != (index == 0))
        violation("reach: a ", flag(v, "double") ? "double reach" : "reach", " at river place ",
                  index);
    // on_settle reads this value: 2 calls for double_reach, and any nonzero value entitles a
    // winner to the pot. The pot counts reaches, not points.
    seat.reach = flag(v, "double") ? 2 : 1;
    seat.points -= players::kReachCost;
    ++t.pot;
}

void RecordChecker::on_pon(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int from = num(v, "from");
    const int tile = num(v, "tile");
    const int index = num(v, "index");
    // A pon has two forms. After card 4 it must take the river tile the card named; otherwise it
    // must take the live last discard of another seat.
    const bool by_card = t.card4_river.has_value();
    if (by_card) {
        if (*t.card4_river != std::make_pair(from, index))
            violation("pon: takes another river tile than card 4 aimed at");
    } else if (!t.discard_live || from != t.last_discarder || index != t.last_index || s == from) {
        violation("pon: seat ", s, " calls a tile that is not the last discard");
    }
    Seat& giver = t.seats[at(from)];
    // The place comes from the record, so it is compared with the river's size before being used
    // as an index.
    if (index >= static_cast<int>(giver.river.size())) {
        violation("pon: river place ", index, " of seat ", from, " is empty");
    } else {
        Table::RiverTile& r = giver.river[at(index)];
        if (r.tile != tile) violation("pon: the river tile there is ", r.tile);
        if (r.claimed) violation("pon: the river tile there was taken before");
        r.claimed = true;
    }
    Seat& caller = t.seats[at(s)];
    // Two tiles come from the hand; the third is the river tile, so the meld grows by three.
    from_hand(s, tile, 2, "pon");
    caller.melds[at(tile)] += 3;
    caller.meld_n += 3;
    // An ordinary pon takes over the turn and cancels the draw on_discard had set up. If seat 1
    // discards and seat 3 calls, seat 3 owes a discard and seat 0 draws next, skipping seat 2. A
    // card 4 pon leaves the turn where it was.
    if (!by_card) {
        t.actor = s;
        t.discards_due = 1;
        t.next_drawer = kNone;
        t.discard_live = false;
    }
    t.card4_river.reset();
}

void RecordChecker::on_broken(const Value& v) {
    // Checks the call but changes nothing, so the discard stays open to another call or a win.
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
    if (seat.deck[at(card)] < 1)
        violation("card: seat ", s, " plays card ", card, " without holding it");
    else
        --seat.deck[at(card)];
    const std::span<const Value> targets = items_of(v, "targets");
    const std::span<const Value> absorbed = items_of(v, "absorbed_by");
    const std::optional<std::pair<int, int>> river = river_of(v);
    const bool needs_river = card == mosaiq::card::kSiltDrift || card == mosaiq::card::kTimePivot;
    if (needs_river != river.has_value())
        violation("card: card ", card, needs_river ? " without" : " with", " a river tile");
    if (river) {
        const Seat& owner = t.seats[at(river->first)];
        if (river->second >= static_cast<int>(owner.river.size()))
            violation("card: river place ", river->second, " of seat ", river->first, " is empty");
    }
    if (card == mosaiq::card::kSiltDrift && !same(targets, std::array{s}))
        violation("card: card 4 is put in force on its player");
    // Card 4 lies in force on its player but is aimed at the seat whose river tile it takes.
    const auto aimed_at = [&](int a) {
        if (card == mosaiq::card::kSiltDrift && river) return a == river->first;
        return std::any_of(targets.begin(), targets.end(),
                           [&](const Value& target) { return target.integer == a; });
    };
    // Absorbers are judged before the targets are marked below. Otherwise a play of card 8 would
    // already count as in force on the seats it is only now reaching.
    for (const Value& each : absorbed) {
        const int a = static_cast<int>(each.integer);
        if (a == s || !aimed_at(a))
            violation("card: seat ", a, " absorbs a card not aimed at it");
        else if (!t.seats[at(a)].in_force[mosaiq::card::kBloodSiphon])
            violation("card: seat ", a, " absorbs without card 8 in force");
    }
    for (const Value& target : targets)
        t.seats[at(target)].in_force[at(card)] = true;
    // The card goes on top of the table pile, and an absorber takes it from there into its deck.
    // With [3] on the table, playing 7 gives [3,7]; one absorber leaves [3], and a second finds 3
    // on top and is reported.
    t.played.push_back(card);
    for (const Value& each : absorbed) {
        const int a = static_cast<int>(each.integer);
        if (t.played.empty() || t.played.back() != card) {
            violation("card: absorbed, but the card does not lie on the table");
            continue;
        }
        t.played.pop_back();
        ++t.seats[at(a)].deck[at(card)];
    }
    // Runs after the targets were marked, so this card's own effect is cleared as well.
    if (card == mosaiq::card::kKourinSan) {
        for (Seat& each : t.seats) each.in_force.fill(false);
    }
    // Runs after the push, so this card leaves the table with the others.
    if (card == mosaiq::card::kCatastrophe) {
        t.pot = 0;
        t.played.clear();
    }
    // Any other card drops a pending card 4 aim, so the pon has to come before the next card.
    t.card4_river = card == mosaiq::card::kSiltDrift ? river : std::optional<std::pair<int, int>>{};
}

void RecordChecker::on_expire(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int card = num(v, "card");
    Seat& seat = t.seats[at(s)];
    if (!seat.in_force[at(card)])
        violation("expire: card ", card, " was not in force on seat ", s);
    seat.in_force[at(card)] = false;
    // Card 4's pon is followed by one more discard of the same seat, without a draw.
    if (card == mosaiq::card::kSiltDrift && t.phase == Table::Phase::kPlay) {
        if (t.discards_due > 0)
            violation("expire: card 4 ends while seat ", t.actor, " owes a discard");
        // The discard before this made the next seat due to draw. That is withdrawn until the
        // extra discard sets it again.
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
        violation("swap: hand position ", num(v, "index"));
    if ((source == "river") != river.has_value())
        violation("swap: a river place goes with the source \"river\" only");
    Seat& seat = t.seats[at(s)];
    // Without the outgoing tile the swap is dropped whole, leaving hand, river and wall counts
    // unchanged.
    if (!from_hand(s, out, 1, "swap")) return;
    ++seat.hand[at(in)];
    ++seat.hand_n;
    if (source == "river" && river) {
        Seat& owner = t.seats[at(river->first)];
        if (river->second >= static_cast<int>(owner.river.size())) {
            violation("swap: river place ", river->second, " is empty");
        } else {
            Table::RiverTile& r = owner.river[at(river->second)];
            if (r.tile != in)
                violation("swap: the river tile there is ", r.tile, ", not ", in);
            // The outgoing tile takes the river place even after a mismatch, and the place keeps
            // its claimed mark.
            r.tile = out;
        }
    } else if (source == "wall") {
        // The outgoing tile returns to the wall and another leaves it, so the sum of taken, and
        // with it the bound on_draw uses, does not move. A river swap exchanges tiles already out
        // of the wall and needs no count here.
        --t.taken[at(out)];
        ++t.taken[at(in)];
        check_wall();
    } else if (source == "joker" && in != mosaiq::kJoker) {
        violation("swap: a joker swap brings tile ", in);
    }
}

// ---- the end of a hand ----

void RecordChecker::on_win(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    const int from = num(v, "from");
    Seat& seat = t.seats[at(s)];
    // A copy, so adding the melds and the winning tile does not alter the seat's hand.
    std::array<int, kKinds> expect = seat.hand;
    for (int k = 0; k < kKinds; ++k) expect[at(k)] += seat.melds[at(k)];
    // kNone as the giver means a self-draw: the ninth tile is already in the hand. Otherwise the
    // seat holds eight and the last discard is added to the expected tiles.
    if (from == kNone) {
        if (s != t.actor || t.discards_due < 1)
            violation("win: seat ", s, " wins by self-draw out of turn");
        if (seat.total() != 9) violation("win: seat ", s, " holds ", seat.total(), " tiles");
    } else {
        if (from == s || from != t.last_discarder || !t.discard_live)
            violation("win: seat ", s, " wins on a tile that is not the last discard");
        if (seat.total() != 8)
            violation("win: seat ", s, " holds ", seat.total(), " tiles before the winning tile");
        ++expect[at(t.last_tile)];
        Seat& giver = t.seats[at(from)];
        if (t.last_index < static_cast<int>(giver.river.size()))
            giver.river[at(t.last_index)].claimed = true;
    }
    std::array<int, kKinds> held{};
    for (const Value& tile : items_of(v, "held")) ++held[at(tile)];
    // Compared as counts per kind, so the order in which the record lists the tiles does not
    // matter.
    if (held != expect) violation("win: held tiles differ from the hand and melds");
    // The evaluated tiles are the held ones with each joker resolved (or left at 255).
    std::array<int, kKinds> tiles{};
    int unresolved = 0;
    for (const Value& tile : items_of(v, "tiles")) {
        if (tile.integer == mosaiq::kNoTile)
            ++unresolved;
        else
            ++tiles[at(tile)];
    }
    // Kind 0 is the joker. Holding two jokers and two tiles of kind 5, evaluated as three of kind
    // 5 and one 255, gives resolved 1 + unresolved 1 = 2 jokers, which fits.
    int resolved = 0;
    bool fits_held = tiles[0] == 0;
    for (int k = 1; k < kKinds; ++k) {
        // Needed besides the sum, where one tile missing from a kind would be hidden by one too
        // many of another.
        if (tiles[at(k)] < held[at(k)]) fits_held = false;
        resolved += tiles[at(k)] - held[at(k)];
    }
    if (!fits_held || resolved + unresolved != held[0])
        violation("win: evaluated tiles are not the held ones with the jokers resolved");
    if (text(v, "yaku").empty()) violation("win: no yaku name");
    t.winner = s;
    t.win_from = from;
    // Kept for on_settle, which expects the same number as hand_points.
    t.win_value = num(v, "value");
    t.phase = Table::Phase::kWon;
}

void RecordChecker::on_settle(const Value& v) {
    Table& t = *t_;
    const int w = num(v, "winner");
    // With another winner the remaining checks have nothing to compare with, so points and pot
    // stay as they are and the hand is closed.
    if (w != t.winner) {
        violation("settle: winner seat ", w, " is not the seat that won");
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
    // Used without a null test: the field must have passed the form check before this handler
    // runs.
    in.multiplier = v.find("multiplier")->number();

    // Compares the record's inputs with the replayed table and carries on after a mismatch. The
    // settlement below still runs on the record's inputs, so the delta is judged separately from
    // them.
    const auto expect = [&](const char* what, int got, int want) {
        if (got != want)
            violation("settle: ", what, " ", got, ", expected ", want);
    };
    expect("loser", in.loser_seat, t.win_from);
    expect("kind", in.win_kind, t.win_from == kNone ? 1 : 0);
    expect("dealer", in.dealer_seat, t.dealer);
    expect("hand_points", in.hand_points, t.win_value);
    expect("open", in.open_hand, seat.meld_n > 0 ? 1 : 0);
    expect("double_reach", in.double_reach, seat.reach == 2 ? 1 : 0);
    // Only a winner in reach takes the pot; for any other winner it stays for a later hand.
    expect("chips", in.chip_count, seat.reach != 0 ? t.pot : 0);
    if (in.one_shot > 1 || (in.one_shot == 1 && seat.reach == 0))
        violation("settle: one_shot without a reach");
    if (in.first_turn_bonus < 0 || in.first_turn_bonus > 3) violation("settle: bonus out of 0..3");
    // The two cards cancel each other: one alone gives 0.5 or 2.0, both or neither 1.0. These
    // values are exact in binary, so comparing with != is sound.
    const bool halved = seat.in_force[mosaiq::card::kMelancholia];
    const bool doubled = seat.in_force[mosaiq::card::kDoubleHorn];
    const double multiplier = halved && !doubled ? 0.5 : (doubled && !halved ? 2.0 : 1.0);
    if (in.multiplier != multiplier)
        violation("settle: multiplier does not follow cards 18 and 19");

    const std::array<int, 4> delta = four(v, "delta");
    const mosaiq::SettlementResult r = mosaiq::ScoreSettlement{}.settle(in);
    const std::array<int, 4> paid{r.seat_delta[0], r.seat_delta[1], r.seat_delta[2],
                                  r.seat_delta[3]};
    if (delta != paid)
        violation("settle: delta ", delta, ", the settlement gives ", paid);
    // Seats pay one another, so their payments cancel out and what remains is the value of the
    // chips taken from the pot. With no chips the sum must be 0.
    const int sum = std::accumulate(delta.begin(), delta.end(), 0);
    if (sum != in.chip_count * mosaiq::kReachChipPoints)
        violation("settle: deltas sum to ", sum, ", not the chips' ",
                  in.chip_count * mosaiq::kReachChipPoints);
    // The stated points are those after payment, so the delta is applied before they are compared.
    for (int s = 0; s < 4; ++s) t.seats[at(s)].points += delta[at(s)];
    if (four(v, "points") != t.points())
        violation("settle: points ", four(v, "points"), ", expected ", t.points());
    // The minimum keeps the pot from going below zero when the record claims more chips than it
    // holds.
    t.pot -= std::min(t.pot, in.chip_count);
    t.phase = Table::Phase::kHandOver;
}

void RecordChecker::on_exhaustive(const Value& v) {
    Table& t = *t_;
    // No points move here, so the scores must already agree. The pot is left alone and carries
    // over, as reset_hand does not clear it.
    if (four(v, "points") != t.points())
        violation("exhaustive: points ", four(v, "points"), ", expected ", t.points());
    if (num(v, "pot") != t.pot) violation("exhaustive: pot ", num(v, "pot"), ", expected ", t.pot);
    // With no winner set, a collect after this is reported.
    t.winner = kNone;
    t.phase = Table::Phase::kHandOver;
}

void RecordChecker::on_collect(const Value& v) {
    Table& t = *t_;
    const int s = num(v, "seat");
    if (s != t.winner) violation("collect: seat ", s, " did not win the hand");
    const std::span<const Value> cards = items_of(v, "cards");
    if (cards.empty()) violation("collect: no cards");
    // The cards must match in the order they lie on the table, not just as a set.
    if (!same(cards, t.played))
        violation("collect: cards ", cards, ", the table holds ", t.played);
    // Collected cards go into the deck counts, which reset_hand leaves alone, so they can be
    // played in later hands.
    for (const Value& c : cards) ++t.seats[at(s)].deck[at(c)];
    t.played.clear();
}

}  // namespace match
