// Entry point of mosaiq-selfplay.
#include <iostream>

#include "selfplay.h"

// Passes the arguments and both output streams to main_with and exits with the status that it
// returns.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status =
        selfplay::main_with(args, argc > 0 ? argv[0] : nullptr, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
