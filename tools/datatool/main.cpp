// Entry point of mosaiq-data.
#include <iostream>

#include "datatool.h"

// Hands the arguments after the program name, with the standard streams, to run and exits with the
// status it returns.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = mosaiq::datatool::run(args, argc > 0 ? argv[0] : nullptr, std::cin,
                                             std::cout, std::cerr);
    std::cout.flush();
    return status;
}
