// Players built into the program: they make each frame's input in place of the keyboard and
// mouse, through the same FrameInput a person's keys and clicks become.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "input/frame_input.h"
#include "selfplay/autopilot.h"

namespace flow {
class FlowController;
}

namespace app {

using input::CommandCode;
using input::FrameInput;
using input::kClickLeft;
using input::kClickNone;
using input::kClickRight;
using input::kCommandCodeCount;

class InputDriver {
public:
    virtual ~InputDriver() = default;
    virtual FrameInput next(long frame, const flow::FlowController& flow) = 0;
    // Why the driver gave up, for the one line of a run that ends with status 1; "" while on.
    virtual const std::string& failure() const { return no_failure_; }

private:
    std::string no_failure_;
};

// Tries a story chapter may take before autoplay gives up on it.
inline constexpr int kStoryTriesPerChapter = 50;

// Plays whole games: free battle, characters, a stage, the match by the seat-0 autopilot, yes
// to "play again" until `matches` are played, then no, then quit on the title. Paced, it
// leaves the game's own pauses alone and acts at a watchable speed.
class AutoplayDriver final : public InputDriver {
public:
    // `stage` 0..3 is always chosen; any other value picks one at random. With `story` it
    // plays story mode to the ending instead (the flow is started in it), each chapter's
    // match again after a missed quota, up to kStoryTriesPerChapter times.
    AutoplayDriver(int matches, bool paced, int stage = -1, bool story = false,
                   int tries_per_chapter = kStoryTriesPerChapter);
    FrameInput next(long frame, const flow::FlowController& flow) override;
    int matches_played() const { return matches_played_; }
    const std::string& failure() const override { return failure_; }
    // Matches played per chapter so far.
    const std::array<int, 5>& chapter_tries() const { return tries_; }

private:
    FrameInput menu_step(int mode);
    FrameInput story_step(const flow::FlowController& flow);
    FrameInput point_at(int x, int y, bool click);

    int matches_ = 1;
    bool paced_ = false;
    int stage_ = -1;
    int matches_played_ = 0;
    int last_match_state_ = -1;
    int wait_ = 0;          // frames until the next menu action
    bool hovered_ = false;  // the pointer rests on the item it will click next frame
    int last_x_ = 0;
    int last_y_ = 0;
    match::Autopilot pilot_;
    bool story_ = false;
    int tries_per_chapter_ = kStoryTriesPerChapter;
    std::array<int, 5> tries_{};
    std::string failure_;
};

// Random keys and clicks on every screen, aimed at the places that do something as well as
// anywhere; it never picks quit or the window switch on the title, so a run lasts.
class MonkeyDriver final : public InputDriver {
public:
    FrameInput next(long frame, const flow::FlowController& flow) override;

private:
    int last_x_ = 0;
    int last_y_ = 0;
};

// A point inside the title item (0 free battle, 1 window, 2 quit); false when none is found.
bool title_item_point(int item, int& x, int& y);
// A point inside the stage's area on the stage screen (0..3); false when none is found.
bool stage_point(int stage, int& x, int& y);

}  // namespace app
