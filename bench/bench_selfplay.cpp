// Engine-only self-play of whole matches on one core: the real match controller, the
// autopilot on seat 0, the null screen, no waiting, dice of the match's own as
// mosaiq-selfplay plays them. Uses the data set named by MOSAIQ_DATA or
// the one beside the program.
#include <benchmark/benchmark.h>

#include <sstream>

#include "data/tile_character_table.h"
#include "flow/flow_controller.h"
#include "match/match_controller.h"
#include "record/match_record.h"
#include "match/match_screens.h"
#include "selfplay/self_play.h"
#include "selfplay/self_play_stats.h"
#include "platform/data_root.h"
#include "platform/platform.h"

namespace {

struct SelfPlayBench {
    bool ready = false;
    SelfPlayBench() {
        const std::string root = platform::find_data_root("", nullptr);
        if (root.empty()) return;
        platform::Options o;
        o.headless = true;
        o.data_root = root;
        if (!platform::configure(o) || platform::init() != 0) return;
        ready = mosaiq::TileCharacterTable{}.load();
    }
};

SelfPlayBench& bench() {
    static SelfPlayBench b;
    return b;
}

// How a bench run plays its matches: the record written into a string stream, or kept by the
// writer for its owner as the self-play program does; the match stepped one state a frame.
enum class Record { kNone, kStream, kKept };

// Whole matches one after the other, each from its own seed.
void play(benchmark::State& state, Record record,
          match::Stepping stepping = match::Stepping::kChained) {
    if (!bench().ready) {
        state.SkipWithError(("set-up failed: " + platform::last_error()).c_str());
        return;
    }
    match::NullMatchScreen screen;
    match::SelfPlayStats stats;
    std::ostringstream out;
    match::MatchRecordWriter writer(out, 1);
    match::MatchRecordWriter kept(1);
    // The settings are drawn from the match's seed, then the match starts from it again.
    platform::SeededDice dice(1);
    match::MatchSeeder seeder(1, nullptr, &dice);
    match::ObserverList observers;
    observers.add(&seeder);
    observers.add(&stats);
    if (record == Record::kStream) observers.add(&writer);
    if (record == Record::kKept) observers.add(&kept);
    long n = 0;
    long failed = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        dice.seed(match::match_seed(1, ++n));
        match::MatchSettings settings = match::draw_settings({}, dice);
        for (match::SeatSettings& seat : settings.seats)
            flow::default_deck(seat.character, seat.card_count);
        match::Autopilot pilot;
        const match::SelfPlayOutcome r =
            match::play_match(settings, screen, pilot, &observers, 0, match::kSelfPlayFrameLimit,
                              &dice, nullptr, {}, stepping);
        if (r.result != match::kUpdateMatchOver) ++failed;
        if (record == Record::kStream && out.tellp() > (64 << 20)) out.str({});
        if (record == Record::kKept) bytes += kept.take_lines().size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hands/match"] =
        benchmark::Counter(static_cast<double>(stats.hands) / static_cast<double>(n));
    if (record == Record::kKept)
        state.counters["bytes/match"] =
            benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(n));
    if (failed > 0) state.SkipWithError((std::to_string(failed) + " matches failed").c_str());
}

void BM_SelfPlayMatch(benchmark::State& state) { play(state, Record::kNone); }
void BM_SelfPlayMatchRecorded(benchmark::State& state) { play(state, Record::kStream); }
// The record as mosaiq-selfplay keeps it, a string a match handed to the run's writer.
void BM_SelfPlayMatchRecordKept(benchmark::State& state) { play(state, Record::kKept); }
// One state a frame with the timed waits in the match's table, as before the chained steps.
void BM_SelfPlayMatchFrameByFrame(benchmark::State& state) {
    play(state, Record::kNone, match::Stepping::kFrameByFrame);
}

BENCHMARK(BM_SelfPlayMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelfPlayMatchRecorded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelfPlayMatchRecordKept)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelfPlayMatchFrameByFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
