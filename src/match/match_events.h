// What happens at the table, told as it happens: the match record listens to
// these, and so can tests and statistics. Every handler does nothing unless
// overridden.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "data/score_settlement.h"
#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"

namespace match {

using mosaiq::CardId;
using mosaiq::TileId;

enum class DrawSource { kWall, kCard, kPlanned };
enum class SwapSource { kRiver, kWall, kJoker };
enum class BrokenCall { kPon, kWin };

// A river place: seat and index.
using RiverPlace = std::pair<int, int>;

struct SettleEvent {
    mosaiq::SettlementInput input;
    std::array<std::int32_t, 4> delta{};
    std::array<std::int32_t, 4> points{};  // after the payments
};

class MatchObserver {
public:
    virtual ~MatchObserver() = default;

    // False for an observer that overrides none of on_dealt, on_draw and on_discard, the
    // events of every turn: a list of observers leaves it out of those three.
    virtual bool hears_moves() const { return true; }

    // A match is about to be set up (also after "play again"), before it draws anything at
    // random: the moment to give it its own seed.
    virtual void on_setup() {}
    virtual void on_match(int /*battle_kind*/, int /*stage*/,
                          const std::array<int, 4>& /*characters*/,
                          const std::array<std::array<int, mosaiq::kCardCount>, 4>& /*decks*/) {}
    virtual void on_hand(int /*cycle*/, int /*hand*/, int /*dealer*/,
                         const std::array<int, 4>& /*points*/, int /*pot*/,
                         std::span<const CardId> /*played*/) {}
    virtual void on_dealt(int /*seat*/, std::span<const TileId> /*hand*/) {}
    virtual void on_draw(int /*seat*/, TileId /*tile*/, int /*left*/, DrawSource /*source*/) {}
    virtual void on_discard(int /*seat*/, TileId /*tile*/, int /*index*/, int /*charge*/) {}
    virtual void on_reach(int /*seat*/, bool /*double_reach*/, int /*index*/) {}
    virtual void on_pon(int /*seat*/, int /*from*/, TileId /*tile*/, int /*index*/) {}
    virtual void on_broken(int /*seat*/, BrokenCall /*call*/, int /*from*/) {}
    virtual void on_card(int /*seat*/, CardId /*card*/, std::span<const int> /*targets*/,
                         std::span<const int> /*absorbed_by*/,
                         std::optional<RiverPlace> /*river*/) {}
    virtual void on_expire(int /*seat*/, CardId /*card*/) {}
    virtual void on_swap(int /*seat*/, int /*index*/, TileId /*out*/, TileId /*in*/,
                         SwapSource /*source*/, std::optional<RiverPlace> /*river*/) {}
    virtual void on_win(int /*seat*/, int /*from*/, const std::array<TileId, 9>& /*held*/,
                        const std::array<TileId, 9>& /*tiles*/, std::string_view /*yaku*/,
                        int /*value*/) {}
    virtual void on_settle(const SettleEvent& /*settle*/) {}
    virtual void on_exhaustive(const std::array<int, 4>& /*points*/, int /*pot*/) {}
    virtual void on_collect(int /*seat*/, std::span<const CardId> /*cards*/) {}
    virtual void on_end(const std::array<int, 4>& /*points*/, int /*placing*/, bool /*quota_met*/) {
    }
};

}  // namespace match
