// Outcome of reading one CSV table: success plus every problem with its line.
#pragma once

#include <string>
#include <vector>

namespace mosaiq {

struct LoadProblem {
    int line = 0;          // 1-based; 0 when the problem concerns the whole file
    std::string message;   // English, for the tools' "FILE:LINE: message"
};

struct LoadReport {
    bool ok = false;
    int rows = 0;          // rows stored in the table
    std::vector<LoadProblem> problems;
};

}  // namespace mosaiq
