// The self-play run: set-up of the headless platform and the data, the matches one
// after the other, the record and the summary.
#include "selfplay.h"

#include <chrono>
#include <memory>
#include <random>

#include "data/tile_character_table.h"
#include "flow/flow_controller.h"
#include "selfplay/autopilot.h"
#include "match/match_controller.h"
#include "record/match_record.h"
#include "match/match_screens.h"
#include "record/record_check.h"
#include "selfplay/self_play.h"
#include "selfplay/self_play_stats.h"
#include "platform/data_root.h"
#include "platform/platform.h"

namespace selfplay {
namespace {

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
    return s;
}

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
    if (!platform::configure(popts) || platform::init() != 0) {
        err << kProgram << "data folder " << root << ": " << platform::last_error() << "\n";
        return false;
    }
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
    if (v.size() > kShown) out << "... " << v.size() - kShown << " more\n";
    if (v.empty()) out << path << ": sound\n";
    return v.empty() ? kExitDone : kExitMatchFailed;
}

}  // namespace

int run(const Options& o, const char* argv0, std::ostream& out, std::ostream& err) {
    if (!o.check.empty()) return check(o.check, out, err);
    const std::uint32_t seed = o.seed ? *o.seed : std::random_device{}();

    std::unique_ptr<match::MatchRecordWriter> record;
    if (!o.record.empty()) {
        std::string error;
        record = match::MatchRecordWriter::open(o.record, seed, error);
        if (!record) {
            err << kProgram << error << "\n";
            return kExitBadInput;
        }
    }
    if (!start_platform(o, argv0, err)) return kExitStartupFailed;

    match::SelfPlayStats stats;
    // Each match plays on its own seed, as the game does: the settings are drawn from it, then
    // the match starts from it again.
    platform::SeededDice dice(seed);
    match::MatchSeeder seeder(seed, record.get(), &dice);
    match::ObserverList observers;
    observers.add(&seeder);
    observers.add(&stats);
    observers.add(record.get());
    match::NullMatchScreen screen;
    match::SelfPlayChoice choice;
    choice.battle_kind = o.battle_kind;
    choice.stage = o.stage;
    choice.characters = o.characters;

    int status = kExitDone;
    const auto started = std::chrono::steady_clock::now();
    for (long n = 1; n <= o.matches; ++n) {
        const std::uint32_t match_seed = match::match_seed(seed, n);
        dice.seed(match_seed);
        match::MatchSettings settings = match::draw_settings(choice, dice);
        for (match::SeatSettings& seat : settings.seats)
            flow::default_deck(seat.character, seat.card_count);
        match::Autopilot pilot;
        const match::SelfPlayOutcome r = match::play_match(
            settings, screen, pilot, &observers, 0, match::kSelfPlayFrameLimit, &dice);
        if (r.result != match::kUpdateMatchOver) {
            err << kProgram << "match " << n << " "
                << (r.result == match::kUpdateFailure ? "failed in state "
                                                      : "did not end, in state ")
                << r.state << " (after state " << r.prev_state << ", frame " << r.frames
                << "); replay it with --seed " << match_seed << " --matches 1" << replay_options(o)
                << "\n";
            status = kExitMatchFailed;
        }
        if (record && !record->ok()) break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (record) {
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
