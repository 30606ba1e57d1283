// The battle screen: draws a match at fixed places of the screen; keeps no game state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "data/score_settlement.h"
#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "players/battle_screen_port.h"
#include "players/seat_record.h"
#include "view/delayed_action_table.h"
#include "view/scene_view.h"

namespace view {

using mosaiq::CardId;
using mosaiq::CharacterId;
using mosaiq::TileId;

inline constexpr int kBattleSeatCount = 4;
inline constexpr int kCardListSize = 24;   // lists of CardId handed to the view

// Rows of a seat as the tile-row operations number them.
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
    std::array<CharacterId, kBattleSeatCount> characters{};
};

// What tile_body hands to draw_tile: a whole image, or (for an empty place) the part of the
// table background under the place, which erases it when drawn.
struct TileBody {
    Handle image = platform::kInvalidHandle;
    int sx = 0;   // part of `image` to draw
    int sy = 0;
    int w = 0;
    int h = 0;
    bool patch = false;   // a part of the table background rather than a tile picture
};

class BattleView;
using BattleActionTable = DelayedActionTable<BattleView, 3>;

// Images, the stage, the saved-area ids and the buttons' enabled states are process-wide:
// every BattleView sees the same ones. Only the SceneView part (layers, saved-region stack)
// belongs to each object. The seats reach the match's view through their screen port, which
// the match sets to its view at set-up and back to nullptr before destroying the view.
class BattleView : public SceneView, public players::BattleScreenPort {
public:
    // Shares whatever is loaded and leaves the stage alone.
    BattleView();
    // Sets the stage (0..3) for the next load; images a previous match left are released.
    explicit BattleView(int stage);
    ~BattleView() override;

    // The match's images, in a fixed order; false at the first check that fails (what was
    // loaded stays loaded until release_assets).
    bool load() override;

    // 26. Drops the delayed-action table and releases every image load loaded.
    virtual bool release_assets();
    virtual bool draw_stage_frame();
    virtual bool draw_table_background();
    virtual bool draw_human_backdrop();
    virtual bool draw_status_panel(int seat);
    virtual bool draw_message_backdrop();
    virtual bool show_message(std::string_view text);
    // Blocks 100 ms on the platform clock.
    virtual bool flash_table(int colour);
    bool flash_table_white() override;
    virtual bool shake_table(int duration_ms);

    // 36-39. One row of a seat; the arrays hold the TileSlot fields of entries 0..count-1.
    // False for a row outside 0..2, a count outside 0..array size, or a tile that fails.
    virtual bool draw_seat0_tiles(int row, std::span<const std::int32_t> tiles,
                                  std::span<const std::int32_t> faces,
                                  std::span<const std::uint8_t> orients,
                                  std::span<const std::uint8_t> cursors,
                                  std::span<const std::uint8_t> claimed, int count, bool present);
    virtual bool draw_seat1_tiles(int row, std::span<const std::int32_t> tiles,
                                  std::span<const std::int32_t> faces,
                                  std::span<const std::uint8_t> orients,
                                  std::span<const std::uint8_t> cursors,
                                  std::span<const std::uint8_t> claimed, int count, bool present);
    virtual bool draw_seat2_tiles(int row, std::span<const std::int32_t> tiles,
                                  std::span<const std::int32_t> faces,
                                  std::span<const std::uint8_t> orients,
                                  std::span<const std::uint8_t> cursors,
                                  std::span<const std::uint8_t> claimed, int count, bool present);
    virtual bool draw_seat3_tiles(int row, std::span<const std::int32_t> tiles,
                                  std::span<const std::int32_t> faces,
                                  std::span<const std::uint8_t> orients,
                                  std::span<const std::uint8_t> cursors,
                                  std::span<const std::uint8_t> claimed, int count, bool present);

    // 40. Points in red when negative, right-aligned at the panel's x + 66.
    bool draw_points(int seat, int points) override;
    virtual bool draw_card_count(int seat, int count);
    // 42-44. Kept free for later use: draw nothing.
    virtual bool spare_1(int a, int b);
    virtual bool spare_2(int a, int b);
    virtual bool spare_3(int a, int b);
    // Centred on x 325.
    virtual bool draw_reach_chips(int count);
    // Valid ids (0..23) are expected at the front of the list.
    virtual bool draw_cards_in_play(const std::array<CardId, kCardListSize>& cards);
    virtual bool draw_face_icon(int seat, CharacterId character, bool show);
    virtual bool draw_dealer_mark(int seat, bool show);
    // place 0..5 of the seat's icon grid; erases the place before drawing. Only a lasting card
    // has an icon (false for any other when shown); it never covers more than its place.
    virtual bool draw_card_icon(int seat, CardId card, int place, bool show);
    // The seat's whole icon grid from its card_state bytes (1 = in force): the first six lasting
    // cards in force, in CardId order, fill places 0..5 and the places left over are erased.
    // Cards that act once have no icon and are passed over. More than six is no failure; the
    // rest stay unshown. False for a seat outside 0..3.
    virtual bool show_card_icons(int seat, const std::array<std::uint8_t, kCardListSize>& in_force);
    // counts: the copies of each CardId the human holds; selected: position under the cursor.
    virtual bool draw_card_row(const std::array<int, kCardListSize>& counts, int selected);
    virtual bool show_card_info(CardId card);
    virtual bool prompt_target_seat();
    virtual bool prompt_hand_tile();
    virtual bool prompt_river_tile();
    virtual bool prompt_gather_declaration();
    virtual bool prompt_danger();
    // Drawn dimmed while the button is disabled.
    virtual bool draw_action_button(int button, bool focused);
    virtual bool frame_action_button(int button, bool lit);
    virtual bool prompt_action();
    virtual bool frame_face_icon(int seat, bool lit);
    // Whether button 0..3 can be pressed; the match sets it, the view redraws the button plain,
    // dimmed when disabled. Every button is enabled after load. False for another button.
    virtual bool set_action_button_enabled(int button, bool enabled);
    bool action_button_enabled(int button) const;

