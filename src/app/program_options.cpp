// Command-line parsing.
#include "app/program_options.h"

#include <cerrno>
#include <cstdlib>

namespace app {

namespace {

// Turns the argument list into a ProgramOptions in two stages. One pass over the arguments fills
// the fields, sending number texts through parse_number and player kinds through
// parse_player_kind; both write their result only on success. Once the pass is over, the
// combinations that make no sense together are refused. The first problem ends the work with one
// line in the error text, which main prints, so the options may be half filled by then and are
// only meant to be used after kRun.
bool parse_number(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: for "12x" the end pointer stops at the x and the text is
    // refused. A number too large for long long comes back clamped, so errno has to be looked at
    // as well as the range. Leading blanks and a plus sign pass, since strtoll skips them.
    if (errno != 0 || end == nullptr || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

// The assignment runs before the comma, and true is what gets returned. The match is exact, so
// "Strong" is refused and kind keeps its value.
bool parse_player_kind(const std::string& text, int& kind) {
    if (text == "normal") return kind = 0, true;
    if (text == "strong") return kind = 1, true;
    return false;
}

// The ranges and defaults in this text are written by hand. A change to a limit in
// parse_command_line or to a default in ProgramOptions has to be repeated here.
const char* usage_text() {
    return "usage: mosaiq [options]\n"
           "  --data DIR          data folder (default: $MOSAIQ_DATA, beside the program, "
           "installed)\n"
           "  --windowed          start in a window (default)\n"
           "  --fullscreen        start full screen\n"
           "  --seed N            seed the random source (0..4294967295)\n"
           "  --headless          no window and no sound device; time runs per frame\n"
           "  --frames N          end normally after N frames\n"
           "  --screenshot FILE   write the screen as PNG when the game ends\n"
           "  --battle-preview FILE  draw a sample battle table, write it as PNG and end\n"
           "  --record FILE       write the match record (JSON Lines) to FILE\n"
           "  --autoplay          a built-in player plays (--matches N, default 1), then quits\n"
           "  --matches N         matches autoplay plays (1..1000000)\n"
           "  --stage S           the stage autoplay chooses (0..3; default any)\n"
           "  --autopilot KIND    how autoplay plays seat 0: normal or strong (default)\n"
           "  --monkey            random keys and clicks on every screen (with --frames)\n"
           "  --opponents KIND    the computer players for this run: normal or strong\n"
           "  --story             start story mode at its first chapter\n"
           "  --chapter N         start story mode at chapter N (0..4)\n"
           "  --music-volume N    music volume for this run (0..100)\n"
           "  --effects-volume N  sound-effect volume for this run (0..100)\n"
           "  --mute              start muted (M switches during play)\n"
           "  --no-focus-mute     keep the music playing when the window loses the focus\n"
           "  --replay FILE|last  play a match record back on the battle table (last: the newest\n"
           "                      kept record); headless it prints each match's points\n"
           "  --match N           with --replay: only match N of the file\n"
           "  --no-keep-records   do not keep this run's matches under $XDG_DATA_HOME/mosaiq\n"
           "  --renderer KIND     how the window draws: auto (default), gpu or software\n"
           "  --help              show this help\n"
           "  --version           show the version\n";
}

// Works from left to right, so when an option is repeated the later one wins: "--windowed
// --fullscreen" starts full screen. Fields whose option does not appear keep what the caller
// passed in.
ParseOutcome parse_command_line(const std::vector<std::string>& args, ProgramOptions& out,
                                std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so that the loop's
        // own step then passes over it. The value is taken whatever it looks like: "--record
        // --mute" names a file called --mute. The reference a stays on the option itself, which
        // keeps the error messages right after i has moved.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        // Help and version end the parsing where they stand: "--help --bogus" shows the help,
        // while "--bogus --help" is an error.
        if (a == "--help" || a == "-h") return ParseOutcome::kHelp;
        if (a == "--version") return ParseOutcome::kVersion;
        if (a == "--windowed") {
            out.windowed = true;
        } else if (a == "--fullscreen") {
            out.windowed = false;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--data") {
            if (!value(v)) return ParseOutcome::kError;
            // An empty data_root means that the folder is to be looked up, so an empty value would
            // pass for the option not being given.
            if (v.empty()) {
                error = "option --data needs a folder";
                return ParseOutcome::kError;
            }
            out.data_root = v;
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return ParseOutcome::kError;
            // The upper limit is the largest 32-bit unsigned value, so the cast below loses
            // nothing; 4294967296 is refused instead of wrapping round to 0.
            if (!parse_number(v, 0, 4294967295LL, n)) {
                error = "option --seed needs a number from 0 to 4294967295, not '" + v + "'";
                return ParseOutcome::kError;
            }
            out.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return ParseOutcome::kError;
            // The limit also fits a 32-bit long. 0 is allowed and makes run_game start up and shut
            // down without a pass through its frame loop; a negative count, which would mean no
            // end, cannot be given here.
            if (!parse_number(v, 0, 1000000000LL, n)) {
                error = "option --frames needs a number from 0 to 1000000000, not '" + v + "'";
                return ParseOutcome::kError;
            }
            out.frames = static_cast<long>(n);
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--monkey") {
            out.monkey = true;
        } else if (a == "--story") {
            out.story = true;
        } else if (a == "--chapter") {
            long long n = 0;
            if (!value(v)) return ParseOutcome::kError;
            if (!parse_number(v, 0, 4, n)) {
                error = "option --chapter needs a chapter from 0 to 4, not '" + v + "'";
                return ParseOutcome::kError;
            }
            // A chapter implies story mode, so --story need not be given with it.
            out.story = true;
            out.chapter = static_cast<int>(n);
        } else if (a == "--matches") {
            long long n = 0;
            if (!value(v)) return ParseOutcome::kError;
            if (!parse_number(v, 1, 1000000LL, n)) {
                error = "option --matches needs a number from 1 to 1000000, not '" + v + "'";
                return ParseOutcome::kError;
            }
            out.matches = static_cast<int>(n);
        } else if (a == "--stage") {
            long long n = 0;
            if (!value(v)) return ParseOutcome::kError;
            // Values start at 0, which leaves the default -1 to mean that no stage was given; the
            // checks after the loop rely on this.
            if (!parse_number(v, 0, 3, n)) {
                error = "option --stage needs a stage from 0 to 3, not '" + v + "'";
                return ParseOutcome::kError;
            }
            out.stage = static_cast<int>(n);
        } else if (a == "--music-volume" || a == "--effects-volume") {
            long long n = 0;
            if (!value(v)) return ParseOutcome::kError;
            // Both volumes share this branch, and the option's name picks the field below. The
            // fields are optional, so a given 0 is silence for this run, while an absent option
            // leaves the saved volume in force.
            if (!parse_number(v, 0, 100, n)) {
                error = "option " + a + " needs a number from 0 to 100, not '" + v + "'";
                return ParseOutcome::kError;
            }
            (a == "--music-volume" ? out.music_volume : out.effects_volume) = static_cast<int>(n);
        } else if (a == "--opponents" || a == "--autopilot") {
            int kind = 0;
            if (!value(v)) return ParseOutcome::kError;
            if (!parse_player_kind(v, kind)) {
                error = "option " + a + " needs normal or strong, not '" + v + "'";
                return ParseOutcome::kError;
            }
            (a == "--opponents" ? out.opponents : out.autopilot) = kind;
        } else if (a == "--mute") {
            out.mute = true;
        } else if (a == "--no-focus-mute") {
            out.no_focus_mute = true;
        } else if (a == "--battle-preview") {
            if (!value(v)) return ParseOutcome::kError;
            if (v.empty()) {
                error = "option --battle-preview needs a file name";
                return ParseOutcome::kError;
            }
            out.battle_preview = v;
        } else if (a == "--record") {
            if (!value(v)) return ParseOutcome::kError;
            if (v.empty()) {
                error = "option --record needs a file name";
                return ParseOutcome::kError;
            }
            out.record = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return ParseOutcome::kError;
            if (v.empty()) {
                error = "option --screenshot needs a file name";
                return ParseOutcome::kError;
            }
            out.screenshot = v;
        } else if (a == "--replay") {
            if (!value(v)) return ParseOutcome::kError;
            // The word "last" is stored as it stands; replay_path turns it into a file later.
            if (v.empty()) {
                error = "option --replay needs a record file or 'last'";
                return ParseOutcome::kError;
            }
            out.replay = v;
        } else if (a == "--match") {
            long long n = 0;
            if (!value(v)) return ParseOutcome::kError;
            // Matches count from 1 here; run_game subtracts 1 before it starts the replay.
            if (!parse_number(v, 1, 1000000LL, n)) {
                error = "option --match needs a number from 1 to 1000000, not '" + v + "'";
                return ParseOutcome::kError;
            }
            out.replay_match = static_cast<int>(n);
        } else if (a == "--renderer") {
            // Parsed into a local first, so out.renderer is set only by a valid name; while it is
            // empty, run_game takes the renderer from the settings file.
            platform::Renderer renderer = platform::Renderer::kAuto;
            if (!value(v)) return ParseOutcome::kError;
            if (!platform::parse_renderer(v, renderer)) {
                error = "option --renderer needs auto, gpu or software, not '" + v + "'";
                return ParseOutcome::kError;
            }
            out.renderer = renderer;
        } else if (a == "--no-keep-records") {
            out.no_keep_records = true;
        } else {
            // Bare words land here too, because there are no positional arguments.
            error = "unknown option '" + a + "' (see --help)";
            return ParseOutcome::kError;
        }
    }
    // These checks wait until the loop is over so that the order of options does not matter:
    // "--stage 2 --autoplay" is as good as the reverse.
    if (out.stage >= 0 && !out.autoplay) {
        error = "--stage is for --autoplay";
        return ParseOutcome::kError;
    }
    // This tests whether a kind was given, not which one: "--autopilot normal" stores 0 and still
    // counts as given.
    if (out.autopilot && !out.autoplay) {
        error = "--autopilot is for --autoplay";
        return ParseOutcome::kError;
    }
    if (out.replay_match > 0 && out.replay.empty()) {
        error = "--match is for --replay";
        return ParseOutcome::kError;
    }
    if (!out.replay.empty() && (out.autoplay || out.monkey)) {
        error = "--replay cannot be used with --autoplay or --monkey";
        return ParseOutcome::kError;
    }
    // Still needed after the first check, which lets "--autoplay --story --stage 1" through.
    if (out.story && out.stage >= 0) {
        error = "--stage cannot be used with story mode: each chapter has its own stage";
        return ParseOutcome::kError;
    }
    // run_game holds a single input driver, and the monkey's would replace the autoplay one.
    if (out.autoplay && out.monkey) {
        error = "--autoplay and --monkey cannot be used together";
        return ParseOutcome::kError;
    }
    return ParseOutcome::kRun;
}

}  // namespace app
