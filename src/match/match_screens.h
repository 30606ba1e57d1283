// The match's screens without a window: a recording one (tests) and a null one (self-play).
#pragma once

#include <string>
#include <vector>

#include "view/battle/match_screen.h"

namespace match {

// A screen that answers success to each operation and keeps no state, so a match can run through
// its steps without output. Callers such as the match's waits treat false from a drawing call as a
// failure, which is why the overrides return true rather than doing nothing silently. Rehearsal
// does not run the function it is given, so that function's side effects do not happen here,
// unlike in the recording screen.
class NullMatchScreen final : public view::MatchScreen {
public:
    bool prepare(int) override { return true; }
    bool release() override { return true; }
    bool present() override { return true; }
    // Returns at once, so a match on this screen spends no time in pauses.
    void pause(int) override {}
    // Nothing is drawn, so nothing is made ready.
    bool rehearse(const std::function<bool()>&) override { return true; }
    bool reset_table() override { return true; }
    bool draw_seat_row(int, int, std::span<const players::TileSlot>, int) override { return true; }
    bool draw_points(int, int) override { return true; }
    bool draw_card_count(int, int) override { return true; }
    bool draw_face_icon(int, mosaiq::CharacterId, bool) override { return true; }
    bool frame_face_icon(int, bool) override { return true; }
    bool draw_dealer_mark(int, bool) override { return true; }
    // The array is left unread, as are the arguments of the other overrides: invalid ids or seats
    // are not noticed here.
    bool show_card_icons(int, const std::array<std::uint8_t, view::kCardListSize>&) override {
        return true;
    }
    bool draw_reach_chips(int) override { return true; }
    bool draw_cards_in_play(const std::array<mosaiq::CardId, view::kCardListSize>&) override {
        return true;
    }
    bool draw_card_row(const std::array<int, view::kCardListSize>&, int) override {
        return true;
    }
    bool show_card_info(mosaiq::CardId) override { return true; }
    bool show_instruction(std::string_view) override { return true; }
    bool clear_instruction() override { return true; }
    bool set_button_enabled(int, bool) override { return true; }
    bool highlight_button(int, bool) override { return true; }
    bool draw_poppet(int, int) override { return true; }
    // The save and restore pairs hold no picture, so neither their order nor their pairing matters
    // on this screen.
    bool save_cutin_area() override { return true; }
    bool restore_cutin_area() override { return true; }
    bool save_stage_area() override { return true; }
    bool restore_stage_area() override { return true; }
    bool show_action_cutin(mosaiq::CharacterId, int) override { return true; }
    bool show_card_cutin(int, mosaiq::CardId) override { return true; }
    bool save_centre() override { return true; }
    bool restore_centre() override { return true; }
    bool show_quota(std::string_view, std::string_view) override { return true; }
    bool draw_quota_marks(bool, bool) override { return true; }
    bool draw_quota_mark(bool) override { return true; }
    bool show_quota_cleared() override { return true; }
    bool show_quota_missed() override { return true; }
    bool show_cycle_banner(int) override { return true; }
    bool show_exhaustive_draw() override { return true; }
    bool save_yaku_area() override { return true; }
    bool restore_yaku_area() override { return true; }
    bool show_yaku_panel(std::string_view) override { return true; }
    // The result view is not read or stored, so nothing here depends on how long it lives.
    bool show_hand_result(const view::HandResultView&) override { return true; }
    bool show_final_standings(const std::array<mosaiq::CharacterId, view::kBattleSeatCount>&,
                              const std::array<int, view::kBattleSeatCount>&) override {
        return true;
    }
    bool show_card_acquisition(
        mosaiq::CharacterId, const std::array<mosaiq::CardId, view::kCardListSize>&) override {
        return true;
    }
    bool show_retry(bool) override { return true; }
    bool flash_table(int) override { return true; }
    bool flash_table_white() override { return true; }
    bool effect_absorb(int) override { return true; }
    bool effect_swap(int) override { return true; }
    bool effect_rainbow(int) override { return true; }
    bool effect_destruction(int) override { return true; }
};

// A screen that draws nothing but turns calls into plain data for later inspection, and can be
// told to let one operation fail. Set `record` and `fail_op` from outside, run the match, then
// read `calls`, calls_of() or paused_ms. The public fields can be changed between calls and take
// effect from the next one.
class RecordingMatchScreen final : public view::MatchScreen {
public:
    // One recorded call. What the two numbers and the text mean depends on the operation, so read
    // them together with `op`.
    struct Call {
        // The method's name, with the rehearsal prefix where it applies; calls_of compares against
        // this whole string.
        std::string op;
        int seat = -1;  // the seat the call is about; -1 none
        int a = 0;      // the first and second plain value of the call
        int b = 0;
        // Holds strings the call was given, or a summary built from its arguments, such as the
        // standings; empty for operations that have neither.
        std::string text;
    };

