// Hand judgement speed: evaluate, analyse_waits, the win and reach tests and the counting
// they start with, against a baseline that only counts the tiles and scans the need rows once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/hand_counts.h"
#include "data/rules_state.h"
#include "data/tile_character_table.h"
#include "data/yaku_table.h"
#include "platform/platform.h"

namespace {

using namespace mosaiq;

// Two YakuTable queries are timed beside a plain counting loop, over dealt hands and one of two
// pattern tables. Each benchmark calls load first, which resets the rules state and fills the tile
// and pattern tables through temporary objects; what they load is shared, so a fresh YakuTable
// sees it. The tiles go in before the patterns, whose rows name tiles by these keys. Fixed seeds
// repeat the same hands and generated rows from run to run.
constexpr const char* kTiles =
    "AOI,5\r\nKURUMI,6\r\nTSUBAKI,7\r\nROSALIE,9\r\nSHIORI,8\r\nNINA,7\r\nHONOKA,10\r\n"
    "ELISE,12\r\nORCHID,11\r\n";

// The shipped table's UTF-8 source, without its comment lines, as the game's CP932 file.
std::string shipped_yaku() {
    // The table is found from this source's own path: bench/bench_data.cpp gives
    // bench/../assets/tables/yaku.csv.
    std::string path = __FILE__;
    path = path.substr(0, path.rfind('/')) + "/../assets/tables/yaku.csv";
    std::ifstream in(path);
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        out += platform::utf8_to_cp932(line) + "\r\n";
    }
    // If the file did not open or held only comments, three built-in rows keep the benchmark
    // running; the row count in the label shows it.
    if (out.empty()) {
        out = "x,30,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,TSUBAKI,TSUBAKI,TSUBAKI\r\n"
              "y,25,NINA,NINA,NINA,NINA,NINA,NINA,RANDOM,RANDOM,RANDOM\r\n"
              "z,40,HONOKA,HONOKA,HONOKA,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM\r\n";
    }
    return out;
}

// 255 patterns of fixed places with a few free and RANDOM places mixed in.
std::string full_yaku() {
    static const char* kKeys[] = {"AOI", "KURUMI", "TSUBAKI", "ROSALIE", "SHIORI",
                                  "NINA", "HONOKA", "ELISE", "ORCHID"};
    std::mt19937 rng(7);
    std::string out;
    for (int i = 0; i < YakuTable::kMaxRecords; ++i) {
        // The test for 5 comes first: row 10 gets three RANDOM places, row 11 six, and row 55,
        // which fits both, three.
        const int any = (i % 5 == 0) ? 3 : (i % 11 == 0) ? 6 : 0;
        const int free = static_cast<int>(rng() % 3);
        out += "r" + std::to_string(i) + "," + std::to_string(i);
        for (int p = 0; p < 9; ++p) {
            out += ",";
            // With any = 3 and free = 2, places 0 to 2 are RANDOM, 3 and 4 are free and 5 to 8 get
            // a key. The two add up to 8 at most, so a row always names at least one tile.
            if (p < any) {
                out += "RANDOM";
            } else if (p < any + free) {
                out += "-";
            } else {
                out += kKeys[rng() % 9];
            }
        }
        out += "\r\n";
    }
    return out;
}

// Hands dealt from shuffled full sets, like the wall's.
template <std::size_t N>
std::vector<std::array<TileId, N>> hands(int count) {
    // One joker and nine each of tiles 1 to 9 make 82 tiles, more than enough for N of 8 or 9.
    std::vector<TileId> set{kJoker};
    for (TileId k = 1; k <= 9; ++k) set.insert(set.end(), 9, k);
    std::mt19937 rng(42);
    std::vector<std::array<TileId, N>> out(static_cast<std::size_t>(count));
    for (auto& h : out) {
        std::shuffle(set.begin(), set.end(), rng);
        std::copy_n(set.begin(), N, h.begin());
    }
    return out;
}

void load(int table) {
    reset_rules_state();
    TileCharacterTable().load_bytes(kTiles);
    YakuTable().load_bytes(table == 0 ? shipped_yaku() : full_yaku());
}

void BM_Baseline(benchmark::State& state) {
    load(static_cast<int>(state.range(0)));
    const auto nine = hands<9>(4096);
    const YakuTable yaku;
    const int records = yaku.count();
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index from 4095 back to 0; it works only while the number of hands is
        // 4096, a power of two.
        const auto& h = nine[i++ & 4095];
        // Indexed by tile id, so the joker's id must also lie within these ten slots.
        std::array<int, 10> have{};
        for (TileId t : h) ++have[t];
        int covered = 0;
        for (int r = 0; r < records; ++r) {
            const auto& need = yaku.record(r).need;
            for (int d = 0; d < 10; ++d) covered += std::min(need[d], have[d]);
        }
        benchmark::DoNotOptimize(covered);
    }
    state.SetLabel(std::to_string(records) + " rows");
}

void BM_Evaluate(benchmark::State& state) {
    load(static_cast<int>(state.range(0)));
    const auto nine = hands<9>(4096);
    const YakuTable yaku;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(yaku.evaluate(nine[i++ & 4095]));
    state.SetLabel(std::to_string(yaku.count()) + " rows");
}

void BM_AnalyseWaits(benchmark::State& state) {
    load(static_cast<int>(state.range(0)));
    // One tile short of the nine that evaluate takes.
    const auto eight = hands<8>(4096);
    const YakuTable yaku;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(yaku.analyse_waits(eight[i++ & 4095]));
    state.SetLabel(std::to_string(yaku.count()) + " rows");
}

// The win test of every draw: counting the nine tiles, their rank and the memo's answer.
void BM_Wins(benchmark::State& state) {
    load(static_cast<int>(state.range(0)));
    const auto nine = hands<9>(4096);
    const YakuTable yaku;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(yaku.wins(nine[i++ & 4095]));
    state.SetLabel(std::to_string(yaku.count()) + " rows");
}

// The reach test of every draw: the nine packed once, then the discards that leave a wait.
void BM_TenpaiDiscards(benchmark::State& state) {
    load(static_cast<int>(state.range(0)));
    const auto nine = hands<9>(4096);
    const YakuTable yaku;
    std::size_t i = 0;
    for (auto _ : state) {
        const PackedCounts packed = YakuTable::pack(nine[i++ & 4095]);
        benchmark::DoNotOptimize(yaku.tenpai_discards(packed));
    }
    state.SetLabel(std::to_string(yaku.count()) + " rows");
}

// Packing nine tiles and ranking the counts: what every question on a hand starts with.
void BM_PackAndRank(benchmark::State& state) {
    const auto nine = hands<9>(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        int counted = 0;
        const PackedCounts packed = pack_tiles(std::span<const TileId, 9>(nine[i++ & 4095]), counted);
        benchmark::DoNotOptimize(rank_of(packed) + counted);
    }
}

// Argument 0: the shipped table; 1: a full table of 255 rows.
BENCHMARK(BM_Baseline)->Arg(0)->Arg(1);
BENCHMARK(BM_Evaluate)->Arg(0)->Arg(1);
BENCHMARK(BM_AnalyseWaits)->Arg(0)->Arg(1);
BENCHMARK(BM_Wins)->Arg(0)->Arg(1);
BENCHMARK(BM_TenpaiDiscards)->Arg(0)->Arg(1);
BENCHMARK(BM_PackAndRank);

}  // namespace
