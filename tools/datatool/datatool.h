// mosaiq-data: the command behind the tool, callable with any streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace mosaiq::datatool {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kProblems = 1;   // check found problems in the data set
inline constexpr int kBadInput = 2;   // bad arguments, tile ids, key=value or missing files

// args excludes the program name; argv0 locates the default data root.
int run(const std::vector<std::string>& args, const char* argv0, std::istream& in,
        std::ostream& out, std::ostream& err);

}  // namespace mosaiq::datatool
