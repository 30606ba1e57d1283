// The wall: 82 tiles (one joker, nine of each kind) drawn by random kind under per-kind limits.
#pragma once

#include <array>
#include <cstdint>

#include "data/tile_character_table.h"
#include "platform/sources.h"

namespace mosaiq {

inline constexpr int kWallSize = 82;      // 1 + 9 x 9
inline constexpr int kJokerLimit = 1;
inline constexpr int kKindLimit = 9;

struct WallState {
    std::array<TileId, kWallSize> drawn{};   // tiles that left the wall, in order; 255 unused
    std::int32_t drawn_count = 0;            // 0..82
    TileId pending = kNoTile;                // returned by the next draw; 255 none
    // Entries of each kind among drawn[0 .. drawn_count), kept with them: every draw asks.
    std::array<std::int32_t, kTileKindCount> kind_counts{};

    constexpr WallState() { drawn.fill(kNoTile); }
    bool operator==(const WallState&) const = default;
};

// The operations on a match's wall; the wall and the dice it draws with belong to the caller,
// which keeps them alive while this lives.
class TileWall {
public:
    TileWall(WallState& wall, platform::Dice& dice)
        : wall_(&wall), dice_(&dice), seeded_(dice.as_seeded()) {}
    // `seeded` is null or `dice` itself as seeded dice, whose rolls then skip the virtual call.
    TileWall(WallState& wall, platform::Dice& dice, platform::SeededDice* seeded)
        : wall_(&wall), dice_(&dice), seeded_(seeded) {}
    virtual ~TileWall() = default;

    // Next tile; 255 when 82 tiles are recorded or no kind is below its limit.
    virtual TileId draw_next();
    // Records `tile` as drawn without a limit check; 255 when 82 tiles are recorded.
    virtual TileId take_tile(TileId tile);
    // `tile` becomes the next draw and its own latest entry is forgotten (the latest entry of
    // all when the tile was never drawn; never below 0 entries).
    virtual bool put_back(TileId tile);
    virtual int remaining() const;
    // Whether draw_next would give a tile now: a tile put back counts; a wall whose entries
    // are all used, or whose kinds are all at their limits, has none to give.
    virtual bool can_draw() const;
    // remaining() becomes n, clamped to 0..82; entries are unchanged.
    virtual bool set_remaining(int n);
    virtual bool reset();
    virtual int count_drawn(TileId tile) const;

    // Read-only view for tests and displays.
    const WallState& state() const { return *wall_; }

private:
    WallState* wall_;
    platform::Dice* dice_;
    platform::SeededDice* seeded_;
};

}  // namespace mosaiq
