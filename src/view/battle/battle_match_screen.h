// The battle view behind the match's screen port: each operation the match asks for, drawn
// with the view's own operations.
#pragma once

#include <array>
#include <memory>

#include "view/battle/battle_view.h"
#include "view/battle/match_screen.h"

namespace view {

// Implements the match's screen port by owning one BattleView and handing it the requests, so
// match code can draw without knowing the view. prepare() has to succeed before drawing; until
// then, and again after release(), drawing calls return false. Besides the view, the only state
// kept here is each button's highlight, which enabling or disabling a button needs in order to
// redraw it.
class BattleMatchScreen final : public MatchScreen {
public:
    BattleMatchScreen() = default;
    ~BattleMatchScreen() override;

    bool prepare(int stage) override;
    bool release() override;
    bool present() override;
    void pause(int ms) override;

    bool reset_table() override;
    bool draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots,
                       int count) override;
    bool draw_points(int seat, int points) override;
    bool draw_card_count(int seat, int count) override;
    bool draw_face_icon(int seat, mosaiq::CharacterId character, bool show) override;
    bool frame_face_icon(int seat, bool lit) override;
    bool draw_dealer_mark(int seat, bool show) override;
    // `in_force` is indexed by card id, and an entry counts only when it is exactly 1.
    bool show_card_icons(int seat,
                         const std::array<std::uint8_t, kMatchCardListSize>& in_force) override;
    bool draw_reach_chips(int count) override;
    // Here the array is a list of card ids, not a table indexed by them; an invalid id in entry 0
    // means no cards.
    bool draw_cards_in_play(const std::array<mosaiq::CardId, kMatchCardListSize>& cards) override;
    // `counts` holds copies by card id, but `selected` is a place in the row those copies make:
    // with two of card 3 and nothing else, 1 is the second copy.
    bool draw_card_row(const std::array<int, kMatchCardListSize>& counts, int selected) override;
    bool show_card_info(mosaiq::CardId card) override;
    bool show_instruction(std::string_view text) override;
    bool clear_instruction() override;
    bool set_button_enabled(int button, bool enabled) override;
    bool highlight_button(int button, bool lit) override;
    bool draw_poppet(int seat, int position) override;

    bool save_cutin_area() override;
    bool restore_cutin_area() override;
    bool save_stage_area() override;
    bool restore_stage_area() override;
    bool show_action_cutin(mosaiq::CharacterId character, int action) override;
    bool show_card_cutin(int owner, mosaiq::CardId card) override;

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
    bool show_final_standings(const std::array<mosaiq::CharacterId, kMatchSeatCount>& characters,
                              const std::array<int, kMatchSeatCount>& points) override;
    bool show_card_acquisition(mosaiq::CharacterId character,
                               const std::array<mosaiq::CardId, kMatchCardListSize>& cards) override;
    bool show_retry(bool yes_focused) override;

    bool flash_table(int colour) override;
    bool flash_table_white() override;
    bool effect_absorb(int seat) override;
    bool effect_swap(int seat) override;
    bool effect_rainbow(int seat) override;
    bool effect_destruction(int duration_ms) override;

    // The view, once prepared; null before.
    BattleView* view() { return view_.get(); }

private:
    // The sole owner. A pointer obtained from view() dangles once release() has run.
    std::unique_ptr<BattleView> view_;
    // Highlight by button number, all off at first. release() does not reset it, so the values
    // carry over to the next view.
    std::array<bool, kActionButtonCount> lit_{};
};

}  // namespace view
