// Drawing the waits hint at the right moments.
#include "flow/waits_hint_presenter.h"

#include "players/waits_hint.h"

namespace flow {
namespace {

bool g_hint_on = true;

bool play_state(int s) {
    return (s >= match::kHumanDraw && s <= match::kReach) || s == match::kWinCheck ||
           (s >= match::kHumanCardTarget && s <= match::kCardEffect);
}

}  // namespace

bool waits_hint_enabled() { return g_hint_on; }
void set_waits_hint_enabled(bool on) { g_hint_on = on; }

bool hint_state(const match::MatchController& match) {
    const int s = match.state();
    if (s == match::kWaitClick || s == match::kWaitTimer) return play_state(match.prev_state());
    return play_state(s);
}

bool WaitsHintPresenter::update(const match::MatchController& match, view::BattleView& screen) {
    // A fresh table took the hint with it.
    if (table_resets_ != view::BattleView::table_resets()) {
        table_resets_ = view::BattleView::table_resets();
        drawn_ = {};
    }
    // Over a cut-in or a panel nothing is drawn; the area under it comes back as it was.
    if (screen.saved_count() != 0) return true;
    view::WaitsHintPicture wanted{};
    if (g_hint_on && hint_state(match)) {
        const players::VisibleTable seen = players::visible_to(match.table(), players::kHumanSeat);
        const players::WaitsHint hint = players::waits_hint(seen, mosaiq::YakuTable{});
        wanted = view::hint_picture(hint, match.state() == match::kHumanTurn);
    } else if (!g_hint_on || match.state() < match::kHumanDraw) {
        wanted = {};
    } else {
        // The hand is over: what shows stays until the table is drawn afresh.
        return true;
    }
    if (wanted == drawn_) return true;
    const bool ok = view::draw_waits_hint(wanted, drawn_);
    drawn_ = wanted;
    return ok && screen.present();
}

}  // namespace flow
