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
#include "view/battle/match_screen.h"
#include "view/delayed_action_table.h"
#include "view/scene_view.h"

namespace view {

using mosaiq::CardId;
using mosaiq::CharacterId;
using mosaiq::TileId;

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
// every BattleView sees the same ones. Only the SceneView part (saved-region stack) and the
// buttons' highlights belong to each object. Between prepare and release the view is also the
// seats' screen port.
class BattleView final : public SceneView, public MatchScreen {
public:
    // Shares whatever is loaded and leaves the stage alone.
    BattleView();
    // Sets the stage (0..3) for the next load; images a previous match left are released.
    explicit BattleView(int stage);
    // Releases what prepare loaded, if the match did not.
    ~BattleView() override;

    // The match's images, in a fixed order; false at the first check that fails (what was
    // loaded stays loaded until release_assets).
    bool load() override;
    // Drops the delayed-action table and releases every image load loaded.
    bool release_assets();

    // ---- the match's port (match_screen.h says what each does)
    // The first prepare of a match sets the stage, loads and makes this view the seats' port;
    // a prepare after it keeps what is loaded.
    bool prepare(int stage) override;
    bool release() override;
    bool present() override;
    bool rehearse(const std::function<bool()>& draws) override;
    void pause(int ms) override;
    // Frame, table, human area, message area and the four status panels.
    bool reset_table() override;
    bool draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots,
                       int count) override;
    // Points in red when negative, right-aligned at the panel's x + 66. The seats redraw
    // points through their port too.
    bool draw_points(int seat, int points) override;
    bool draw_card_count(int seat, int count) override;
    bool draw_face_icon(int seat, CharacterId character, bool show) override;
    bool frame_face_icon(int seat, bool lit) override;
    bool draw_dealer_mark(int seat, bool show) override;
    // The first six lasting cards in force, in CardId order, fill places 0..5 and the places
    // left over are erased; cards that act once have no icon and are passed over.
    bool show_card_icons(int seat, const std::array<std::uint8_t, kCardListSize>& in_force) override;
    // Centred on x 325. None: the felt back under the row (x 155..495, where the rivers leave
    // room).
    bool draw_reach_chips(int count) override;
    // Valid ids (0..23) are expected at the front of the list; none puts back the felt under
    // the area the cards lie on.
    bool draw_cards_in_play(const std::array<CardId, kCardListSize>& cards) override;
    // counts: the copies of each CardId the human holds; selected: position under the cursor.
    bool draw_card_row(const std::array<int, kCardListSize>& counts, int selected) override;
    bool show_card_info(CardId card) override;
    // The message backdrop, then the text.
    bool show_instruction(std::string_view text) override;
    bool clear_instruction() override;
    // Whether button 0..3 can be pressed (every one can after load); the button is redrawn
    // plain, dimmed when disabled, then with its highlight.
    bool set_button_enabled(int button, bool enabled) override;
    bool highlight_button(int button, bool lit) override;
    bool draw_poppet(int seat, int position) override;

    bool save_cutin_area() override;
    bool restore_cutin_area() override;
    bool save_stage_area() override;
    bool restore_stage_area() override;
    bool show_action_cutin(CharacterId character, int action) override;
    bool show_card_cutin(int owner, CardId card) override;

    bool save_centre() override;
    bool restore_centre() override;
    bool show_quota(std::string_view first, std::string_view second) override;
    bool draw_quota_marks(bool first_met, bool second_met) override;
    bool draw_quota_mark(bool met) override;
    bool show_quota_cleared() override;
    bool show_quota_missed() override;
    bool show_cycle_banner(int cycle) override;
    bool show_exhaustive_draw() override;
    bool save_yaku_area() override;
    bool restore_yaku_area() override;
    bool show_yaku_panel(std::string_view text) override;
    bool show_hand_result(const HandResultView& v) override;
    bool show_final_standings(const std::array<CharacterId, kBattleSeatCount>& characters,
                              const std::array<int, kBattleSeatCount>& points) override;
    bool show_card_acquisition(CharacterId character,
                               const std::array<CardId, kCardListSize>& cards) override;
    bool show_retry(bool yes_focused) override;

    // Blocks 100 ms on the platform clock.
    bool flash_table(int colour) override;
    // Card 8: the absorbing seat's face is framed red while the table flashes red (100 ms).
    bool effect_absorb(int seat) override;
    // Cards 6, 7 and 11: the seat's hand area flashes white (100 ms).
    bool effect_swap(int seat) override;
    // Card 17 breaking a call: the table runs through six colours, 50 ms each.
    bool effect_rainbow(int seat) override;
    // Card 16: the table flashes red for 100 ms, then shakes for the rest of duration_ms
    // (0 or more; a shorter duration shortens the flash).
    bool effect_destruction(int duration_ms) override;

    // ---- the seats' port: a spell card made the draw a winning one
    bool flash_table_white() override;

    // ---- the view's own drawing, below the port
    bool draw_stage_frame();
    bool draw_table_background();
    bool draw_human_backdrop();
    bool draw_status_panel(int seat);
    bool draw_message_backdrop();
    bool show_message(std::string_view text);
    bool shake_table(int duration_ms);
    // place 0..5 of the seat's icon grid; erases the place before drawing. Only a lasting card
    // has an icon (false for any other when shown); it never covers more than its place.
    bool draw_card_icon(int seat, CardId card, int place, bool show);
    bool prompt_target_seat();
    bool prompt_hand_tile();
    bool prompt_river_tile();
    bool prompt_gather_declaration();
    bool prompt_danger();
    bool prompt_action();
    // Drawn dimmed while the button is disabled.
    bool draw_action_button(int button, bool focused);
    bool frame_action_button(int button, bool lit);
    bool action_button_enabled(int button) const;
    bool shake_cutin_area(int duration_ms);
    bool show_card_cutin_of(int owner, int variant);
    // One tile at (x, y) from its TileSlot fields; partial draws only the part a stacked
    // neighbour does not cover.
    bool draw_tile(int x, int y, TileId tile, std::int32_t face, std::uint8_t orient,
                   std::uint8_t cursor, std::uint8_t claimed, bool partial);
    TileBody tile_body(int x, int y, std::int32_t face, std::uint8_t orient, bool empty);

    // present in the shape the delayed-action table calls; the four values go unused.
    bool present_after(int a, int b, int c, int d);

    // The stage the images are chosen for.
    static int stage();
    // How often the table has been drawn afresh (reset_table): what lay on it is gone.
    static int table_resets();
    // The view's delayed-action table (polled at frame end); null when not loaded.
    static BattleActionTable* delayed_actions();

private:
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
    bool clear_reach_chips();
    bool draw_score_frame();
    bool draw_result_line(int y, std::string_view label, int amount, std::uint32_t label_colour,
                          std::uint32_t amount_colour);

    bool prepared_ = false;   // between a successful prepare and release
    std::array<bool, kActionButtonCount> lit_{};   // the buttons' highlights
};

}  // namespace view
