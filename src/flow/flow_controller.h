// The object through which the frame loop reaches the game: modes, screens, music.
#pragma once

#include "app/frame_input.h"

namespace flow {

class FlowController {
public:
    FlowController() = default;
    virtual ~FlowController() = default;
    FlowController(const FlowController&) = delete;
    FlowController& operator=(const FlowController&) = delete;

    virtual bool init();
    // False ends the program through the normal shutdown.
    virtual bool update(const app::FrameInput& input);
    void set_mode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }

private:
    int mode_ = 0;
    bool drawn_ = false;
};

}  // namespace flow
