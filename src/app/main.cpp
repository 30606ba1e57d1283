// Entry point: the command line, then the game.
#include <iostream>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "app/shell.h"

// Turns the arguments into options, then either answers at once (help and version on standard
// output with status 0, a bad line on standard error with kExitBadCommandLine) or hands over to
// run_game, whose result becomes the exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ProgramOptions options;
    std::string error;
    switch (app::parse_command_line(args, options, error)) {
        case app::ParseOutcome::kHelp:
            std::cout << app::usage_text();
            return 0;
        case app::ParseOutcome::kVersion:
            std::cout << "mosaiq " << MOSAIQ_VERSION << '\n';
            return 0;
        case app::ParseOutcome::kError:
            std::cerr << "mosaiq: " << error << '\n';
            return app::kExitBadCommandLine;
        case app::ParseOutcome::kRun:
            break;
    }
    return app::run_game(options, argc > 0 ? argv[0] : nullptr);
}
