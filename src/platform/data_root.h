// Where the data set lives: --data, then MOSAIQ_DATA, then beside the executable, then installed.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Candidate folders in lookup order; an explicit folder given by the user comes first and,
// when given, is the only candidate (a wrong --data must not silently fall back elsewhere).
std::vector<std::string> data_root_candidates(const std::string& explicit_root,
                                              const char* argv0);
// The first candidate that is a folder; "" when none is. `tried` lists what was looked at.
std::string find_data_root(const std::string& explicit_root, const char* argv0,
                           std::string* tried = nullptr);

}  // namespace platform
