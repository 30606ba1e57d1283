// A headless platform with no key down and the input state as at start-up.
#pragma once

#include <gtest/gtest.h>

#include "input/frame_input.h"
#include "input/timer_table.h"
#include "platform/platform.h"

namespace input_test {

inline void start_headless_input() {
    if (!platform::is_initialised()) {
        platform::Options options;
        options.headless = true;
        ASSERT_TRUE(platform::configure(options));
        ASSERT_EQ(platform::init(), 0) << platform::last_error();
    }
    platform::testing::release_all_keys();
    platform::testing::set_mouse(0, 0, 0);
    platform::testing::set_clock(1000);
    input::reset_input_state();
    input::timer_table().reset();
}

}  // namespace input_test
