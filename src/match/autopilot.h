// A player for seat 0 that decides like a computer seat but acts only through the frame input
// a person produces: key commands and mouse positions and clicks on the match's hit areas.
#pragma once

#include <cstdint>

#include "app/frame_input.h"

namespace match {

class MatchController;

class Autopilot {
public:
    struct Options {
        bool retry = false;              // the answer to "play again?"
        int withdraw_reach_percent = 10; // how often a declared reach is taken back
        int card_percent = 100;          // scales how readily it plays a card it may play
    };

    Autopilot() = default;
    explicit Autopilot(const Options& options) : options_(options) {}

    // The input for the next frame of `match`, read from its state (never changing it).
    app::FrameInput next(const MatchController& match);

    void set_retry(bool yes) { options_.retry = yes; }
    const Options& options() const { return options_; }

private:
    Options options_{};
    // What the pilot is in the middle of, across frames (hover first, then click, ...).
    int pending_x_ = -1;
    int pending_y_ = -1;
    int last_state_ = -1;
    int frames_in_state_ = 0;
    int previous_x_ = 0;
    int previous_y_ = 0;
};

}  // namespace match
