// The battle mode: one state machine that runs a match from the deal to the retry prompt.
// Handlers live in files by job: the controller in match_controller.cpp, its waits in
// match_waits.cpp, the hand in match_hand_flow.cpp and match_hand_end.cpp, the human's input
// in match_human_input.cpp and match_card_targets.cpp, spell cards in match_cards.cpp and
// match_card_choice.cpp (the computer seats' choice in com_card_policy.cpp), quota and end in
// match_end.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "input/frame_input.h"
#include "data/yaku_table.h"
#include "match/decision_times.h"
#include "match/match_events.h"
#include "match/match_settings.h"
#include "players/com_claim_decider.h"
#include "players/com_discard_chooser.h"
#include "players/human_cursor.h"
#include "players/seat_actions.h"
#include "players/seat_claims.h"
#include "players/seat_hand.h"
#include "players/seat_status.h"
#include "players/table.h"
#include "platform/sources.h"
#include "view/battle/match_screen.h"
#include "view/delayed_action_table.h"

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

// How a state was entered, for the handlers that act on it: the step that enters a state says
// so, rather than the handler looking back at where the match came from.
enum class Entry : std::uint8_t {
    kPlain = 0,
    kAfterCard,   // a card's effect ends here: the deal asks nobody about the gathering card, a
                  // draw state draws nothing, a computer's turn plays no card
    kResumed,     // the human's turn comes back without a draw: a card's target was given up
    kReachWithdrawn,  // the same after the reach was taken back: the reach button has the focus
    kAfterPon,    // the seat has just called pon: a discard is all that is left
    kSecondPick,  // card 6: the own tile is chosen, the river tile is next
    kOfferDeclined,  // the human said no to the gathering card before the deal
};

// Results of a handler.
inline constexpr int kCarryOn = 0;
inline constexpr int kMatchOverResult = 1;  // the retry prompt was answered no
inline constexpr int kFailed = 5;

// Results of update, read by the flow controller.
inline constexpr int kUpdateContinue = 0;
inline constexpr int kUpdateMatchOver = 1;
inline constexpr int kUpdateFailure = 3;

// Focus areas of the human's screen.
inline constexpr std::int32_t kAreaHandTiles = 0;
inline constexpr std::int32_t kAreaButtons = 1;
inline constexpr std::int32_t kAreaCards = 2;
inline constexpr std::int32_t kAreaNone = 4;

inline constexpr std::int32_t kNoButton = 5;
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

// The seven role objects of one seat, all over the same seat record of the match's table.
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

// Where a computer seat's card is aimed: the target seat, the river place it takes and the
// hand tile played with it.
struct CardAim {
    int seat = kNoSeat;
    int index = 0;
    int tile = 0;
};

class MatchController;
using MatchActionTable = view::DelayedActionTable<MatchController, 1>;

// Where a match's chance, time and sounds come from: the program's own unless given. A match
// given a clock keeps its waits to itself: its owner moves the clock and runs what came due
// (run_due_waits), and the frame loop never sees them. Whatever is given outlives the match.
struct MatchSources {
    platform::Dice* dice = nullptr;
    platform::Clock* clock = nullptr;
    audio::SoundEffectManager* sounds = nullptr;
    DecisionTimes* decision_times = nullptr;   // the computer seats' thinking time, when given
    SeatPlayers players{};                     // who plays each seat; the game's own unless told
};

class MatchController {
public:
    // `screen` draws the match and must outlive the controller; `observer` may be
    // null.
    MatchController(const MatchSettings& settings, view::MatchScreen& screen,
                    MatchObserver* observer = nullptr, const MatchSources& sources = {});
    virtual ~MatchController();
    MatchController(const MatchController&) = delete;
    MatchController& operator=(const MatchController&) = delete;

    virtual bool reset_hand_state();
    // 0 carry on, 1 the match is over, 3 a failure that ends the program.
    virtual int update(const FrameInput& input);
    virtual bool quota_met() const;
    // Runs the timed waits that came due on the match's own clock; false when the match has
    // none of its own (the frame loop runs its waits).
    bool run_due_waits();
    // The match's table: seat records, wall, and where its chance, pictures and sounds go.
    // Tests and the self-play reach in; the match itself is the only other user.
    players::Table& table() { return table_; }
    const players::Table& table() const { return table_; }
    // What a failed update could not do, naming the file where a file was to blame; empty
    // when nothing more is known than the state.
    const std::string& failure_reason() const { return failure_reason_; }

    // Enters state `s` as the step that enters it says; set_state enters plainly.
    bool enter(int s, Entry entry);
    bool set_state(int s) { return enter(s, Entry::kPlain); }
    int state() const { return state_; }
    Entry entry() const { return entry_; }
    // The state before this one, for observers and failure reports; the match never reads it.
    int prev_state() const { return prev_state_; }
    void set_cycle(int v) { cycle_ = v; }
    int cycle() const { return cycle_; }
    void set_hand_in_cycle(int v) { hand_in_cycle_ = v; }
    int hand_in_cycle() const { return hand_in_cycle_; }
    void set_hand_started(int v) { hand_started_ = v; }
    int hand_started() const { return hand_started_; }

