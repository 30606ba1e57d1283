// Fuzzes the yaku-table loader with arbitrary file contents, then judges a few hands with it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/rules_state.h"
#include "data/tile_character_table.h"
#include "data/yaku_table.h"

namespace {

constexpr std::string_view kTiles =
    "AOI,1\r\nKURUMI,2\r\nTSUBAKI,3\r\nROSALIE,4\r\nSHIORI,5\r\nNINA,6\r\nHONOKA,7\r\n"
    "ELISE,8\r\n-,9\r\n";

}  // namespace

// The tile table is set once: loading the yaku table never changes it, and every load
// replaces the whole yaku table, so each input starts from the same tables.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mosaiq::reset_rules_state();
    if (!mosaiq::TileCharacterTable().load_bytes(kTiles).ok) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mosaiq::YakuTable yaku;
    const mosaiq::LoadReport report =
        yaku.load_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (yaku.count() < 0 || yaku.count() > mosaiq::YakuTable::kMaxRecords) __builtin_trap();
    if (report.ok != report.problems.empty()) __builtin_trap();
    if (!report.ok && yaku.count() != 0) __builtin_trap();
    // Judge hands drawn from the input itself, so the loaded patterns meet varied hands.
    std::array<mosaiq::TileId, 9> hand{};
    for (std::size_t i = 0; i < hand.size(); ++i) {
        hand[i] = size > 0 ? data[i % size] % 11 : 0;   // 10 is outside the table on purpose
    }
    const mosaiq::YakuResult r = yaku.evaluate(hand);
    if (r.complete != 0 && r.complete != 1) __builtin_trap();
    std::array<mosaiq::TileId, 8> eight{};
    for (std::size_t i = 0; i < eight.size(); ++i) eight[i] = hand[i];
    const mosaiq::WaitResult w = yaku.analyse_waits(eight);
    if ((w.waits != 0) != (w.tenpai == 1)) __builtin_trap();
    return 0;
}
