// The battle mode: one state machine that runs a match from the deal to the retry prompt.
// Handlers live in files by job: the controller in match_controller.cpp, its waits in
// match_waits.cpp, the hand in match_hand_flow.cpp and match_hand_end.cpp, spell cards in
// match_cards.cpp and match_card_choice.cpp (the computer seats' choice in com_card_policy.cpp),
// quota and end in match_end.cpp. The human's input is a class of its own (human_input.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/yaku_table.h"
#include "match/decision_times.h"
#include "match/hand_state.h"
#include "match/human_input.h"
#include "match/match_events.h"
#include "match/match_quota.h"
#include "match/match_settings.h"
#include "match/match_states.h"
#include "match/seat_roles.h"
#include "match/table_panels.h"
#include "platform/sources.h"
#include "players/table.h"
#include "view/battle/match_screen.h"
#include "view/delayed_action_table.h"

namespace match {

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
    // Nobody waits for this match (self-play): a timed wait ends as the step that started it
    // returns, as an owner that jumps its clock to every wait would end it. Needs a clock.
    bool waits_at_once = false;
};

class MatchController final : private HumanInput::Match {
public:
    // `screen` draws the match and must outlive the controller; `observer` may be
    // null.
    MatchController(const MatchSettings& settings, view::MatchScreen& screen,
                    MatchObserver* observer = nullptr, const MatchSources& sources = {});
    ~MatchController();
    MatchController(const MatchController&) = delete;
    MatchController& operator=(const MatchController&) = delete;

    bool reset_hand_state();
    // 0 carry on, 1 the match is over, 3 a failure that ends the program.
    int update(const FrameInput& input);

    // What run_states did: the states it ran (each the frame update would have taken), the
    // hands begun among them, the last state run and the one before it.
    struct StateRun {
        long limit = 0;          // at most this many states
        long ran = 0;
        int hand_starts = 0;     // entries into kHandStart from another state
        int last_state = -1;     // the state seen before the first, then the last state run
        int last_prev_state = -1;
    };
    // Without a screen: runs the states one after another, as update would over as many
    // frames, while none reads the input and no timed wait is pending; answers as update.
    int run_states(const FrameInput& input, StateRun& run);
    bool quota_met() const;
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
    bool enter(int s, Entry entry) override;
    bool set_state(int s) { return enter(s, Entry::kPlain); }
    int state() const { return state_; }
    Entry entry() const override { return entry_; }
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
    bool card_usable(int seat, CardId card) const override;
    // The cards of the seat's deck it may play now, in id order, into `out`; their number.
    int usable_cards(int seat, std::array<CardId, mosaiq::kCardCount>& out) const;
    // Whether the seat is played by the strong computer player.
    bool strong(int seat) const;

    bool set_active_seat(int seat);
    int active_seat() const;
    // The state after a wait that `waited_in` started; false when there is none.
    bool advance(int waited_in);
    // The callback of every timed wait: its key and the state that started it.
    bool on_delay_elapsed(std::int32_t key, std::int32_t waited_in);
    // part 0 the hand, 1 the melds, 2 the river. Inline: a screen that draws nothing answers
    // at once, and the match asks it a few hundred times a match.
    bool refresh_seat(int seat, int part, bool present = false) override {
        if (!screen_draws_nothing_) return draw_seat(seat, part, present);
        return roles(seat) != nullptr && part >= players::kAreaHand && part <= players::kAreaRiver;
    }
    bool refresh_card_icons(int seat) override;