    static int prev_seat(int s);
    static int next_seat(int s);
    static int opposite_seat(int s);
    bool set_dealer_seat(int s);
    int dealer_seat() const;
    bool set_last_winner_seat(int s);
    int last_winner_seat() const;
    int winner() const;
    int loser() const;
    int reaching_seat() const;
    bool one_shot() const;
    int first_turn_bonus() const;

    CardId pick_card(int seat, CardId card);
    CardId pick_any_card(int seat) { return pick_card(seat, mosaiq::kEmptyCardSlot); }
    bool com_wants_card(int seat, CardId card);
    bool card_usable(int seat, CardId card) const;
    // Whether the seat is played by the strong computer player.
    bool strong(int seat) const;

    bool set_active_seat(int seat);
    int active_seat() const;
    // The state after a wait that `waited_in` started; false when there is none.
    bool advance(int waited_in);
    // The callback of every timed wait: its key and the state that started it.
    bool on_delay_elapsed(std::int32_t key, std::int32_t waited_in);
    // part 0 the hand, 1 the melds, 2 the river.
    bool refresh_seat(int seat, int part, bool present = false);
    bool refresh_card_icons(int seat);

    // Read access for the screen, the autopilot and tests.
    const MatchSettings& settings() const { return settings_; }
    int battle_kind() const { return battle_kind_; }
    int stage() const { return stage_; }
    int chip_pot() const { return chip_pot_; }
    const std::array<CardId, mosaiq::kCardCount>& played_cards() const { return played_cards_; }
    int played_count() const { return played_count_; }
    TileId discard_tile() const { return discard_tile_; }
    int discard_index() const { return discard_index_; }
    int discarder() const { return discarder_; }
    bool can_tsumo() const { return can_tsumo_ != 0; }
    bool can_ron() const { return can_ron_ != 0; }
    bool can_pon() const { return can_pon_ != 0; }
    bool can_reach() const { return can_reach_ != 0; }
    int input_area() const { return input_area_; }
    int button_cursor() const { return button_cursor_; }
    int card_cursor() const { return card_cursor_; }
    CardId card_in_use() const { return card_in_use_; }
    int chosen_tile() const { return chosen_tile_; }
    int card_target_seat() const { return card_target_seat_; }
    int card_target_index() const { return card_target_index_; }
    bool retry_yes() const { return retry_yes_ != 0; }
    bool quota_yaku_done() const { return quota_yaku_done_ != 0; }
    bool quota_rank_done() const { return quota_rank_done_ != 0; }
    int quota_rank() const { return quota_rank_; }
    const std::string& quota_yaku_name() const { return quota_yaku_name_; }
    const std::array<TileId, 9>& quota_tiles() const { return quota_tiles_; }
    // Whether the action button can be pressed now (as last enabled or disabled).
    bool button_enabled(int button) const;
    // The role objects of a seat; null before set-up or for a seat outside 0..3.
    SeatRoles* roles(int seat) const;
    // The seat's record as it is now (an empty one for a seat outside 0..3).
    const players::SeatRecord& record(int seat) const;
    // Inline: the rules ask it a thousand times a match.
    bool in_force(int seat, CardId card) const {
        if (!players::valid_seat(seat) || !players::valid_card(card)) return false;
        const auto s = static_cast<std::size_t>(seat);
        return seats_[s] != nullptr &&
               table_.seats[s].card_state[static_cast<std::size_t>(card)] == 1;
    }
    bool in_force_anywhere(CardId card) const;
    bool in_force_on_others(int seat, CardId card) const;
    view::MatchScreen& screen() const { return screen_; }
    MatchActionTable* delayed_actions() const { return actions_.get(); }

private:
    // Tests set up scenarios through it (tests/match/match_test_support.h).
    friend struct MatchTestAccess;

    using Handler = int (MatchController::*)(const FrameInput&, int seat);
    struct StateEntry {
        Handler handler = nullptr;
        int seat = 0;  // the seat the state acts for, where it has one
    };
    static const std::array<StateEntry, kStateCount>& state_table();

    // ---- waits (match_controller.cpp)
    int timed_wait(int ms = kTimedWaitMs);
    int click_wait();
    static bool is_go_on(const FrameInput& input);
    // Blocking animation pauses through the screen.
    void pause(int ms);

