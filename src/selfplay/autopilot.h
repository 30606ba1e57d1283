// A player for seat 0 that decides like a computer seat but acts only through the frame input
// a person produces: key commands and mouse positions and clicks on the match's hit areas.
#pragma once

#include <cstdint>

#include "input/frame_input.h"
#include "match/decision_times.h"
#include "platform/sources.h"

namespace match {

class MatchController;

class Autopilot {
public:
    struct Options {
        bool retry = false;               // the answer to "play again?"
        int withdraw_reach_percent = 10;  // how often a declared reach is taken back
        int card_percent = 100;           // scales how readily it plays a card it may play
        int keyboard_percent = 25;        // how often a choice is made with keys, not the mouse
        int cancel_card_percent = 5;      // how often it thinks better of a card's target
    };

    Autopilot() = default;
    explicit Autopilot(const Options& options) : options_(options) {}

    // The input for the next frame of `match`, read from its state (never changing it). Call
    // once per frame, before the match's update. The pilot's whims draw on the match's dice.
    input::FrameInput next(const MatchController& match);

    // What next() does for states the pilot rests in, told after the match ran some without
    // asking: `hand_starts` hands begun among them, the last one `state`, entered from
    // `prev_state`.
    void rested(int hand_starts, int state, int prev_state);
    // The input of a frame the pilot rests in.
    input::FrameInput rest() const { return mouse(mouse_x_, mouse_y_, input::kClickNone); }

    void set_retry(bool yes) { options_.retry = yes; }
    // Times each decision for seat 0 into `times` (none: nothing timed).
    void set_decision_times(DecisionTimes* times) { times_ = times; }
    const Options& options() const { return options_; }

    // Where the pilot's mouse rests when it works with the keys: over no hit area.
    static constexpr int kRestX = 700;
    static constexpr int kRestY = 450;

private:
    // What the pilot is about to do. A click is two frames, like a person's: the mouse
    // moves over the place, then clicks there. Keys walk the keyboard focus to the goal one
    // press per frame, then decide.
    enum class Act { kIdle, kClick, kRightClick, kCommand, kKeys };
    enum class Goal { kNone, kHandTile, kButton, kCardEntry, kPreDealEntry, kFace, kRiver, kRetry };
    struct Intent {
        Act act = Act::kIdle;
        Goal goal = Goal::kNone;
        int seat = 0;   // river or face
        int index = 0;  // hand position, button, entry, river index; retry: 1 yes, 0 no
        input::CommandCode command = input::CommandCode::kNone;
    };

    Intent decide(const MatchController& match);
    Intent decide_turn(const MatchController& match);
    Intent decide_call(const MatchController& match);
    Intent decide_strong_turn(const MatchController& match, bool buttons_open, bool card_open);
    Intent decide_pre_deal(const MatchController& match);
    Intent decide_target(const MatchController& match);
    Intent decide_retry(const MatchController& match);
    Intent decline();
    // A choice made with the mouse or, now and then, with the keys.
    Intent choose(Goal goal, int index, int seat = 0);
    input::FrameInput act(const MatchController& match);
    // The next key towards the goal; kConfirm once there, kNone when the keys cannot get there.
    input::CommandCode next_key(const MatchController& match) const;
    bool aim(const MatchController& match, int& x, int& y) const;
    input::FrameInput mouse(int x, int y, int click) const;
    bool roll(int percent) const;

    // Whether seat 0 is played by the strong player: it then chooses as the strong seats do,
    // with the same whims of hand and mouse.
    static bool strong(const MatchController& match);

    Options options_{};
    DecisionTimes* times_ = nullptr;
    platform::Dice* dice_ = &platform::shared_dice();   // the match's, from next() on
    Intent intent_{};
    bool done_ = true;  // the intent has been carried out (or given up)
    int last_state_ = -1;
    int last_prev_state_ = -1;
    int attempts_ = 0;  // decisions made in the current state
    int key_presses_ = 0;
    int mouse_x_ = kRestX;
    int mouse_y_ = kRestY;
    // One card try and one thought of withdrawing per turn of the human.
    int hands_seen_ = 0;
    int card_tried_turn_ = -1;
    int withdraw_thought_turn_ = -1;
};

}  // namespace match
