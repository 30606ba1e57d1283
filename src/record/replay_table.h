// The replay's own table: what a record's events leave on the table, as the battle screen
// shows it (hands in order, melds, rivers, points, pot, cards), kept apart from the checker's
// bookkeeping so that a replay can check the points it shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/score_settlement.h"
#include "data/spell_card_catalogue.h"
#include "record/replay_record.h"

namespace match {

struct ReplayRiverTile {
    int tile = 0;
    bool claimed = false;   // taken by a pon or a win
    bool turned = false;    // a reach discard, laid sideways
    bool operator==(const ReplayRiverTile&) const = default;
};

struct ReplaySeat {
    int points = 300;
    std::array<int, mosaiq::kCardCount> deck{};            // copies per card id
    std::array<std::uint8_t, mosaiq::kCardCount> in_force{};  // 1 while in force on the seat
    std::vector<int> hand;     // in hand order; the deal's order, draws at the end
    std::vector<int> melds;    // called sets, three tiles each
    std::vector<ReplayRiverTile> river;
    int reach = 0;             // 0 none, 1 reach, 2 double reach
    bool revealed = false;     // the hand was laid open (a win, a drawn hand)
    bool operator==(const ReplaySeat&) const = default;
};

// What the last win and its settlement showed, for the result panel.
struct ReplayWin {
    int seat = 5;
    int from = 5;
    std::vector<int> held;
    std::string yaku;
    int value = 0;
    bool settled = false;
    mosaiq::SettlementResult result;
    int dealer = 0;
    bool operator==(const ReplayWin& o) const {
        const auto paid = [](const mosaiq::SettlementResult& r) {
            return std::tie(r.hand_points, r.tsumo_surplus, r.chip_points, r.double_reach_points,
                            r.one_shot_points, r.first_turn_points, r.seat_delta);
        };
        return std::tie(seat, from, held, yaku, value, settled, dealer) ==
                   std::tie(o.seat, o.from, o.held, o.yaku, o.value, o.settled, o.dealer) &&
               paid(result) == paid(o.result);
    }
};

struct ReplayTable {
    int match = 0;
    int battle_kind = 0;
    int stage = 0;
    std::array<int, 4> characters{};
    std::array<ReplaySeat, 4> seats{};
    int pot = 0;                   // reach chips on the table
    std::vector<int> played;       // cards lying on the table, in order
    int cycle = 0;
    int hand = 0;                  // number within the cycle
    int dealer = 0;
    int left = 0;                  // tiles left in the wall
    int last_discarder = 5;
    int last_index = -1;
    ReplayWin win;
    bool drawn_hand = false;       // the hand ended without a winner
    bool ended = false;            // the final standings were shown
    int placing = 0;

    // The table as a match's first line sets it.
    void start_match(const ReplayMatch& m);
    // One event. False, with `why` (no file or line), when its points, pot or tiles disagree
    // with the table; the table is then left as it was before the event or part-way, never
    // out of its ranges.
    bool apply(const ReplayEvent& e, std::string& why);
    std::array<int, 4> points() const;

    bool operator==(const ReplayTable&) const = default;
};

}  // namespace match
