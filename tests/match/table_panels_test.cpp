// The table's panels: each is saved once when opened and put back once when closed, and a
// panel opened over itself first puts back what lay under it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match/match_screens.h"
#include "match/table_panels.h"

namespace {

using match::TablePanels;

// Reduces the recorded calls to their op names in call order, so one comparison checks the
// sequence, missing calls and extra calls together. Arguments are not compared.
std::vector<std::string> ops(const match::RecordingMatchScreen& screen) {
    std::vector<std::string> out;
    for (const auto& c : screen.calls) out.push_back(c.op);
    return out;
}

TEST(TablePanels, EachPanelIsSavedOnceAndPutBackOnce) {
    struct Case {
        const char* name;
        // The steps are chained with &&, so the first one to return false skips the rest and the
        // ASSERT_TRUE below reports it.
        std::function<bool(TablePanels&)> steps;
        std::vector<std::string> calls;
    };
    using S = std::vector<std::string>;
    const Case cases[] = {
        {"a cut-in over a cut-in",
         [](TablePanels& p) { return p.open_cutin() && p.open_cutin() && p.close_cutin(); },
         S{"save_cutin_area", "restore_cutin_area", "save_cutin_area", "restore_cutin_area"}},
        {"a card's picture, closed twice",
         [](TablePanels& p) {
             // The second close finds nothing open: it must still return true, yet record no
             // second restore.
             return p.open_cutin(TablePanels::Cutin::kStage) && p.close_cutin() && p.close_cutin();
         },
         S{"save_stage_area", "restore_stage_area"}},
        {"a card's picture put back before an action cut-in",
         [](TablePanels& p) {
             // Both kinds share one cut-in slot, so opening the second kind restores the stage
             // area before saving its own, and one close_cutin is enough at the end.
             return p.open_cutin(TablePanels::Cutin::kStage) && p.open_cutin() && p.close_cutin();
         },
         S{"save_stage_area", "restore_stage_area", "save_cutin_area", "restore_cutin_area"}},
        {"the centre over itself, closed twice",
         [](TablePanels& p) {
             return p.open_centre() && p.open_centre() && p.close_centre() && p.close_centre();
         },
         S{"save_centre", "restore_centre", "save_centre", "restore_centre"}},
        {"the yaku panel, closed without opening",
         [](TablePanels& p) {
             return p.close_yaku_area() && p.open_yaku_area() && p.close_yaku_area();
         },
         S{"save_yaku_area", "restore_yaku_area"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen and fresh panels for each case keep one case's calls out of the next
        // one's list.
        match::RecordingMatchScreen screen;
        TablePanels panels(screen);
        ASSERT_TRUE(c.steps(panels));
        EXPECT_EQ(ops(screen), c.calls);
        // Holds for the cases that never open the centre as well as for the one that closes it
        // twice.
        EXPECT_FALSE(panels.centre_open());
    }
}

// A save that fails leaves nothing to put back.
TEST(TablePanels, AFailedSaveIsNotRestored) {
    match::RecordingMatchScreen screen;
    TablePanels panels(screen);
    // Makes the save fail, so open_centre must return false and leave the centre counted as
    // closed.
    screen.fail_op = "save_centre";
    EXPECT_FALSE(panels.open_centre());
    EXPECT_FALSE(panels.centre_open());
    screen.fail_op.clear();
    // Closing a panel that never opened counts as success; the zero restores below show that
    // nothing unsaved was painted back.
    EXPECT_TRUE(panels.close_centre());
    EXPECT_EQ(screen.calls_of("restore_centre").size(), 0u);
}

}  // namespace
