// The frame-end poll of the screens' delayed-action tables, in their fixed order.
#pragma once

#include <array>

namespace view {

// What the frame-end poll needs of a delayed-action table.
class PolledTable {
public:
    virtual ~PolledTable() = default;
    virtual bool has_key(int key) const = 0;
    virtual bool run_due() = 0;
};

// The tables the frame loop polls, in polling order.
enum class SceneTableSlot : int {
    kCharacterSelectController = 0,   // poll key 1
    kMatchController = 1,             // poll key 1
    kCharacterSelectView = 2,         // poll keys 1 and 2
    kBattleView = 3,                  // poll key 1, twice
};
inline constexpr int kSceneTableSlotCount = 4;

// A table attaches itself while it lives; a later attach to the same slot replaces the
// earlier one, and detaching only empties the slot when it still holds that table.
void attach_scene_table(SceneTableSlot slot, PolledTable* table);
void detach_scene_table(SceneTableSlot slot, const PolledTable* table);
PolledTable* scene_table(SceneTableSlot slot);

// Called by the frame loop after the timer table's poll: for each live table in slot order
// and each of its poll keys, runs the table's due entries when it holds that key.
void poll_scene_tables();

}  // namespace view
