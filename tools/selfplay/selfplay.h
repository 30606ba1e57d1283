// mosaiq-selfplay: runs whole matches engine-only and prints what happened in them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "selfplay_options.h"

namespace selfplay {

inline constexpr int kExitDone = 0;
inline constexpr int kExitMatchFailed = 1;
inline constexpr int kExitBadInput = 2;         // options, or a record that cannot be written
inline constexpr int kExitStartupFailed = 255;  // no data set, no platform

// The whole program after the command line; the exit status.
int run(const Options& options, const char* argv0, std::ostream& out, std::ostream& err);

// The command line and the program.
int main_with(const std::vector<std::string>& args, const char* argv0, std::ostream& out,
              std::ostream& err);

}  // namespace selfplay
