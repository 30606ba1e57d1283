// What covers the table for a while: an action or card cut-in, the centre panel, the yaku
// panel. Each is saved once when opened and put back once when closed; opening one that is
// open first puts back what lay under it.
#pragma once

#include "view/battle/match_screen.h"

namespace match {

class TablePanels {
public:
    // The cut-in's area: the table's middle, or the whole table for a card's picture.
    enum class Cutin { kNone, kAction, kStage };

    explicit TablePanels(view::MatchScreen& screen) : screen_(screen) {}

    bool open_cutin(Cutin area = Cutin::kAction);
    bool close_cutin();
    bool open_centre();
    bool close_centre();
    bool centre_open() const { return centre_open_; }
    bool open_yaku_area();
    bool close_yaku_area();

private:
    view::MatchScreen& screen_;
    Cutin cutin_open_ = Cutin::kNone;
    bool centre_open_ = false;
    bool yaku_open_ = false;
};

}  // namespace match
