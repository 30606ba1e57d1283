// The self-play run: set-up of the headless platform and the data, the matches on as many
// threads as asked, the record in match order and the summary.
#include "selfplay.h"

#include "match_runner.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "data/tile_character_table.h"
#include "data/yaku_table.h"
#include "match/match_controller.h"
#include "record/match_record.h"
#include "record/record_check.h"
#include "selfplay/self_play.h"
#include "selfplay/self_play_stats.h"
#include "platform/data_root.h"
#include "platform/platform.h"

namespace selfplay {
namespace {

// Turns a command line into a record check or a self-play run. main_with parses the arguments and
// answers help, version and errors itself; run does the rest. A check returns before the platform
// starts, while a run opens its record, starts the platform headless, plays through play_run and
// prints the summary last. The callback given to play_run reports failed matches and writes the
// record lines, working on the status and record that run holds.
constexpr const char* kProgram = "mosaiq-selfplay: ";

// How the run's other options are written, to replay one match alone.
std::string replay_options(const Options& o) {
    std::string s = " --battle-kind " + std::to_string(o.battle_kind);
    if (o.stage) s += " --stage " + std::to_string(*o.stage);
    if (o.characters) {
        s += " --characters ";
        for (std::size_t i = 0; i < o.characters->size(); ++i)
            s += (i ? "," : "") + std::to_string((*o.characters)[i]);
    }
    // Left out when all four seats are 0; otherwise every seat is written, so {0, 1, 0, 0} gives "
    // --players normal,strong,normal,normal".
    if (o.players != std::array<int, 4>{}) {
        s += " --players ";
        for (std::size_t i = 0; i < o.players.size(); ++i)
            s += std::string(i ? "," : "") + (o.players[i] == 1 ? "strong" : "normal");
    }
    return s;
}

// Returns false once the reason is on err, and run turns that into kExitStartupFailed.
bool start_platform(const Options& o, const char* argv0, std::ostream& err) {
    std::string tried;
    const std::string root = platform::find_data_root(o.data_root, argv0, &tried);
    if (root.empty()) {
        err << kProgram << "no data folder found (looked in: " << tried << ")\n";
        return false;
    }
    platform::Options popts;
    popts.headless = true;
    popts.data_root = root;
    // init runs only after configure has accepted the options; last_error explains either failure.
    if (!platform::configure(popts) || platform::init() != 0) {
        err << kProgram << "data folder " << root << ": " << platform::last_error() << "\n";
        return false;
    }
    // Loaded here just for its report, so a bad tile table ends the run before a match begins.
    const mosaiq::LoadReport tiles = mosaiq::TileCharacterTable{}.load_report();
    if (!tiles.ok) {
        err << kProgram << "data folder " << root << ": data/pai_to_char.csv: "
            << (tiles.problems.empty() ? std::string("cannot be read")
                                       : tiles.problems.front().message)
            << "\n";
        return false;
    }
    return true;
}

// One thread per core the machine reports; one when it reports none.
int default_jobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// Prints the first violations of a record; 0 when there are none.
int check(const std::string& path, std::ostream& out, std::ostream& err) {
    constexpr std::size_t kShown = 20;
    const std::vector<match::RecordViolation> v = match::check_record_file(path);
    if (v.size() == 1 && v[0].line == 0) {
        err << kProgram << v[0].what << "\n";
        return kExitBadInput;
    }
    for (std::size_t i = 0; i < v.size() && i < kShown; ++i)
        out << path << ":" << match::describe(v[i]) << "\n";
    // With 23 violations, 20 are printed and this line says 3 more.
    if (v.size() > kShown) out << "... " << v.size() - kShown << " more\n";
    if (v.empty()) out << path << ": sound\n";
    return v.empty() ? kExitDone : kExitMatchFailed;
}

}  // namespace

int run(const Options& o, const char* argv0, std::ostream& out, std::ostream& err) {
    if (!o.check.empty()) return check(o.check, out, err);
    // A seed drawn here appears in the text summary, so the run can be repeated with it.
    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();

    std::unique_ptr<match::MatchRecordWriter> record;
    if (!o.record.empty()) {
        std::string error;
        // Opened before the platform starts, so a path that fails ends the run early with
        // kExitBadInput.
        record = match::MatchRecordWriter::open(o.record, seed, error);
        if (!record) {
            err << kProgram << error << "\n";
            return kExitBadInput;
        }
    }
    if (!start_platform(o, argv0, err)) return kExitStartupFailed;

    match::SelfPlayStats stats;
    RunPlan plan;
    plan.seed = seed;
    plan.matches = o.matches;
    plan.choice.battle_kind = o.battle_kind;
    plan.choice.stage = o.stage;
    plan.choice.characters = o.characters;
    plan.players = o.players;
    // Zero or less picks the default; play_run then caps the count at the number of matches, so 3
    // matches on 8 cores use 3 threads.
    plan.jobs = o.jobs > 0 ? o.jobs : default_jobs();
    plan.keep_record = record != nullptr;
    // Matches played side by side share the yaku table, so it is read before any starts; a
    // table that cannot be read fails every match alike, one after the other.
    if (!mosaiq::YakuTable{}.load_report().ok) plan.jobs = 1;

    int status = kExitDone;
    const auto started = std::chrono::steady_clock::now();
    // May run on a player's thread, but one call at a time, and play_run joins its threads before
    // returning, so status needs no lock.
    play_run(plan, stats, [&](PlayedMatch&& m) {
        const match::SelfPlayOutcome& r = m.outcome;
        if (r.result != match::kUpdateMatchOver) {
            err << kProgram << "match " << m.number << " "
                << (r.result == match::kUpdateFailure ? "failed in state "
                                                      : "did not end, in state ")
                << r.state << " (after state " << r.prev_state << ", frame " << r.frames
                << "); replay it with --seed " << m.seed << " --matches 1" << replay_options(o)
                << "\n";
            // A failed match marks the whole run but does not stop it.
            status = kExitMatchFailed;
        }
        // Only a failed record write stops the run early.
        return !record || record->write_lines(m.record);
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (record) {
        // Flushed before ok is asked, so an error that shows up only on flushing still counts. It
        // replaces the match status and skips the summary.
        record->flush();
        if (!record->ok()) {
            err << kProgram << record->error() << "\n";
            return kExitBadInput;
        }
    }
    if (o.json) {
        out << stats.json(seconds);
    } else {
        out << "seed " << seed << "\n" << stats.text(seconds);
    }
    return status;
}

int main_with(const std::vector<std::string>& args, const char* argv0, std::ostream& out,
              std::ostream& err) {
    Options o;
    std::string error;
    // Only kRun leaves the switch; the other cases return without starting anything.
    switch (parse(args, o, error)) {
        case Parse::kHelp:
            out << usage();
            return kExitDone;
        case Parse::kVersion:
            out << "mosaiq-selfplay " << MOSAIQ_VERSION << "\n";
            return kExitDone;
        case Parse::kError:
            err << kProgram << error << "\n";
            return kExitBadInput;
        case Parse::kRun:
            break;
    }
    return run(o, argv0, out, err);
}

}  // namespace selfplay
