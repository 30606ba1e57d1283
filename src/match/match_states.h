// The match's states, how a state is entered, what a handler answers, and the match's pauses.
#pragma once

#include <cstdint>

#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "input/frame_input.h"
#include "players/seat_record.h"

namespace match {

using input::CommandCode;
using input::FrameInput;
using mosaiq::CardId;
using mosaiq::TileId;

enum State : std::int32_t {
    kSetup = 0,
    kHandStart = 1,
    kQuotaPanel = 2,
    kCycleBanner = 3,
    kDeal = 4,
    kHumanPreDealCard = 5,
    kComPreDealCard = 6,  // 6..8, seat = state - 5
    kHumanDraw = 9,
    kComDraw = 10,  // 10..12, seat = state - 9
    kHumanTurn = 13,
    kComTurn = 14,  // 14..16, seat = state - 13
    kHumanCallCheck = 17,
    kComCallCheck = 18,  // 18..20, seat = state - 17
    kHumanCallChoice = 21,
    kComCall = 22,  // 22..24, seat = state - 21
    kPon = 25,      // 25..28, seat = state - 25
    kReach = 29,
    kSelfDrawnWin = 30,
    kDiscardWin = 32,
    kWinCheck = 33,
    kHumanCardTarget = 34,
    kCardDeclaration = 35,
    kCardEffect = 36,
    kRevealWinner = 38,
    kRevealWinnerSecond = 39,
    kShowYaku = 40,
    kSettlement = 41,
    kCollectCards = 42,
    kExhaustiveDraw = 43,
    kFinalStandings = 44,
    kQuotaResult = 45,
    kQuotaVerdict = 46,
    kRetryPrompt = 47,
    kWaitClick = 48,
    kWaitTimer = 49,
    kFinished = 50,
};
inline constexpr int kStateCount = 51;

// The states whose handlers read the frame's input: a choice of the person at seat 0, the end
// of a wait. Every other state runs the same whatever the input.
constexpr bool reads_input(int state) {
    switch (state) {
        case kHumanPreDealCard:
        case kHumanTurn:
        case kHumanCallChoice:
        case kHumanCardTarget:
        case kRetryPrompt:
        case kWaitClick:
        case kWaitTimer:
        case kExhaustiveDraw:
            return true;
        default:
            return false;
    }
}

// How a state was entered, for the handlers that act on it: the step that enters a state says
// so, rather than the handler looking back at where the match came from.
enum class Entry : std::uint8_t {
    kPlain = 0,
    kAfterCard,       // a card's effect ends here: the deal asks nobody about the gathering card, a
                      // draw state draws nothing, a computer's turn plays no card
    kResumed,         // the human's turn comes back without a draw: a card's target was given up
    kReachWithdrawn,  // the same after the reach was taken back: the reach button has the focus
    kAfterPon,        // the seat has just called pon: a discard is all that is left
    kSecondPick,      // card 6: the own tile is chosen, the river tile is next
    kOfferDeclined,   // the human said no to the gathering card before the deal
};

// Results of a handler.
inline constexpr int kCarryOn = 0;
inline constexpr int kMatchOverResult = 1;  // the retry prompt was answered no
inline constexpr int kFailed = 5;

// Results of update, read by the flow controller.
inline constexpr int kUpdateContinue = 0;
inline constexpr int kUpdateMatchOver = 1;
inline constexpr int kUpdateFailure = 3;

inline constexpr int kNoSeat = players::kNoSeat;
inline constexpr int kNoIndex = players::kNoIndex;

// Pauses, in ms.
inline constexpr int kTimedWaitMs = 2000;
inline constexpr int kShortTimedWaitMs = 1000;  // the two reveal steps
inline constexpr int kTileStepMs = 150;
inline constexpr int kForcedMarkMs = 500;
inline constexpr int kBlinkStepMs = 50;
inline constexpr int kBlinkSteps = 4;
inline constexpr int kWaitKey = 1;

}  // namespace match
