// Fuzzes the tile-table loader with arbitrary file contents.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/rules_state.h"
#include "data/tile_character_table.h"

namespace {

std::array<mosaiq::TileEntry, mosaiq::kTileKindCount> first_tiles;

}  // namespace

// The loader touches only the tile rows, so putting them back starts every input from the
// program's first state without resetting (and copying) the whole rules state each run.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mosaiq::reset_rules_state();
    first_tiles = mosaiq::rules_state().tiles;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mosaiq::rules_state().tiles = first_tiles;
    mosaiq::bump_rules_generation();
    mosaiq::TileCharacterTable table;
    const mosaiq::LoadReport report =
        table.load_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // Whatever the file, the table stays within its nine kinds and its invariants.
    if (report.rows > mosaiq::TileCharacterTable::kMaxRows) __builtin_trap();
    if (report.ok != report.problems.empty()) __builtin_trap();
    for (mosaiq::TileId t = 0; t < mosaiq::kTileKindCount; ++t) {
        if (table.mask_of(t) == 0) __builtin_trap();
        const mosaiq::CharacterId c = table.character_of(t);
        if (c == mosaiq::kInvalidCharacter) __builtin_trap();
    }
    return 0;
}
