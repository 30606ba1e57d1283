// The per-character table of the computer players.
#include "players/com_personality.h"

namespace players {
namespace {

using namespace mosaiq;

// Indexed by CharacterId; entry 0 is the default for any other character.
constexpr std::array<ComPersonality, 10> kPersonalities{{
    {50, -1, {0, 0, 0}, 50, 5},
    {80, 8, {kAoi, 0, 0}, 20, 3},                      // AOI
    {20, 8, {kKurumi, 0, 0}, 20, 20},                  // KURUMI
    {10, 3, {kTsubaki, kRosalie, kShiori}, 15, 3},     // TSUBAKI
    {40, 7, {kRosalie, kTsubaki, kShiori}, 50, 5},     // ROSALIE
    {60, 7, {kTsubaki, kRosalie, kShiori}, 30, 5},     // SHIORI
    {20, 5, {kNina, kKurumi, 0}, 50, 10},              // NINA
    {30, 7, {kHonoka, kRosalie, kShiori}, 30, 5},      // HONOKA
    {40, 7, {kElise, kTsubaki, kShiori}, 50, 5},       // ELISE
    {90, 6, {kOrchid, kHonoka, 0}, 25, 10},            // ORCHID
}};

}  // namespace

int ComPersonality::favourite_count() const {
    int n = 0;
    while (n < kMaxFavourites && favourites[static_cast<std::size_t>(n)] != 0) ++n;
    return n;
}

const ComPersonality& personality_of(mosaiq::CharacterId character) {
    if (character < kAoi || character > kOrchid) return kPersonalities[0];
    return kPersonalities[static_cast<std::size_t>(character)];
}

}  // namespace players