    // ---- small shared helpers (match_controller.cpp)
    bool enable_button(int button, bool enabled);
    bool highlight_button(int button);  // lights one, unlights the others; 5 none
    bool show_points(int seat);
    bool show_card_count(int seat);
    bool show_card_row(int selected);
    bool show_played_cards();
    bool take_out_of_force(int seat, CardId card);     // also tells the observer
    std::array<TileId, 9> nine_tiles(int seat) const;  // melds first, then the hand, 255 empty
    std::array<int, 4> all_points() const;
    int draw_state_of(int seat) const { return seat == 0 ? kHumanDraw : kComDraw + seat - 1; }
    int turn_state_of(int seat) const { return seat == 0 ? kHumanTurn : kComTurn + seat - 1; }
    int call_check_state_of(int seat) const {
        return seat == 0 ? kHumanCallCheck : kComCallCheck + seat - 1;
    }
    // The state after seat `asked` passed on the discard: the next seat's call
    // check, or the draw of the seat after the discarder when everyone has been
    // asked.
    int next_in_call_chain(int asked) const;
    // Draws for the seat through its actions role and tells the observer; false
    // when the wall could not give a tile.
    bool draw_for(int seat, bool planned);
    // Discard through the seat's actions role, with the observer told (discard
    // and charge).
    bool discard_for(int seat, int position);
    bool declare_reach_for(int seat);  // reach on the discard just made; pot + 1
    // A computer seat's discard choice and pon decision, by the kind of player in the seat.
    bool com_choose_discard(int seat);
    bool com_wants_pon(int seat);
    // Panels and cut-ins are saved once when opened and restored once when
    // closed; opening one that is open first puts back what lay under it.
    enum class CutinArea { kNone, kAction, kStage };
    bool open_cutin(CutinArea area = CutinArea::kAction);
    bool close_cutin();
    bool open_centre();
    bool close_centre();
    bool open_yaku_area();
    bool close_yaku_area();

    // ---- state handlers: set-up and hand flow (match_hand_flow.cpp)
    bool reveal_all_hands();   // every hand face up, under one sound
    int st_setup(const FrameInput&, int);
    int st_hand_start(const FrameInput&, int);
    int st_cycle_banner(const FrameInput&, int);
    int st_deal(const FrameInput&, int);
    int st_human_draw(const FrameInput&, int);
    int st_com_draw(const FrameInput&, int seat);
    int st_com_turn(const FrameInput&, int seat);
    int st_human_call_check(const FrameInput&, int);
    int st_com_call_check(const FrameInput&, int seat);
    int st_com_call(const FrameInput&, int seat);
    int st_pon(const FrameInput&, int seat);
    int st_reach(const FrameInput&, int);
    int st_self_drawn_win(const FrameInput&, int);
    int st_discard_win(const FrameInput&, int);
    int st_win_check(const FrameInput&, int);
    int st_reveal_winner(const FrameInput&, int);
    int st_reveal_winner_second(const FrameInput&, int);
    int st_show_yaku(const FrameInput&, int);
    int st_settlement(const FrameInput&, int);
    int st_exhaustive_draw(const FrameInput&, int);
    int st_wait_click(const FrameInput&, int);
    int st_wait_timer(const FrameInput&, int);
    // The human's and computers' call tests on the current discard.
    void test_calls(int seat, bool computer);
    // A broken call (card 17): cut-in, sound, effect, timed wait.
    int break_call(int seat, int action);
    // The pon cut-in and its sound, then a timed wait that leads to the pon.
    int announce_pon(int seat);
    // The next state of the call chain after `asked` passed on the discard.
    int chain_after(int asked) const;

    // ---- the human's input (match_human_input.cpp; card targets in
    // match_card_targets.cpp)
    int st_human_pre_deal_card(const FrameInput&, int);
    int st_human_turn(const FrameInput&, int);
    int st_human_call_choice(const FrameInput&, int);
    int st_human_card_target(const FrameInput&, int);
    int st_retry_prompt(const FrameInput&, int);
    bool prompt_card_target();
    int pick_hand_tile(const FrameInput& input);
    bool show_instruction(std::string_view text);
    bool show_default_instruction();
    int pick_target_seat(const FrameInput& input);
    bool show_target_faces();
    int pick_river_tile(const FrameInput& input);
    bool show_river_choice();
    bool hover_played_cards(const FrameInput& input);
    // The human's discard of the tile at `position`, reach step included when
    // declared.
    int human_discard(int position, bool reach_step);
    // Helpers of the human's input: which card a row entry is, lighting one area
    // and unlighting the others, the turn's buttons and cards, and leaving a
    // card's target choice.
    CardId card_of_entry(int entry) const;
    int card_total() const;
    bool unlight_area(int area);
    bool light_hand_tile(int position);
    bool light_button(int button);
    bool light_card_entry(int entry);
    bool hover_area(int area, int index);
    bool focus_area(int area);
    bool step_hand_cursor(int step);
    int auto_discard(bool in_reach, bool forced);
    int press_turn_button(int button);
    int choose_turn_card(int entry);
    int withdraw_reach();
    int decline_pre_deal();
    int choose_pre_deal_card(int entry);
    int press_call_button(int button);
    int pass_call();
    bool light_river_tile(int seat, int index);
    bool unlight_river_tile();
    bool light_target_face(int seat);
    bool unlight_target_faces();
    // Four 50 ms half-blinks of an instruction that end with it shown.
    bool blink_shown(std::string_view text);
    int cancel_card_target();

