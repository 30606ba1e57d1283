// The battle view behind the match's screen port.
#include "view/battle/battle_match_screen.h"

#include "platform/platform.h"

namespace view {
// Passes what the match asks for on to a BattleView that prepare() creates and release() destroys.
// Drawing calls test that pointer first, so without a view they draw nothing and return false;
// with one, they return what the view reports. A few do more than forward: reset_table() runs a
// fixed series of draws, the reach chips and the cards in play turn an empty list into a clear, an
// instruction repaints its backdrop first, and the buttons keep their highlight in lit_ between
// calls. The destructor goes through release(), so a view still held at the end has its assets
// released before it is destroyed.
BattleMatchScreen::~BattleMatchScreen() { release(); }

bool BattleMatchScreen::prepare(int stage) {
    // With a view already there, the call changes nothing and returns true: `stage` counts only
    // when a new view is made. Moving to another stage therefore takes a release() first.
    if (!view_) {
        view_ = std::make_unique<BattleView>(stage);
        // A view that fails to load is dropped at once, so a non-null view_ means a loaded one,
        // and the next prepare() starts afresh.
        if (!view_->load()) {
            view_.reset();
            return false;
        }
    }
    return true;
}

bool BattleMatchScreen::release() {
    // Nothing held counts as success, so a second release() returns true.
    if (!view_) return true;
    // The assets go first, while the view still exists to release them. The view is then destroyed
    // even when this fails, so a failure is reported once and cannot be retried.
    const bool ok = view_->release_assets();
    view_.reset();
    return ok;
}

bool BattleMatchScreen::present() { return view_ && view_->present(); }

// Needs no view: the wait runs before prepare() and after release() too.
void BattleMatchScreen::pause(int ms) { platform::wait_ms(ms); }

bool BattleMatchScreen::reset_table() {
    if (!view_) return false;
    // The chain stops at the first failure and leaves the later parts undrawn.
    bool ok = view_->draw_stage_frame() && view_->draw_table_background() &&
              view_->draw_human_backdrop() && view_->draw_message_backdrop();
    // Each status panel is drawn as a whole picture, which covers the points, card count, face
    // icon, dealer mark and card icons on it. Those have to be drawn again after a reset.
    for (int s = 0; s < kBattleSeatCount && ok; ++s) ok = view_->draw_status_panel(s);
    return ok;
}

bool BattleMatchScreen::draw_seat_row(int seat, int row, std::span<const players::TileSlot> slots,
                                      int count) {
    return view_ && view_->draw_seat_row(seat, row, slots, count, false);
}

bool BattleMatchScreen::draw_points(int seat, int points) {
    return view_ && view_->draw_points(seat, points);
}

bool BattleMatchScreen::draw_card_count(int seat, int count) {
    return view_ && view_->draw_card_count(seat, count);
}

bool BattleMatchScreen::draw_face_icon(int seat, mosaiq::CharacterId character, bool show) {
    return view_ && view_->draw_face_icon(seat, character, show);
}

bool BattleMatchScreen::frame_face_icon(int seat, bool lit) {
    return view_ && view_->frame_face_icon(seat, lit);
}

bool BattleMatchScreen::draw_dealer_mark(int seat, bool show) {
    return view_ && view_->draw_dealer_mark(seat, show);
}

bool BattleMatchScreen::show_card_icons(
    int seat, const std::array<std::uint8_t, kMatchCardListSize>& in_force) {
    return view_ && view_->show_card_icons(seat, in_force);
}

bool BattleMatchScreen::draw_reach_chips(int count) {
    // The view is tested on its own line because either branch below needs it: even clearing the
    // chips returns false without one.
    if (!view_) return false;
    // No chips left: the felt goes back over the row.
    return count <= 0 ? view_->clear_reach_chips() : view_->draw_reach_chips(count);
}

bool BattleMatchScreen::draw_cards_in_play(
    const std::array<mosaiq::CardId, kMatchCardListSize>& cards) {
    if (!view_) return false;
    // The first entry alone decides. A list such as {-1, 5} clears the row although a card
    // follows, so cards have to be filled in from index 0.
    const bool none = cards[0] < 0 || cards[0] >= mosaiq::kCardCount;
    return none ? view_->clear_cards_in_play() : view_->draw_cards_in_play(cards);
}

bool BattleMatchScreen::draw_card_row(const std::array<int, kMatchCardListSize>& counts,
                                      int selected) {
    return view_ && view_->draw_card_row(counts, selected);
}

bool BattleMatchScreen::show_card_info(mosaiq::CardId card) {
    return view_ && view_->show_card_info(card);
}

bool BattleMatchScreen::show_instruction(std::string_view text) {
    // The backdrop wipes the previous text, which would otherwise show through the new one. A text
    // whose data pointer is null is refused only after that, so the area ends up blank and the
    // result is false.
    return view_ && view_->draw_message_backdrop() && view_->show_message(text);
}

bool BattleMatchScreen::clear_instruction() { return view_ && view_->draw_message_backdrop(); }

bool BattleMatchScreen::set_button_enabled(int button, bool enabled) {
    // The range test comes before lit_ is indexed below. Changing the state precedes drawing
    // because the draw chooses its brightness from it.
    if (!view_ || button < 0 || button >= kActionButtonCount) return false;
    // The view draws a disabled button dimmed; its highlight stays as it was.
    return view_->set_action_button_enabled(button, enabled) &&
           view_->draw_action_button(button, lit_[static_cast<std::size_t>(button)]);
}

bool BattleMatchScreen::highlight_button(int button, bool lit) {
    if (!view_ || button < 0 || button >= kActionButtonCount) return false;
    // Stored before drawing, so a later set_button_enabled() repeats the highlight last asked for
    // even if this draw fails. The view's own highlight_button() keeps a separate lit_, which
    // calls made here do not update.
    lit_[static_cast<std::size_t>(button)] = lit;
    return view_->draw_action_button(button, lit) && view_->frame_action_button(button, lit);
}

bool BattleMatchScreen::draw_poppet(int seat, int position) {
    return view_ && view_->draw_poppet(seat, position);
}

// Each save has to come before the drawing it protects against. An action cut-in is drawn within
// the cut-in area, while a card cut-in starts at the corner of the larger stage area, so each
// needs its own pair.
bool BattleMatchScreen::save_cutin_area() { return view_ && view_->save_cutin_area(); }
bool BattleMatchScreen::restore_cutin_area() { return view_ && view_->restore_cutin_area(); }
bool BattleMatchScreen::save_stage_area() { return view_ && view_->save_stage_area(); }
bool BattleMatchScreen::restore_stage_area() { return view_ && view_->restore_stage_area(); }

bool BattleMatchScreen::show_action_cutin(mosaiq::CharacterId character, int action) {
    return view_ && view_->show_action_cutin(character, action);
}

bool BattleMatchScreen::show_card_cutin(int owner, mosaiq::CardId card) {
    return view_ && view_->show_card_cutin(owner, card);
}

bool BattleMatchScreen::save_centre() { return view_ && view_->save_centre(); }
bool BattleMatchScreen::restore_centre() { return view_ && view_->restore_centre(); }

bool BattleMatchScreen::show_quota(std::string_view first, std::string_view second) {
    return view_ && view_->show_quota(first, second);
}

bool BattleMatchScreen::draw_quota_marks(bool first_met, bool second_met) {
    return view_ && view_->draw_quota_marks(first_met, second_met);
}

bool BattleMatchScreen::draw_quota_mark(bool met) { return view_ && view_->draw_quota_mark(met); }
bool BattleMatchScreen::show_quota_cleared() { return view_ && view_->show_quota_cleared(); }
bool BattleMatchScreen::show_quota_missed() { return view_ && view_->show_quota_missed(); }

bool BattleMatchScreen::show_cycle_banner(int cycle) {
    return view_ && view_->show_cycle_banner(cycle);
}

bool BattleMatchScreen::show_exhaustive_draw() { return view_ && view_->show_exhaustive_draw(); }
bool BattleMatchScreen::save_yaku_area() { return view_ && view_->save_yaku_area(); }
bool BattleMatchScreen::restore_yaku_area() { return view_ && view_->restore_yaku_area(); }

bool BattleMatchScreen::show_yaku_panel(std::string_view text) {
    return view_ && view_->show_yaku_panel(text);
}

bool BattleMatchScreen::show_hand_result(const HandResultView& v) {
    return view_ && view_->show_hand_result(v);
}

bool BattleMatchScreen::show_final_standings(
    const std::array<mosaiq::CharacterId, kMatchSeatCount>& characters,
    const std::array<int, kMatchSeatCount>& points) {
    return view_ && view_->show_final_standings(characters, points);
}

bool BattleMatchScreen::show_card_acquisition(
    mosaiq::CharacterId character, const std::array<mosaiq::CardId, kMatchCardListSize>& cards) {
    return view_ && view_->show_card_acquisition(character, cards);
}

bool BattleMatchScreen::show_retry(bool yes_focused) {
    return view_ && view_->show_retry(yes_focused);
}

// Blocks for the length of the flash: the view presents the coloured table and waits 100 ms before
// it returns.
bool BattleMatchScreen::flash_table(int colour) { return view_ && view_->flash_table(colour); }
bool BattleMatchScreen::flash_table_white() { return view_ && view_->flash_table_white(); }

bool BattleMatchScreen::effect_absorb(int seat) { return view_ && view_->effect_absorb(seat); }
bool BattleMatchScreen::effect_swap(int seat) { return view_ && view_->effect_swap(seat); }
// The view's effect takes no seat, so the argument is left unnamed and each seat gets the same
// effect.
bool BattleMatchScreen::effect_rainbow(int) { return view_ && view_->effect_rainbow(); }

bool BattleMatchScreen::effect_destruction(int duration_ms) {
    return view_ && view_->effect_destruction(duration_ms);
}

}  // namespace view
