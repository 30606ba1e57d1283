// Outcome of reading one CSV table: success plus every problem with its line.
#pragma once

#include <string>
#include <string_view>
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

// "data/yaku.csv:17: message" for the first problem of a failed load; `path` may use the
// game's backslashes.
inline std::string describe_load_failure(std::string_view path, const LoadReport& report) {
    std::string text;
    for (const char c : path) text += c == '\\' ? '/' : c;
    if (report.problems.empty()) return text + ": cannot be read";
    const LoadProblem& first = report.problems.front();
    if (first.line > 0) text += ":" + std::to_string(first.line);
    return text + ": " + first.message;
}

}  // namespace mosaiq
