// The human's seat at the table: what a key or the mouse does in the human's states, and the
// choices the screen offers the person (focus areas, action buttons, the card row,
// instructions, a card's target).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "match/hand_state.h"
#include "match/match_states.h"
#include "match/seat_roles.h"
#include "players/table.h"
#include "view/battle/match_screen.h"

namespace match {

// Focus areas of the human's screen.
inline constexpr std::int32_t kAreaHandTiles = 0;
inline constexpr std::int32_t kAreaButtons = 1;
inline constexpr std::int32_t kAreaCards = 2;
inline constexpr std::int32_t kAreaNone = 4;

inline constexpr std::int32_t kNoButton = 5;

class HumanInput {
public:
    // What the human's input may see of the match and do to it beyond the screen, its seat's
    // cursors, the hand's state and the table's sounds: go on to a state, and the rules steps
    // a choice sets off, each drawn and told to the match's record. The match implements it.
    class Match {
    public:
        virtual SeatRoles* roles(int seat) const = 0;
        // An empty record for a seat outside 0..3.
        virtual const players::SeatRecord& record(int seat) const = 0;
        virtual bool in_force(int seat, CardId card) const = 0;
        virtual bool card_usable(int seat, CardId card) const = 0;
        virtual const std::array<CardId, mosaiq::kCardCount>& played_cards() const = 0;
        virtual int played_count() const = 0;
        // How the current state was entered, and going on to the next.
        virtual Entry entry() const = 0;
        virtual bool enter(int state, Entry entry) = 0;
        // The state after `asked` passed on the discard.
        virtual int chain_after(int asked) const = 0;
        // part 0 the hand, 1 the melds, 2 the river.
        virtual bool refresh_seat(int seat, int part, bool present = false) = 0;
        virtual bool refresh_card_icons(int seat) = 0;
        virtual bool discard_for(int seat, int position) = 0;
        virtual bool declare_reach_for(int seat) = 0;  // on the discard just made
        virtual bool take_out_of_force(int seat, CardId card) = 0;
        // The pon cut-in and its sound, then a timed wait that leads to the pon.
        virtual int announce_pon(int seat) = 0;

    protected:
        ~Match() = default;
    };

    // All four outlive the input, which the match owns.
    HumanInput(Match& match, HandState& hand, players::Table& table, view::MatchScreen& screen)
        : match_(match), hand_(hand), table_(table), screen_(screen) {}
    HumanInput(const HumanInput&) = delete;
    HumanInput& operator=(const HumanInput&) = delete;

    // Every hand starts with nothing focused and "yes" on the retry prompt.
    void reset();

    // ---- the states the person acts in; each answers as a state handler does
    int pre_deal_card(const FrameInput& input);  // kHumanPreDealCard
    int turn(const FrameInput& input);           // kHumanTurn
    int call_choice(const FrameInput& input);    // kHumanCallChoice
    int card_target(const FrameInput& input);    // kHumanCardTarget
    int retry_prompt(const FrameInput& input);   // kRetryPrompt

    // ---- what the match's flow opens on the screen for the person (human_choices.cpp)
    // A hand starts with the card row unlit and every button off and dark.
    bool start_hand();
    // The gathering card is offered before the deal: the "next" button lit, the question up.
    bool offer_pre_deal_card();
    // After the human's draw (or a return to the turn): the cursor on the tile to discard, the
    // buttons the turn allows, the focus where the turn starts. `in_reach` as before the draw.
    bool open_turn(bool in_reach);
    // After the call tests on a discard: the call buttons, then the choice or, with nothing
    // to call, the next seat's check.
    int open_call_choice();
    // The human has declared a card: the row unlit and its text gone, the focus on the hand.
    bool put_away_cards();
    void focus_hand() { input_area_ = kAreaHandTiles; }
    void rewind_card_cursor() { card_cursor_ = 0; }

    // The action buttons, as the screen shows them.
    bool enable_button(int button, bool enabled);
    bool highlight_button(int button);  // lights one, unlights the others; kNoButton none
    bool button_enabled(int button) const;
    // The human's card row, entry `selected` raised (-1 none).
    bool show_card_row(int selected);

    // ---- where the focus is, for the screen's autopilot and tests
    int input_area() const { return input_area_; }
    int button_cursor() const { return button_cursor_; }
    int card_cursor() const { return card_cursor_; }
    bool retry_yes() const { return retry_yes_ != 0; }

private:
    // ---- the pre-deal question, the turn, the call and the retry prompt (human_input.cpp)
    int human_discard(int position, bool reach_step);
    int auto_discard(bool in_reach, bool forced);
    int press_turn_button(int button);
    int choose_turn_card(int entry);
    int withdraw_reach();
    int decline_pre_deal();
    int choose_pre_deal_card(int entry);
    int press_call_button(int button);
    int pass_call();
    bool hover_played_cards(const FrameInput& input);
    // Which card a row entry is, and how many entries the row has.
    CardId card_of_entry(int entry) const;
    int card_total() const;
    // Lighting one area's entry and unlighting the others.
    bool unlight_area(int area);
    // Lights entry `index` of `area` (hand tile, button or card); true for no area.
    bool light_entry(int area, int index);
    bool light_hand_tile(int position);
    bool light_button(int button);
    bool light_card_entry(int entry);
    bool hover_area(int area, int index);
    bool focus_area(int area);
    bool step_hand_cursor(int step);

    // ---- a card's target (human_card_targets.cpp)
    bool prompt_card_target();
    bool show_instruction(std::string_view text);
    bool show_target_faces();
    bool show_river_choice();
    // Four 50 ms half-blinks of an instruction that end with it shown.
    bool blink_shown(std::string_view text);
    int pick_hand_tile(const FrameInput& input);
    int pick_target_seat(const FrameInput& input);
    int pick_river_tile(const FrameInput& input);
    bool light_river_tile(int seat, int index);
    bool unlight_river_tile();
    bool light_target_face(int seat);
    bool unlight_target_faces();
    int cancel_card_target();

    Match& match_;
    HandState& hand_;
    players::Table& table_;
    view::MatchScreen& screen_;
    std::int32_t input_area_ = kAreaNone;
    std::int32_t button_cursor_ = kNoButton;
    std::int32_t card_cursor_ = 0;
    std::uint8_t retry_yes_ = 1;
    std::array<bool, 4> buttons_enabled_{};
};

}  // namespace match
