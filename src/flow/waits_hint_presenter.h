// Keeps the waits hint on the battle screen up to date with seat 0's hand while a match is
// played in a window: after each update of the match it judges what seat 0 can see and draws
// the difference, at moments when no cut-in or panel lies over the table.
#pragma once

#include "match/match_controller.h"
#include "view/battle/battle_view.h"
#include "view/battle/waits_hint_view.h"

namespace flow {

// On unless the player switched it off (H); kept for the whole run.
bool waits_hint_enabled();
void set_waits_hint_enabled(bool on);

// Whether the hint belongs on the table in this state of the match: from the first draw of a
// hand until a win or a drawn hand ends it.
bool hint_state(const match::MatchController& match);

class WaitsHintPresenter {
public:
    // After the match's update; draws and presents only when what it shows changes.
    bool update(const match::MatchController& match, view::BattleView& screen);
    // The match is gone: nothing is drawn any more.
    void forget() { drawn_ = {}; }
    const view::WaitsHintPicture& drawn() const { return drawn_; }

private:
    view::WaitsHintPicture drawn_{};
    int table_resets_ = -1;
};

}  // namespace flow
