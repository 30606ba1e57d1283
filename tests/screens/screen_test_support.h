// What the screen tests share: the headless platform over the built data set, mouse records.
#pragma once

#include "app/frame_input.h"
#include "platform/platform.h"

namespace screen_test {

// Starts the headless platform once for the whole test program, with the game's font face.
inline bool platform_ready() {
    static const bool ready = [] {
        if (!platform::is_initialised()) {
            platform::Options o;
            o.headless = true;
            o.data_root = MOSAIQ_TEST_DATA_DIR;
            if (!platform::configure(o) || platform::init() != 0) return false;
        }
        return platform::set_font_face("ＭＳ Ｐ明朝") == 0;
    }();
    return ready;
}

inline app::MouseRecord mouse_at(int x, int y, int click = app::kClickNone) {
    app::MouseRecord m;
    m.x = x;
    m.y = y;
    m.click = click;
    return m;
}

}  // namespace screen_test
