// The frame-end poll of the screens' delayed-action tables.
#include "view/scene_tables.h"

#include <initializer_list>

namespace view {

namespace {

// Constant-initialised: polled every frame, so no first-use check.
constinit std::array<PolledTable*, kSceneTableSlotCount> the_slots{};

std::array<PolledTable*, kSceneTableSlotCount>& slots() { return the_slots; }

std::size_t index(SceneTableSlot slot) { return static_cast<std::size_t>(slot); }

struct PollStep {
    SceneTableSlot slot;
    int key;
};

// The battle view's table is visited twice.
constexpr std::array<PollStep, 6> kPollOrder{{
    {SceneTableSlot::kCharacterSelectController, 1},
    {SceneTableSlot::kMatchController, 1},
    {SceneTableSlot::kCharacterSelectView, 1},
    {SceneTableSlot::kCharacterSelectView, 2},
    {SceneTableSlot::kBattleView, 1},
    {SceneTableSlot::kBattleView, 1},
}};

}  // namespace

void attach_scene_table(SceneTableSlot slot, PolledTable* table) { slots()[index(slot)] = table; }

void detach_scene_table(SceneTableSlot slot, const PolledTable* table) {
    auto& s = slots()[index(slot)];
    if (s == table) s = nullptr;
}

PolledTable* scene_table(SceneTableSlot slot) { return slots()[index(slot)]; }

void poll_scene_tables() {
    for (const auto& step : kPollOrder) {
        // Looked up afresh each step: a delayed action may have destroyed a table.
        PolledTable* table = scene_table(step.slot);
        if (table != nullptr && table->has_key(step.key)) table->run_due();
    }
}

}  // namespace view
