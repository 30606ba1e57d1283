// The character screen's drawing: face-icon grid, animated cursor, per-seat previews, roulette.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/tile_character_table.h"
#include "view/delayed_action_table.h"
#include "view/scene_view.h"
#include "view/screen_rect.h"

namespace view {

using mosaiq::CharacterId;

inline constexpr int kSelectSeatCount = 4;
inline constexpr int kGridRows = 3;
inline constexpr int kGridColumns = 4;
inline constexpr CharacterId kEmptyCell = 0;
inline constexpr CharacterId kProtagonistId = 10;   // has no cell; only the random cell gives it
inline constexpr CharacterId kRandomCell = 11;
inline constexpr int kSelectCharacterCount = 12;    // CharacterId 0..11

// The face-icon grid by row, 0 marking an empty cell.
inline constexpr std::array<std::array<CharacterId, kGridColumns>, kGridRows> kCharacterGrid{{
    {1, 3, 4, 6},
    {2, 5, 8, 9},
    {0, 7, 11, 0},
}};
// Top-left of cell (0, 0); cells are kCellPitch apart, a kCellSpan square each.
inline constexpr int kGridX = 301;
inline constexpr int kGridY = 246;
inline constexpr int kCellPitch = 50;
inline constexpr int kCellSpan = 48;

inline constexpr int cell_x(int column) { return kGridX + kCellPitch * column; }
inline constexpr int cell_y(int row) { return kGridY + kCellPitch * row; }
// Where a cell reacts to the pointer: its square and the border lines right and below it.
inline constexpr ScreenRect cell_rect(int row, int column) {
    return {cell_x(column), cell_y(row), kCellSpan + 1, kCellSpan + 1};
}

// Delay-table keys of the view: the cursor animation and the random roulette.
inline constexpr int kCursorAnimationKey = 1;
inline constexpr int kRouletteKey = 2;
inline constexpr int kCursorFrameCount = 5;
inline constexpr int kCursorFrameMs = 100;
inline constexpr int kRouletteStepMs = 50;
inline constexpr CharacterId kRouletteFirst = 1;
inline constexpr CharacterId kRouletteLast = 9;

class CharacterSelectView;
using CharacterSelectViewTable = DelayedActionTable<CharacterSelectView, 5>;

class CharacterSelectView : public SceneView {
public:
    CharacterSelectView();
    // Drops the pending animations before the images go.
    ~CharacterSelectView() override;

    bool load() override;

    // Characters outside 0..11 are ignored by set_taken and reported taken by is_taken.
    virtual void set_taken(CharacterId character, bool flag);
    virtual bool is_taken(CharacterId character) const;
    virtual bool draw_background();
    // Redraws the grid and restarts the cursor animation on the cell of `cursor_character`.
    virtual bool draw_grid(CharacterId cursor_character);
    // Portrait, name strip and caption of a seat; character 0 only erases them.
    virtual bool draw_seat_panel(int seat, CharacterId character);
    // The character's spell cards in the seat's card panel; character 0 only erases it.
    virtual bool draw_card_panel(int seat, CharacterId character);
    // Grid plus the seat's preview (the roulette for the random cell), then a present.
    virtual bool show_seat(int seat, CharacterId character);
    virtual void stop_animations();
    virtual bool present();
    virtual bool animate_cursor(int x, int y, int frame);
    virtual bool roulette(int seat, CharacterId character);

    CharacterSelectViewTable* delayed_actions() { return actions_.get(); }

private:
    // Delayed-action callbacks: (key, extras...).
    bool cursor_due(std::int32_t key, std::int32_t x, std::int32_t y, std::int32_t frame,
                    std::int32_t, std::int32_t);
    bool roulette_due(std::int32_t key, std::int32_t seat, std::int32_t character, std::int32_t,
                      std::int32_t, std::int32_t);
    void release_images();

    std::array<std::uint8_t, kSelectCharacterCount> taken_{};
    Handle background_ = platform::kInvalidHandle;
    std::array<Handle, kSelectSeatCount> seat_label_;
    std::array<Handle, kSelectCharacterCount> name_image_;
    std::array<Handle, kCursorFrameCount> cursor_frame_;
    // Parts of the background that erase an area before it is drawn again.
    Handle grid_piece_ = platform::kInvalidHandle;
    Handle caption_piece_ = platform::kInvalidHandle;
    std::array<Handle, kSelectSeatCount> portrait_piece_;
    std::array<Handle, kSelectSeatCount> name_piece_;
    std::array<Handle, kSelectSeatCount> card_piece_;
    std::unique_ptr<CharacterSelectViewTable> actions_;
};

}  // namespace view
