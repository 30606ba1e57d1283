// Starts the platform headless on a test's own data folder, as most platform tests begin.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace testutil {

inline ::testing::AssertionResult start_headless(const std::string& data_root) {
    platform::Options o;
    o.headless = true;
    o.data_root = data_root;
    if (!platform::configure(o)) return ::testing::AssertionFailure() << "configure refused";
    if (platform::init() != 0) return ::testing::AssertionFailure() << platform::last_error();
    return ::testing::AssertionSuccess();
}

}  // namespace testutil