    // 61-75. Centre panels; none presents. Every save/restore pair here and below keeps one
    // picture per area: saving again while it is held adds nothing, a restore draws it back
    // once and releases it, and a restore with nothing held draws nothing and succeeds.
    virtual bool draw_quota_marks(bool first_met, bool second_met);
    virtual bool draw_quota_mark(bool met);
    virtual bool show_quota(std::string_view first, std::string_view second);
    virtual bool save_centre();
    virtual bool restore_centre();
    virtual bool show_quota_cleared();
    virtual bool save_centre_cleared();
    virtual bool restore_centre_cleared();
    virtual bool show_quota_missed();
    virtual bool save_centre_missed();
    virtual bool restore_centre_missed();
    virtual bool show_cycle_banner(int cycle);
    virtual bool save_centre_cycle();
    virtual bool restore_centre_cycle();
    virtual bool show_exhaustive_draw();

    // 76-84. Cut-ins and poppets.
    virtual bool show_action_cutin(CharacterId character, int action);
    virtual bool save_cutin_area();
    virtual bool restore_cutin_area();
    virtual bool shake_cutin_area(int duration_ms);
    virtual bool show_card_cutin(int owner, CardId card);
    virtual bool show_card_cutin_of(int owner, int variant);
    virtual bool save_stage_area();
    virtual bool restore_stage_area();
    virtual bool draw_poppet(int seat, int position);

    // 85-99. Yaku and results.
    virtual bool show_yaku_panel(std::string_view text);
    virtual bool save_yaku_area();
    virtual bool restore_yaku_area();
    virtual bool show_hand_result(HandResultView v);
    virtual bool save_centre_result();
    virtual bool restore_centre_result();
    virtual bool show_final_standings(const std::array<CharacterId, kBattleSeatCount>& characters,
                                      const std::array<int, kBattleSeatCount>& points);
    virtual bool save_centre_standings();
    virtual bool restore_centre_standings();
    virtual bool show_card_acquisition(CharacterId character,
                                       const std::array<CardId, kCardListSize>& cards);
    virtual bool save_centre_acquisition();
    virtual bool restore_centre_acquisition();
    virtual bool show_retry(bool yes_focused);
    virtual bool save_centre_retry();
    virtual bool restore_centre_retry();

    // Screen effects the cards name, and the wipes of the table's centre. Each effect presents
    // what it shows, waits on the platform clock (no time at all headless) and leaves the
    // back buffer as it found it. False for a seat outside 0..3.
    // Card 8: the absorbing seat's face is framed red while the table flashes red (100 ms).
    virtual bool effect_absorb(int seat);
    // Cards 6, 7 and 11: the seat's hand area flashes white (100 ms).
    virtual bool effect_swap(int seat);
    // Card 17 breaking a call: the table runs through six colours, 50 ms each.
    virtual bool effect_rainbow();
    // Card 16: the table flashes red for 100 ms, then shakes for the rest of duration_ms
    // (0 or more; a shorter duration shortens the flash).
    virtual bool effect_destruction(int duration_ms);
    // The felt back under the row of reach chips (x 155..495, where the rivers leave room),
    // for when the pot drops to none: drawing zero chips draws nothing.
    virtual bool clear_reach_chips();
    // The felt back under the cards in play (the area draw_cards_in_play redraws), for when
    // none lie on the table any more.
    virtual bool clear_cards_in_play();

    // 100-103.
    virtual bool present();
    // One tile at (x, y) from its TileSlot fields; partial draws only the part a stacked
    // neighbour does not cover.
    virtual bool draw_tile(int x, int y, TileId tile, std::int32_t face, std::uint8_t orient,
                           std::uint8_t cursor, std::uint8_t claimed, bool partial);
    virtual TileBody tile_body(int x, int y, std::int32_t face, std::uint8_t orient, bool empty);
    virtual bool present_after(int a, int b, int c, int d);

    // A row of a seat's record (hand, melds or river) through the seat's row operation.
    bool draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots, int count,
                       bool present);

    // The stage the images are chosen for.
    static int stage();
    // The view's delayed-action table (polled at frame end); null when not loaded.
    static BattleActionTable* delayed_actions();

private:
    using RowDrawer = bool (BattleView::*)(int row, std::span<const std::int32_t>,
                                           std::span<const std::int32_t>,
                                           std::span<const std::uint8_t>,
                                           std::span<const std::uint8_t>,
                                           std::span<const std::uint8_t>, int, bool);
    // Whether this view's saved-region stack holds `id`.
    bool holds_saved(int id) const;
    // Saves once per area; a save while the area's picture is held succeeds without another.
    bool save_area(int& id, int x, int y, int w, int h);
    // Draws the held picture back and releases it; true without drawing when none is held.
    bool restore_area(int& id, int x, int y);
    bool draw_panel_part(int seat, int rx, int ry, int w, int h);
    bool draw_panel_row(int seat, int row_y, std::string_view label, int value,
                        std::uint32_t value_colour);
    bool draw_prompt(std::string_view text);
    // Fills the area with `colour`, presents, waits `ms` and puts the area back.
    bool flash_area(int x, int y, int w, int h, std::uint32_t colour, int ms);
    bool restore_felt_under_cards();
    bool draw_score_frame();
    bool draw_result_line(int y, std::string_view label, int amount, std::uint32_t label_colour,
                          std::uint32_t amount_colour);
};

}  // namespace view
