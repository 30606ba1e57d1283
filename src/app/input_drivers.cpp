// The autoplay and monkey players.
#include "app/input_drivers.h"

#include <array>

#include "flow/flow_controller.h"
#include "flow/stage_select_controller.h"
#include "flow/story_flow.h"
#include "flow/title_controller.h"
#include "match/match_controller.h"
#include "platform/platform.h"
#include "view/battle/battle_layout.h"

namespace app {
namespace {

// Frames between two menu actions when paced, so a person can follow.
constexpr int kPacedMenuFrames = 20;
constexpr int kPacedMatchFrames = 12;

FrameInput command_input(CommandCode c, int x, int y) {
    FrameInput in;
    in.command = c;
    in.mouse.x = x;
    in.mouse.y = y;
    return in;
}

}  // namespace

namespace {

// A point of each area a hit test knows, found once by walking the screen.
template <std::size_t N, typename HitTest>
std::array<std::array<int, 3>, N> area_points(HitTest hit) {
    std::array<std::array<int, 3>, N> found{};   // x, y, found
    for (int py = 0; py < platform::kScreenHeight; py += 4) {
        for (int px = 0; px < platform::kScreenWidth; px += 4) {
            const int i = hit(px, py);
            if (i >= 0 && i < static_cast<int>(N) && found[static_cast<std::size_t>(i)][2] == 0) {
                found[static_cast<std::size_t>(i)] = {px, py, 1};
            }
        }
    }
    return found;
}

template <std::size_t N>
bool point_of(const std::array<std::array<int, 3>, N>& points, int area, int& x, int& y) {
    if (area < 0 || area >= static_cast<int>(N)) return false;
    const auto& p = points[static_cast<std::size_t>(area)];
    x = p[0];
    y = p[1];
    return p[2] == 1;
}

}  // namespace

bool title_item_point(int item, int& x, int& y) {
    static const auto points = area_points<3>(flow::title_item_at);
    return point_of(points, item, x, y);
}

bool stage_point(int stage, int& x, int& y) {
    static const auto points = area_points<4>(flow::stage_at);
    return point_of(points, stage, x, y);
}

AutoplayDriver::AutoplayDriver(int matches, bool paced, int stage, bool story, int tries_per_chapter)
    : matches_(matches), paced_(paced), stage_(stage), story_(story), tries_per_chapter_(tries_per_chapter) {}

// Through the scenes with confirm; the staff roll runs its course, then confirm closes it.
FrameInput AutoplayDriver::story_step(const flow::FlowController& flow) {
    if (wait_ > 0) {
        --wait_;
        return point_at(last_x_, last_y_, false);
    }
    wait_ = paced_ ? kPacedMenuFrames * 3 : 0;
    const flow::StoryFlow* story = flow.story();
    if (story != nullptr && story->step() == flow::StoryFlow::kStaffRoll && !story->roll_at_end()) {
        wait_ = 0;
        return point_at(last_x_, last_y_, false);
    }
    return command_input(CommandCode::kConfirm, last_x_, last_y_);
}

FrameInput AutoplayDriver::point_at(int x, int y, bool click) {
    FrameInput in;
    in.mouse.x = x;
    in.mouse.y = y;
    in.mouse.prev_x = last_x_;
    in.mouse.prev_y = last_y_;
    in.mouse.click = click ? kClickLeft : kClickNone;
    last_x_ = x;
    last_y_ = y;
    return in;
}

FrameInput AutoplayDriver::menu_step(int mode) {
    if (wait_ > 0) {
        --wait_;
        return point_at(last_x_, last_y_, false);
    }
    wait_ = paced_ ? kPacedMenuFrames : 0;
    switch (mode) {
        case flow::kModeTitle: {
            const int item = matches_played_ < matches_ ? flow::TitleController::kFreeBattle
                                                        : flow::TitleController::kQuit;
            int x = 0;
            int y = 0;
            if (!title_item_point(item, x, y)) return command_input(CommandCode::kCancel, 0, 0);
            // Rest on the item for a frame, then click it, as a hand on a mouse does.
            const bool click = hovered_ && last_x_ == x && last_y_ == y;
            hovered_ = !click;
            return point_at(x, y, click);
        }
        case flow::kModeCharacterSelect: {
            // Wander over the grid and choose; a taken cell just moves on.
            const int roll = platform::random(9);
            if (roll < 5) return command_input(CommandCode::kConfirm, last_x_, last_y_);
            constexpr std::array<CommandCode, 4> arrows{CommandCode::kLeft, CommandCode::kRight,
                                                        CommandCode::kUp, CommandCode::kDown};
            return command_input(arrows[static_cast<std::size_t>(platform::random(3))], last_x_,
                                 last_y_);
        }
        case flow::kModeStageSelect: {
            if (stage_ >= 0 && stage_ <= 3) {
                int x = 0;
                int y = 0;
                if (!stage_point(stage_, x, y)) return command_input(CommandCode::kConfirm, 0, 0);
                const bool click = hovered_ && last_x_ == x && last_y_ == y;
                hovered_ = !click;
                return point_at(x, y, click);
            }
            if (platform::random(2) == 0) {
                return command_input(platform::random(1) == 0 ? CommandCode::kUp : CommandCode::kDown,
                                     last_x_, last_y_);
            }
            return command_input(CommandCode::kConfirm, last_x_, last_y_);
        }
        default:
            return point_at(last_x_, last_y_, false);
    }
}

FrameInput AutoplayDriver::next(long, const flow::FlowController& flow) {
    const match::MatchController* m = flow.match();
    if (flow.mode() == flow::kModeStory) {
        last_match_state_ = -1;
        return story_step(flow);
    }
    if (flow.mode() != flow::kModeMatch || m == nullptr) {
        last_match_state_ = -1;
        // After the story, the title: quit.
        if (story_ && flow.mode() == flow::kModeTitle) matches_played_ = matches_;
        return menu_step(flow.mode());
    }
    const int state = m->state();
    const int chapter = m->battle_kind();
    const bool story_match = story_ && flow.story() != nullptr && chapter >= 0 && chapter < 5;
    if (state == match::kSetup && last_match_state_ != match::kSetup) {
        // Each match starts with a fresh pilot, as self-play's matches do: with its own seed
        // (on its match line) a match of the run then plays the same alone.
        pilot_ = match::Autopilot{};
    }
    // A match is first seen after its set-up has run; one played again is seen at its set-up.
    const bool new_match = (state == match::kSetup && last_match_state_ != match::kSetup) ||
                           last_match_state_ == -1;
    if (story_match && new_match) ++tries_[static_cast<std::size_t>(chapter)];
    if (state == match::kRetryPrompt && last_match_state_ != match::kRetryPrompt) {
        ++matches_played_;
        if (story_match) {
            const int tries = tries_[static_cast<std::size_t>(chapter)];
            pilot_.set_retry(tries < tries_per_chapter_);
            if (tries >= tries_per_chapter_) {
                failure_ = "autoplay gave up on chapter " + std::to_string(chapter) +
                           ": its quota was not met in " + std::to_string(tries) + " tries";
            }
        } else {
            pilot_.set_retry(matches_played_ < matches_);
        }
    }
    last_match_state_ = state;
    if (paced_) {
        // The game's own pauses run their course; the pilot acts every few frames.
        if (state == match::kWaitTimer) return point_at(last_x_, last_y_, false);
        if (wait_ > 0) {
            --wait_;
            return point_at(last_x_, last_y_, false);
        }
        wait_ = kPacedMatchFrames;
    }
    FrameInput in = pilot_.next(*m);
    last_x_ = in.mouse.x;
    last_y_ = in.mouse.y;
    return in;
}

FrameInput MonkeyDriver::next(long, const flow::FlowController& flow) {
    FrameInput in;
    in.mouse.prev_x = last_x_;
    in.mouse.prev_y = last_y_;
    const int kind = platform::random(99);
    int x = platform::random(platform::kScreenWidth - 1);
    int y = platform::random(platform::kScreenHeight - 1);
    if (kind < 35) {
        // Aim at the places that do something in a match: hand, buttons, card row, faces.
        switch (platform::random(4)) {
            case 0: {
                const view::ScreenRect tile = view::hand_tile_rect(platform::random(8));
                x = tile.x + 10;
                y = tile.y + 15;
                break;
            }
            case 1: {
                const view::ScreenRect button = view::button_rect(platform::random(3));
                x = button.x + 20;
                y = button.y + 5;
                break;
            }
            case 2:
                x = view::kCardRow.x + 4 + platform::random(370);
                y = view::kCardRow.y + 30;
                break;
            case 3: x = 700 + platform::random(80); y = 40 + platform::random(260); break;
            default: x = 200 + platform::random(260); y = 120 + platform::random(300); break;
        }
    }
    in.mouse.x = x;
    in.mouse.y = y;
    last_x_ = x;
    last_y_ = y;
    if (kind < 60) {
        in.mouse.click = platform::random(9) < 8 ? kClickLeft : kClickRight;
    } else if (kind < 95) {
        in.command = static_cast<CommandCode>(1 + platform::random(kCommandCodeCount - 2));
    }
    if (flow.mode() == flow::kModeCharacterSelect && platform::random(99) < 95) {
        // Backing out to the title reloads both screens; a run that did it every few frames
        // would test little else.
        if (in.command == CommandCode::kCancel) in.command = CommandCode::kNone;
        if (in.mouse.click == kClickRight) in.mouse.click = kClickNone;
    }
    if (flow.mode() == flow::kModeTitle) {
        // Only free battle and the story may be chosen on the title: the run must go on.
        const auto playable = [](int item) {
            return item == flow::TitleController::kFreeBattle || item == flow::TitleController::kStory;
        };
        if (!playable(flow::title_item_at(x, y)) && in.mouse.click == kClickLeft) {
            in.mouse.click = kClickNone;
        }
        if (in.command == CommandCode::kConfirm && !playable(flow::title_cursor())) {
            in.command = CommandCode::kUp;
        }
    }
    return in;
}

}  // namespace app
