// The command line of mosaiq-selfplay.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace selfplay {

struct Options {
    long matches = 100;
    std::optional<std::uint32_t> seed;  // none: a random seed, printed with the summary
    std::string record;
    std::string data_root;
    int battle_kind = 5;
    std::optional<int> stage;                      // none: drawn per match
    std::optional<std::array<int, 4>> characters;  // none: drawn per match
    std::array<int, 4> players{};                  // per seat: 0 normal, 1 strong
    bool json = false;
    int jobs = 0;  // threads playing matches; 0: one per core
    std::string check;  // a record to check instead of playing
};

enum class Parse { kRun, kHelp, kVersion, kError };

// `error` is one line naming the option at fault.
Parse parse(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usage();

}  // namespace selfplay
