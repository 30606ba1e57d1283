// The table's panels and cut-ins, each saved when opened and put back when closed.
#include "match/table_panels.h"

#include <utility>

namespace match {

bool TablePanels::open_cutin(Cutin area) {
    if (!close_cutin()) return false;
    const bool saved =
        area == Cutin::kStage ? screen_.save_stage_area() : screen_.save_cutin_area();
    // A failed save is recorded as kNone, so a later close does not restore an area that was never
    // saved.
    cutin_open_ = saved ? area : Cutin::kNone;
    return saved;
}

bool TablePanels::close_cutin() {
    // The state is cleared before the restore, so a failed restore is reported once and a second
    // close just returns true.
    switch (std::exchange(cutin_open_, Cutin::kNone)) {
        case Cutin::kAction:
            return screen_.restore_cutin_area();
        case Cutin::kStage:
            return screen_.restore_stage_area();
        default:
            return true;
    }
}

bool TablePanels::open_centre() {
    // When this restore fails the flag stays true, so the next open or close tries it again.
    if (centre_open_ && !screen_.restore_centre()) return false;
    centre_open_ = screen_.save_centre();
    return centre_open_;
}

bool TablePanels::close_centre() {
    if (!centre_open_) return true;
    centre_open_ = false;
    return screen_.restore_centre();
}

bool TablePanels::open_yaku_area() {
    if (yaku_open_ && !screen_.restore_yaku_area()) return false;
    // A failed save leaves the flag false, which makes the next close a successful no-op.
    yaku_open_ = screen_.save_yaku_area();
    return yaku_open_;
}

bool TablePanels::close_yaku_area() {
    if (!yaku_open_) return true;
    yaku_open_ = false;
    return screen_.restore_yaku_area();
}

}  // namespace match