    // ---- spell cards (match_cards.cpp; usability and the computer's choice in
    // match_card_choice.cpp)
    int st_com_pre_deal_card(const FrameInput&, int seat);
    int st_card_declaration(const FrameInput&, int);
    int st_card_effect(const FrameInput&, int);
    int st_collect_cards(const FrameInput&, int);
    // Takes over where the computer's card policy aimed a card.
    void aim_at(const CardAim& aim);
    // Card 8 on a target takes the card into its deck; the seat that did, or
    // kNoSeat.
    int absorber_of(int user, const std::array<int, 3>& targets) const;
    bool absorb_card(int seat, CardId card);
    // The card's own action; sets the next state.
    int card_action(int user, CardId card, int target);
    int card_silt_drift(int user, int target);
    int card_time_pivot(int user, int target);
    int card_puppet_eye(int user);
    // Back to the player's turn after a card without a turn-changing action.
    int resume_turn_after_card(int user);
    // Cards 9 and 14: the reach discard at `chosen_tile`.
    int card_reach_discard(int user);

    // ---- quota and end (match_end.cpp)
    void set_up_quota();
    int st_quota_panel(const FrameInput&, int);
    int st_final_standings(const FrameInput&, int);
    int st_quota_result(const FrameInput&, int);
    int st_quota_verdict(const FrameInput&, int);
    std::string quota_rank_text() const;
    std::string quota_yaku_line() const;
    int human_placing() const;

    // ---- fields, in the order of the record they come from
    MatchSettings settings_;
    std::uint8_t quota_yaku_done_ = 0;
    std::string quota_yaku_name_;
    std::array<TileId, 9> quota_tiles_{};
    std::uint8_t quota_rank_done_ = 0;
    std::int32_t quota_rank_ = 0;
    std::int32_t state_ = kSetup;
    std::int32_t battle_kind_ = 0;
    std::int32_t prev_state_ = kSetup;
    Entry entry_ = Entry::kPlain;
    std::int32_t click_waited_in_ = kSetup;   // the state that started the click wait
    std::int32_t stage_ = 0;
    std::int32_t cycle_ = 1;
    std::int32_t hand_in_cycle_ = 0;
    std::int32_t hand_started_ = 0;
    std::int32_t chip_pot_ = 0;
    std::array<CardId, mosaiq::kCardCount> played_cards_{};
    std::int32_t played_count_ = 0;
    // per-hand block
    TileId discard_tile_ = mosaiq::kNoTile;
    std::int32_t discard_index_ = 0;
    std::int32_t discarder_ = 0;
    std::uint8_t can_tsumo_ = 0;
    std::uint8_t can_ron_ = 0;
    std::uint8_t can_pon_ = 0;
    std::uint8_t can_reach_ = 0;
    std::int32_t input_area_ = kAreaNone;
    std::int32_t button_cursor_ = kNoButton;
    std::int32_t card_cursor_ = 0;
    CardId card_in_use_ = mosaiq::kEmptyCardSlot;
    std::int32_t chosen_tile_ = 0;
    std::int32_t card_target_seat_ = kNoSeat;
    std::int32_t card_target_index_ = 0;
    std::uint8_t retry_yes_ = 1;

    // Not in the record: what the screen shows of the buttons, and the match's
    // objects.
    std::array<bool, 4> buttons_enabled_{};
    CutinArea cutin_open_ = CutinArea::kNone;
    bool centre_open_ = false;
    bool yaku_open_ = false;
    // A timed wait's callback runs outside update; a failure there ends the next
    // update.
    bool deferred_failure_ = false;
    std::string failure_reason_;
    bool exhaustive_told_ = false;   // the drawn hand has been told to the observer
    view::MatchScreen& screen_;
    players::Table table_;
    const platform::Clock* clock_ = nullptr;   // the match's own, when it was given one
    MatchObserver* observer_ = nullptr;
    MatchObserver null_observer_;
    DecisionTimes* decision_times_ = nullptr;
    SeatPlayers players_{};
    std::unique_ptr<MatchActionTable> actions_;
    std::array<std::unique_ptr<SeatRoles>, 4> seats_{};
    std::unique_ptr<mosaiq::YakuTable> yaku_;
    MatchObserver& events() { return observer_ != nullptr ? *observer_ : null_observer_; }
};

}  // namespace match
