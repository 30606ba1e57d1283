// Fuzzes the tile-table loader with arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/rules_state.h"
#include "data/tile_character_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mosaiq::reset_rules_state();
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