    // Read access for the screen, the autopilot and tests.
    const MatchSettings& settings() const { return settings_; }
    int battle_kind() const { return battle_kind_; }
    int stage() const { return stage_; }
    int chip_pot() const { return chip_pot_; }
    const std::array<CardId, mosaiq::kCardCount>& played_cards() const override {
        return played_cards_;
    }
    int played_count() const override { return played_count_; }
    TileId discard_tile() const { return hand_.discard_tile; }
    int discard_index() const { return hand_.discard_index; }
    int discarder() const { return hand_.discarder; }
    bool can_tsumo() const { return hand_.can_tsumo != 0; }
    bool can_ron() const { return hand_.can_ron != 0; }
    bool can_pon() const { return hand_.can_pon != 0; }
    bool can_reach() const { return hand_.can_reach != 0; }
    CardId card_in_use() const { return hand_.card_in_use; }
    int chosen_tile() const { return hand_.aim.tile; }
    int card_target_seat() const { return hand_.aim.seat; }
    int card_target_index() const { return hand_.aim.index; }
    // The human's focus and buttons as the screen shows them.
    const HumanInput& human() const { return human_; }
    // The same, as the seat-0 autopilot reads them.
    int input_area() const { return human_.input_area(); }
    int button_cursor() const { return human_.button_cursor(); }
    int card_cursor() const { return human_.card_cursor(); }
    bool retry_yes() const { return human_.retry_yes(); }
    const Quota& quota() const { return quota_; }
    // The role objects of a seat; null before set-up or for a seat outside 0..3.
    SeatRoles* roles(int seat) const override;
    // The seat's record as it is now (an empty one for a seat outside 0..3).
    const players::SeatRecord& record(int seat) const override;
    // Inline: the rules ask it a thousand times a match.
    bool in_force(int seat, CardId card) const override {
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

    // A state is handled by the match or, where the person acts, by the human's input.
    using Handler = int (MatchController::*)(const FrameInput&, int seat);
    using HumanHandler = int (HumanInput::*)(const FrameInput&);
    // Entries call their handlers through plain functions: a call through a member pointer
    // tests the pointer's kind on every state, and self-play steps hundreds a match.
    using Step = int (*)(MatchController&, const FrameInput&, int seat);
    template <Handler F>
    static int match_step(MatchController& m, const FrameInput& input, int seat) {
        return (m.*F)(input, seat);
    }
    template <HumanHandler F>
    static int human_step(MatchController& m, const FrameInput& input, int) {
        return (m.human_.*F)(input);
    }
    struct StateEntry {
        Step step = nullptr;
        bool human = false;  // the state is the human's input's
        int seat = 0;        // the seat the state acts for, where it has one
    };
    static const std::array<StateEntry, kStateCount>& state_table();

    // ---- waits (match_waits.cpp)
    int timed_wait(int ms = kTimedWaitMs);
    int click_wait();
    static bool is_go_on(const FrameInput& input);
    // Blocking animation pauses through the screen.
    void pause(int ms);

    // Whether card k may be played now by a seat that may play cards at all (card_usable's
    // checks of the seat, the table and the cards in force passed).
    bool card_usable_now(int seat, CardId k, SeatRoles& r) const;

    // ---- small shared helpers (match_controller.cpp)
    bool draw_seat(int seat, int part, bool present);   // the seat's row through the screen
    bool show_points(int seat);
    bool show_card_count(int seat);
    bool show_played_cards();
    bool take_out_of_force(int seat, CardId card) override;  // also tells the observer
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
    bool discard_for(int seat, int position) override;
    bool declare_reach_for(int seat) override;  // reach on the discard just made; pot + 1
    // A computer seat's discard choice and pon decision, by the kind of player in the seat.
    bool com_choose_discard(int seat);
    bool com_wants_pon(int seat);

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
    int announce_pon(int seat) override;
    int chain_after(int asked) const override;

    // ---- spell cards (match_cards.cpp; usability and the computer's choice in
    // match_card_choice.cpp)
    int st_com_pre_deal_card(const FrameInput&, int seat);
    int st_card_declaration(const FrameInput&, int);
    int st_card_effect(const FrameInput&, int);
    int st_collect_cards(const FrameInput&, int);
    // Card 8 on a target takes the card into its deck; the seat that did, or
    // kNoSeat.
    int absorber_of(int user, const std::array<int, 3>& targets) const;
    bool absorb_card(int seat, CardId card);
    // The card's own action, at where it was aimed; sets the next state.
    int card_action(int user, CardId card, const CardAim& aim);
    int card_silt_drift(int user, const CardAim& aim);
    int card_time_pivot(int user, const CardAim& aim);
    int card_puppet_eye(int user);
    // Back to the player's turn after a card without a turn-changing action.
    int resume_turn_after_card(int user);
    // Cards 9 and 14: the reach discard of hand tile `position`.
    int card_reach_discard(int user, int position);

    // ---- quota and end (match_end.cpp)
    int st_quota_panel(const FrameInput&, int);
    int st_final_standings(const FrameInput&, int);
    int st_quota_result(const FrameInput&, int);
    int st_quota_verdict(const FrameInput&, int);
    int human_placing() const;

    // ---- the match as a whole
    MatchSettings settings_;
    std::int32_t battle_kind_ = 0;
    std::int32_t stage_ = 0;
    std::int32_t state_ = kSetup;
    std::int32_t prev_state_ = kSetup;
    Entry entry_ = Entry::kPlain;
    std::int32_t click_waited_in_ = kSetup;  // the state that started the click wait
    std::int32_t cycle_ = 1;
    std::int32_t hand_in_cycle_ = 0;
    std::int32_t hand_started_ = 0;
    std::int32_t chip_pot_ = 0;
    std::array<CardId, mosaiq::kCardCount> played_cards_{};
    std::int32_t played_count_ = 0;
    Quota quota_;
    HandState hand_;

    // The match's objects.
    // A timed wait's callback runs outside update; a failure there ends the next
    // update.
    bool deferred_failure_ = false;
    std::string failure_reason_;
    bool exhaustive_told_ = false;   // the drawn hand has been told to the observer
    view::MatchScreen& screen_;
    // Self-play's screen, which draws nothing: the seat rows are not handed to it.
    bool screen_draws_nothing_ = false;
    TablePanels panels_;
    players::Table table_;
    HumanInput human_;
    const platform::Clock* clock_ = nullptr;   // the match's own, when it was given one
    bool waits_at_once_ = false;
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
