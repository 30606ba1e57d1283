// What the match asks of the battle screen: the one port it draws through and the words of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "data/score_settlement.h"
#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "players/battle_screen_port.h"
#include "players/seat_record.h"

namespace view {

inline constexpr int kBattleSeatCount = 4;
inline constexpr int kCardListSize = 24;   // lists of CardId handed to the screen

// Rows of a seat as draw_seat_row numbers them.
enum TileRowKind : int { kRowHand = 0, kRowMelds = 1, kRowRiver = 2 };

// Colours of flash_table.
enum FlashColour : int { kFlashWhite = 0, kFlashRed = 1 };

// Action buttons, top to bottom.
enum ActionButton : int { kButtonNext = 0, kButtonWin = 1, kButtonPon = 2, kButtonReach = 3 };
inline constexpr int kActionButtonCount = 4;

// Banners of the action cut-in; kActionNone has none.
enum CutinAction : int {
    kActionTsumo = 0,
    kActionRon = 1,
    kActionPon = 2,
    kActionReach = 3,
    kActionNone = 4,
    kActionRonBroken = 5,
    kActionPonBroken = 6,
};
inline constexpr int kCutinActionCount = 7;

// The panel of a won hand. A text is absent when its data() is null.
struct HandResultView {
    std::string_view title;                    // name of the winning yaku
    mosaiq::SettlementResult result;
    std::uint8_t dealer_won = 0;               // 1 when the winner is the dealer
    std::array<mosaiq::CharacterId, kBattleSeatCount> characters{};
};

// The battle view implements it; the match also runs against a recording screen (tests) and
// a null one (self-play) that draw and wait nothing. Every operation answers false when it
// cannot do what it is asked; the match treats that as fatal. Drawing waits for the match's
// present, except in the card effects, which show themselves. Panels are opened with their
// save and closed with their restore. The seats' two calls (points, the white flash) come
// through the same screen: the match hands it to its table.
class MatchScreen : public players::BattleScreenPort {
public:
    virtual ~MatchScreen() = default;

    // Loads what the stage's table needs (the first match) or keeps what is loaded.
    virtual bool prepare(int stage) = 0;
    // Lets go of what prepare loaded; the match calls it when it is destroyed.
    virtual bool release() = 0;

    // Frame and time.
    virtual bool present() = 0;
    // A blocking animation pause; a screen that shows nothing waits nothing.
    virtual void pause(int ms) = 0;
    // Runs `draws` (calls of this screen) so that nothing shows, only to make what they draw
    // ready, so that drawing it later renders no text: a frame with time to spare readies the
    // panel a coming frame shows. A screen that keeps nothing ready need not run them.
    virtual bool rehearse(const std::function<bool()>& draws) = 0;

    // The table at the start of a hand: background, frame and panels drawn afresh.
    virtual bool reset_table() = 0;
    // Entries 0..count-1 of one row (TileRowKind) of a seat's record; false for a seat or row
    // out of range, a count beyond the slots, or a tile that cannot be drawn.
    virtual bool draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots,
                               int count) = 0;
    bool draw_points(int seat, int points) override = 0;
    virtual bool draw_card_count(int seat, int count) = 0;
    virtual bool draw_face_icon(int seat, mosaiq::CharacterId character, bool show) = 0;
    virtual bool frame_face_icon(int seat, bool lit) = 0;
    virtual bool draw_dealer_mark(int seat, bool show) = 0;
    // The first six lasting cards in force on the seat (card_state bytes, 1 = in force), in
    // card order; more than six never fails.
    virtual bool show_card_icons(int seat,
                                 const std::array<std::uint8_t, kCardListSize>& in_force) = 0;
    // The reach chips and the cards lying on the table; 0, or a list whose first entry is no
    // card, puts the felt back instead.
    virtual bool draw_reach_chips(int count) = 0;
    virtual bool draw_cards_in_play(const std::array<mosaiq::CardId, kCardListSize>& cards) = 0;
    // The human's card row: copies per card id, `selected` the entry under the cursor (-1 none).
    virtual bool draw_card_row(const std::array<int, kCardListSize>& counts, int selected) = 0;
    // The card's name and text beside the row; a card of 24 or more clears the area.
    virtual bool show_card_info(mosaiq::CardId card) = 0;
    // Instructions in the message area: the text replaces what was there; clear empties it.
    virtual bool show_instruction(std::string_view text) = 0;
    virtual bool clear_instruction() = 0;
    // Action buttons 0..3: whether the player can press one (a disabled one is dimmed, its
    // highlight kept), and which one is highlighted.
    virtual bool set_button_enabled(int button, bool enabled) = 0;
    virtual bool highlight_button(int button, bool lit) = 0;
    // The forced-discard mark over hand tile `position` (0..8) of the seat.
    virtual bool draw_poppet(int seat, int position) = 0;

    // Cut-ins: the area is saved before one is shown and restored to clear it. An action's
    // cut-in covers the middle of the table; a card's covers the whole stage (the table with
    // every seat's tiles).
    virtual bool save_cutin_area() = 0;
    virtual bool restore_cutin_area() = 0;
    virtual bool save_stage_area() = 0;
    virtual bool restore_stage_area() = 0;
    virtual bool show_action_cutin(mosaiq::CharacterId character, int action) = 0;
    virtual bool show_card_cutin(int owner, mosaiq::CardId card) = 0;

    // Centre panels. Each save/restore pair keeps one picture per area: saving again while it
    // is held adds nothing, a restore draws it back once, and a restore with nothing held
    // draws nothing and succeeds.
    virtual bool save_centre() = 0;
    virtual bool restore_centre() = 0;
    virtual bool show_quota(std::string_view first, std::string_view second) = 0;
    virtual bool draw_quota_marks(bool first_met, bool second_met) = 0;
    virtual bool draw_quota_mark(bool met) = 0;
    virtual bool show_quota_cleared() = 0;
    virtual bool show_quota_missed() = 0;
    virtual bool show_cycle_banner(int cycle) = 0;
    virtual bool show_exhaustive_draw() = 0;
    virtual bool save_yaku_area() = 0;
    virtual bool restore_yaku_area() = 0;
    virtual bool show_yaku_panel(std::string_view text) = 0;
    virtual bool show_hand_result(const HandResultView& v) = 0;
    virtual bool show_final_standings(
        const std::array<mosaiq::CharacterId, kBattleSeatCount>& characters,
        const std::array<int, kBattleSeatCount>& points) = 0;
    virtual bool show_card_acquisition(mosaiq::CharacterId character,
                                       const std::array<mosaiq::CardId, kCardListSize>& cards) = 0;
    virtual bool show_retry(bool yes_focused) = 0;

    // Card effects (FlashColour for flash_table). Each shows itself, waits on the platform
    // clock and leaves the screen as it found it.
    virtual bool flash_table(int colour) = 0;
    bool flash_table_white() override = 0;
    virtual bool effect_absorb(int seat) = 0;
    virtual bool effect_swap(int seat) = 0;
    // `seat` is the one whose call was broken; the whole table shows the colours.
    virtual bool effect_rainbow(int seat) = 0;
    virtual bool effect_destruction(int duration_ms) = 0;
};

}  // namespace view
