// A representative battle table, drawn for a person to check the layout by eye.
#pragma once

#include <array>
#include <string>

#include "players/seat_record.h"
#include "view/battle/battle_view.h"

namespace view {

// Everything a full table shows, seat records included.
struct BattleTableScene {
    std::array<players::SeatRecord, kBattleSeatCount> seats;
    int dealer = 0;
    int reach_chips = 0;
    std::array<CardId, kCardListSize> cards_in_play{};
    int selected_card = -1;        // position in seat 0's card row
    int focused_button = -1;
};

// Four seats mid-hand: hands, called sets, rivers with reach tiles and claimed tiles, spell
// cards in force, chips and cards on the table.
BattleTableScene sample_battle_scene();

// The whole screen from the scene: frame, table, every row of every seat, panels, card row,
// buttons and a prompt. Does not present.
bool draw_battle_table(BattleView& view, const BattleTableScene& scene);

// The sample table with a hand-result panel over the centre, presented. Needs the common
// scene's images and the battle images loaded.
bool draw_battle_preview(BattleView& view);

// Sets up the platform headless over `data_root`, loads everything, draws the preview and
// writes it to `png_path`; also writes the table without the centre panel beside it
// (name + "_table.png"). On failure `error` says what failed.
bool render_battle_preview(const std::string& data_root, const std::string& png_path,
                           std::string& error);

}  // namespace view