    bool prepare(int stage) override;
    bool release() override;
    bool present() override;
    // Adds to paused_ms in place of waiting.
    void pause(int ms) override;
    // The calls `draws` makes are kept with "rehearsed " before their names.
    bool rehearse(const std::function<bool()>& draws) override;
    bool reset_table() override;
    // Of the slots only the number of filled ones is kept, not which tiles they hold.
    bool draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots,
                       int count) override;
    bool draw_points(int seat, int points) override;
    bool draw_card_count(int seat, int count) override;
    bool draw_face_icon(int seat, mosaiq::CharacterId character, bool show) override;
    bool frame_face_icon(int seat, bool lit) override;
    bool draw_dealer_mark(int seat, bool show) override;
    // Keeps the number of flags set to 1, not the flags.
    bool show_card_icons(
        int seat, const std::array<std::uint8_t, view::kCardListSize>& in_force) override;
    bool draw_reach_chips(int count) override;
    bool draw_cards_in_play(
        const std::array<mosaiq::CardId, view::kCardListSize>& cards) override;
    // Keeps the sum of the positive counts and the selected position.
    bool draw_card_row(const std::array<int, view::kCardListSize>& counts,
                       int selected) override;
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
    // The owner is recorded as the first value, not as the seat.
    bool show_card_cutin(int owner, mosaiq::CardId card) override;
    bool save_centre() override;
    bool restore_centre() override;
    // Pass a default-made view as `second` when there is no second line; an empty string still
    // leaves the separating bar in the text.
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
    bool show_hand_result(const view::HandResultView& v) override;
    // Both arrays are read by the same index, so entry i of each must describe the same seat.
    bool show_final_standings(
        const std::array<mosaiq::CharacterId, view::kBattleSeatCount>& characters,
        const std::array<int, view::kBattleSeatCount>& points) override;
    // Records the character and how many of the entries are valid card ids.
    bool show_card_acquisition(
        mosaiq::CharacterId character,
        const std::array<mosaiq::CardId, view::kCardListSize>& cards) override;
    bool show_retry(bool yes_focused) override;
    bool flash_table(int colour) override;
    bool flash_table_white() override;
    bool effect_absorb(int seat) override;
    bool effect_swap(int seat) override;
    bool effect_rainbow(int seat) override;
    bool effect_destruction(int duration_ms) override;

    // Calls of one operation, in order.
    std::vector<Call> calls_of(const std::string& op) const;
    // Builds the full list of copies just to see whether it is empty, so for long records a single
    // calls_of is cheaper than repeated questions.
    bool called(const std::string& op) const { return !calls_of(op).empty(); }
    // Forgets what was recorded but leaves `record` and `fail_op` as they are, so a failure that
    // was set up stays in force for the next run.
    void clear() {
        calls.clear();
        paused_ms = 0;
    }

    // In the order the calls were made, rehearsed and plain ones mixed. It grows until clear() is
    // called.
    std::vector<Call> calls;
    // Total ms asked for through pause(), counted whether or not `record` is on.
    long paused_ms = 0;
    // Turning it off does not disable `fail_op` or the summing of pauses.
    bool record = true;   // off: answer without keeping the calls (long runs)
    // Give the bare operation name, without the rehearsal prefix. The operation fails each time it
    // is called, not just once, and the failing call is still recorded.
    std::string fail_op;  // this operation answers false

private:
    // Returns the answer the calling operation should give, so an override can end with it
    // directly.
    bool note(const char* op, int seat, int a, int b, std::string text);
    // True just while rehearse() is running its function; note() reads it to choose the prefix.
    bool rehearsing_ = false;
};

}  // namespace match
