// The role objects of one seat, all acting on the same seat record of the match's table.
#pragma once

#include "players/com_claim_decider.h"
#include "players/com_discard_chooser.h"
#include "players/human_cursor.h"
#include "players/seat_actions.h"
#include "players/seat_claims.h"
#include "players/seat_hand.h"
#include "players/seat_status.h"
#include "players/table.h"

namespace match {

// The seven role objects of one seat.
struct SeatRoles {
    SeatRoles(players::Table& table, const players::SeatSetup& setup)
        : status(table, setup),
          hand(table, setup.seat),
          actions(table, setup.seat),
          cursor(table, setup.seat),
          chooser(table, setup.seat),
          claims(table, setup.seat),
          decider(table, setup.seat) {}

    bool reset_all() {
        return status.reset() && hand.reset() && actions.reset() && cursor.reset() &&
               chooser.reset() && claims.reset() && decider.reset();
    }

    players::SeatStatus status;
    players::SeatHand hand;
    players::SeatActions actions;
    players::HumanCursor cursor;
    players::ComDiscardChooser chooser;
    players::SeatClaims claims;
    players::ComClaimDecider decider;
};

}  // namespace match
