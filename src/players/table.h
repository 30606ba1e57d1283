// The table of one match: the four seat records, the wall, and where its chance, pictures and
// sounds go. A value: a copy is a table of its own to try moves on.
#pragma once

#include <array>

#include "audio/sound_effect_manager.h"
#include "data/tile_wall.h"
#include "platform/sources.h"
#include "players/battle_screen_port.h"
#include "players/seat_record.h"

namespace players {

struct Table {
    std::array<SeatRecord, kSeatCount> seats{};
    mosaiq::WallState wall{};
    // Borrowed, never owned; whoever sets one keeps it alive while the table uses it. Set
    // through use_dice, which also fills seeded_dice.
    platform::Dice* dice = &platform::shared_dice();
    // The same dice when they are seeded ones (null otherwise): their final roll is inlined,
    // where a roll through `dice` is a virtual call, and the match rolls a thousand times.
    platform::SeededDice* seeded_dice = nullptr;
    BattleScreenPort* screen = nullptr;            // none: the seats draw nothing
    audio::SoundEffectManager* sounds = nullptr;   // none: the program's effects

    // nullptr for a seat outside 0..3.
    SeatRecord* seat(int s) { return valid_seat(s) ? &seats[static_cast<std::size_t>(s)] : nullptr; }
    const SeatRecord* seat(int s) const {
        return valid_seat(s) ? &seats[static_cast<std::size_t>(s)] : nullptr;
    }
    void use_dice(platform::Dice& d) {
        dice = &d;
        seeded_dice = d.as_seeded();
    }
    mosaiq::TileWall tile_wall() { return mosaiq::TileWall(wall, *dice, seeded_dice); }
    int roll(int n) { return seeded_dice != nullptr ? seeded_dice->roll(n) : dice->roll(n); }
    // What the seats draw on: the screen set, or one that draws nothing and answers true.
    BattleScreenPort& screen_port();
    // Starts the effect once; true when it started. A missing effect stays silent: the seats
    // never let a failed sound undo or fail the change they have made to the record.
    // Inline: every draw and discard plays one.
    bool play_effect(int effect) { return sounds != nullptr ? sounds->play(effect) : play_shared_effect(effect); }

private:
    static bool play_shared_effect(int effect);
};

// Sounds of a match nobody hears (engine-only play): nothing reaches the platform.
class SilentEffects final : public audio::SoundEffectManager {
public:
    bool load_all() override { return true; }
    bool release_all() override { return true; }
    bool play(int) override { return true; }
    bool stop(int) override { return true; }
    bool is_last_playing() override { return false; }
};

}  // namespace players
