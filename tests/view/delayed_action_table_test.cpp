// Delayed member calls: refusals, ordering, compaction and the frame-end polling order.
#include "view/delayed_action_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "view/scene_tables.h"

namespace {

namespace pt = platform::testing;

// Drives DelayedActionTable with a clock that the tests move by hand. A test adds member calls
// with a delay and a key, advances the clock, and lets run_due or the frame-end poll make the
// calls that have fallen due. The Screen methods write each call into one shared log, which the
// tests compare to see what ran and in which order. Later tests give tables a scene slot, so that
// poll_scene_tables can reach them.
std::vector<std::string>& call_log() {
    static std::vector<std::string> log;
    return log;
}

struct Screen {
    std::string name;
    bool one(int key, int a) {
        call_log().push_back(name + ":" + std::to_string(key) + "/" + std::to_string(a));
        return true;
    }
    bool three(int key, int a, int b, int c) {
        call_log().push_back(name + ":" + std::to_string(key) + "/" + std::to_string(a) + "," +
                             std::to_string(b) + "," + std::to_string(c));
        return true;
    }
    // Logs only the sum of the extras, so a mixed-up order would not show here;
    // FiveExtrasArePassedInOrder uses its own recorder for that.
    bool five(int key, int a, int b, int c, int d, int e) {
        call_log().push_back(name + ":" + std::to_string(key) + "/" + std::to_string(a + b + c + d + e));
        return true;
    }
};

using OneTable = view::DelayedActionTable<Screen, 1>;
using ThreeTable = view::DelayedActionTable<Screen, 3>;
using FiveTable = view::DelayedActionTable<Screen, 5>;

class DelayedActionTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed start makes due times exact: a delay of 100 falls due at 10100.
        pt::set_clock(10000);
        // The log is static and outlives each test, so calls from the test before must be dropped.
        call_log().clear();
    }
    // Reads by position, not by key. Asking for more positions than are filled gives 0 for the
    // empty ones, which lets a test check where the entries end.
    std::vector<int> keys(const OneTable& t, int n) const {
        std::vector<int> k;
        for (int i = 0; i < n; ++i) k.push_back(t.entry(i).key);
        return k;
    }
    Screen screen{"s"};
};

TEST_F(DelayedActionTableTest, AddRefusesBadEntries) {
    OneTable table;
    // One good entry goes in first; the refusals below then spoil one argument at a time: delay 0,
    // key 0, no method, no object, and a key already in use.
    EXPECT_TRUE(table.add(100, 1, &screen, &Screen::one, {0}));
    EXPECT_FALSE(table.add(0, 2, &screen, &Screen::one, {0}));
    EXPECT_FALSE(table.add(100, 0, &screen, &Screen::one, {0}));
    EXPECT_FALSE(table.add(100, 2, &screen, nullptr, {0}));
    EXPECT_FALSE(table.add(100, 2, nullptr, &Screen::one, {0}));
    EXPECT_FALSE(table.add_guarded(100, 2, nullptr, &Screen::one, {0}));
    EXPECT_FALSE(table.add(50, 1, &screen, &Screen::one, {0})) << "key already pending";
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.entry(0).due, 10100);
    // Key 2 was refused several times above and is still free, so a refused add leaves nothing
    // behind.
    EXPECT_TRUE(table.add_guarded(5, 2, &screen, &Screen::one, {0}));
}

TEST_F(DelayedActionTableTest, FullTableRefuses) {
    OneTable table;
    // Keys count from 1 because 0 is refused. The key tried afterwards must be one this loop did
    // not use, or the refusal could be for a duplicate.
    for (int k = 1; k <= OneTable::kCapacity; ++k) ASSERT_TRUE(table.add(10, k, &screen, &Screen::one, {k}));
    EXPECT_FALSE(table.add(10, 99, &screen, &Screen::one, {0}));
    EXPECT_EQ(table.count(), OneTable::kCapacity);
}

TEST_F(DelayedActionTableTest, RunDueCallsWithKeyAndExtrasAndPassesOverTheMovedEntry) {
    ThreeTable table;
    table.add(10, 1, &screen, &Screen::three, {1, 2, 3});
    table.add(10, 2, &screen, &Screen::three, {4, 5, 6});
    table.add(999, 3, &screen, &Screen::three, {7, 8, 9});
    table.add(10, 4, &screen, &Screen::three, {10, 11, 12});
    // At 10010 keys 1, 2 and 4 are due. Key 1 runs and leaves 2, 3, 4; the visit goes on at
    // position 1, where key 3 waits for 10999, and then runs key 4 at position 2.
    pt::advance_clock(10);
    EXPECT_TRUE(table.run_due());
    // Entry 2 moves into the freed position 0 and waits for the next run.
    EXPECT_EQ(call_log(), (std::vector<std::string>{"s:1/1,2,3", "s:4/10,11,12"}));
    EXPECT_EQ(table.count(), 2);
    table.run_due();
    EXPECT_EQ(call_log().back(), "s:2/4,5,6");
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.entry(0).key, 3);
}

TEST_F(DelayedActionTableTest, FiveExtrasArePassedInOrder) {
    struct Recorder {
        std::vector<int> got;
        bool five(int key, int a, int b, int c, int d, int e) {
            // The key comes first and the extras follow in the order they were added; distinct
            // values make a swap visible.
            got = {key, a, b, c, d, e};
            return true;
        }
    } recorder;
    view::DelayedActionTable<Recorder, 5> table;
    table.add(1, 2, &recorder, &Recorder::five, {10, 20, 30, 40, 50});
    pt::advance_clock(1);
    table.run_due();
    EXPECT_EQ(recorder.got, (std::vector<int>{2, 10, 20, 30, 40, 50}));
}

TEST_F(DelayedActionTableTest, KeysAtOrBelowZeroAreNeverFound) {
    OneTable table;
    table.add(100, 1, &screen, &Screen::one, {0});
    // Empty positions read as key 0, so a search for 0 that was not refused could match one of
    // them.
    for (const int key : {0, -1}) {
        EXPECT_FALSE(table.has_key(key));
        EXPECT_FALSE(table.cancel(key));
        EXPECT_FALSE(table.expire_now(key));
    }
    EXPECT_EQ(table.count(), 1);
    // The due time is unchanged, so expire_now with a bad key did not touch the one real entry.
    EXPECT_EQ(table.entry(0).due, 10100);
}

TEST_F(DelayedActionTableTest, CancelCompactsInOrderAndExpireNowRunsNext) {
    OneTable table;
    for (int k = 1; k <= 4; ++k) table.add(5000, k, &screen, &Screen::one, {k});
    EXPECT_TRUE(table.cancel(2));
    EXPECT_FALSE(table.cancel(2));
    // Key 2 leaves from the middle, the later ones move up without changing order, and the freed
    // last position reads as 0.
    EXPECT_EQ(keys(table, 4), (std::vector<int>{1, 3, 4, 0}));
    EXPECT_FALSE(table.has_key(2));
    EXPECT_TRUE(table.has_key(4));
    EXPECT_TRUE(table.expire_now(4));
    EXPECT_FALSE(table.expire_now(2));
    // The clock has not moved since the adds, so only key 4, made due by expire_now, can run; the
    // others wait for 15000.
    table.run_due();
    EXPECT_EQ(call_log(), (std::vector<std::string>{"s:4/4"}));
    EXPECT_EQ(keys(table, 3), (std::vector<int>{1, 3, 0}));
}

TEST_F(DelayedActionTableTest, PositionsOutsideTheTableReadAsEmpty) {
    OneTable table;
    // The table is filled first, so a bad position that was clamped or wrapped round would land on
    // a real entry and show up.
    for (int k = 1; k <= OneTable::kCapacity; ++k) {
        ASSERT_TRUE(table.add(100, k, &screen, &Screen::one, {k}));
    }
    EXPECT_EQ(table.entry(OneTable::kCapacity - 1).key, OneTable::kCapacity);
    for (const int bad : {-1, OneTable::kCapacity, 1 << 30}) {
        const auto& e = table.entry(bad);
        EXPECT_EQ(e.key, 0) << bad;
        EXPECT_EQ(e.due, 0) << bad;
        EXPECT_EQ(e.object, nullptr) << bad;
        EXPECT_EQ(e.method, nullptr) << bad;
    }
    EXPECT_EQ(table.count(), OneTable::kCapacity);
}

TEST_F(DelayedActionTableTest, ClearEntryAndCompactCloseTheGap) {
    OneTable table;
    for (int k = 1; k <= 3; ++k) table.add(5000, k, &screen, &Screen::one, {k});
    // clear_entry only blanks the position and leaves a gap; the entries behind it stay where they
    // are until compact moves them up.
    table.clear_entry(0);
    EXPECT_EQ(table.entry(0).key, 0);
    EXPECT_EQ(table.entry(0).due, 0);
    EXPECT_EQ(table.entry(0).object, nullptr);
    table.compact();
    EXPECT_EQ(keys(table, 3), (std::vector<int>{2, 3, 0}));
    table.clear_entry(-1);   // out of range: nothing happens
    table.clear_entry(OneTable::kCapacity);
    EXPECT_EQ(keys(table, 2), (std::vector<int>{2, 3}));
}

// Removals in the middle, a cleared entry left uncompacted and adds after them: every pending
// key stays findable, and the last entry still runs.
TEST_F(DelayedActionTableTest, PendingKeysStayFoundAfterGapsAndRemovals) {
    OneTable table;
    for (int k = 1; k <= 6; ++k) {
        // Key 3 falls due at 10010, the others at 15000, so the first run below has exactly one
        // entry to call.
        ASSERT_TRUE(table.add(k == 3 ? 10 : 5000, k, &screen, &Screen::one, {k}));
    }
    table.clear_entry(0);   // key 1 gone, the count kept
    ASSERT_TRUE(table.cancel(2));
    pt::advance_clock(10);
    ASSERT_TRUE(table.run_due());   // key 3
    ASSERT_TRUE(table.add(20, 7, &screen, &Screen::one, {7}));
    for (int k : {4, 5, 6, 7}) EXPECT_TRUE(table.has_key(k)) << k;
    for (int k : {1, 2, 3}) EXPECT_FALSE(table.has_key(k)) << k;
    EXPECT_FALSE(table.add(30, 7, &screen, &Screen::one, {0})) << "key 7 is still pending";
    // Key 6 becomes due at once and key 7 at 10030, the time the clock reaches next. Keys 4 and 5
    // still wait for 15000, so the run takes 6 and 7 only.
    ASSERT_TRUE(table.expire_now(6));
    pt::advance_clock(20);
    ASSERT_TRUE(table.run_due());
    EXPECT_EQ(call_log(), (std::vector<std::string>{"s:3/3", "s:6/6", "s:7/7"}));
    EXPECT_FALSE(table.has_key(7));
    EXPECT_TRUE(table.has_key(5));
}

// A screen whose delayed action schedules the next one, like a cursor animation.
struct Animator {
    view::DelayedActionTable<Animator, 1>* table = nullptr;
    std::vector<int> frames;
    bool step(int key, int frame) {
        frames.push_back(frame);
        // Adds under the key whose call is still running. That works only if the table frees the
        // entry before it makes the call; otherwise the add would be refused as a duplicate. Frame
        // 3 adds nothing and ends the chain.
        if (frame < 3) table->add(100, key, this, &Animator::step, {frame + 1});
        return true;
    }
};

TEST_F(DelayedActionTableTest, ActionMayScheduleTheNextOne) {
    view::DelayedActionTable<Animator, 1> table;
    Animator animator;
    animator.table = &table;
    table.add(100, 1, &animator, &Animator::step, {0});
    // Sixty steps of 16 ms make 960 ms. The first call, due after 100, runs at 112; each new delay
    // counts from the run, so the others follow at 224, 336 and 448.
    for (int frame = 0; frame < 60; ++frame) {
        pt::advance_clock(16);
        table.run_due();
    }
    EXPECT_EQ(animator.frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(table.count(), 0);
}

// An action that destroys the table running it, as a screen ending itself would.
struct SelfDestroyer {
    std::unique_ptr<view::DelayedActionTable<SelfDestroyer, 1>> table;
    int calls = 0;
    bool finish(int, int) {
        ++calls;
        // Frees the table while its own run is still on the call stack, so the run must not touch
        // the table once this call returns.
        table.reset();
        return true;
    }
};

TEST_F(DelayedActionTableTest, ActionMayDestroyItsOwnTable) {
    SelfDestroyer owner;
    // With a slot given, the table registers itself and poll_scene_tables can find it.
    owner.table = std::make_unique<view::DelayedActionTable<SelfDestroyer, 1>>(
        view::SceneTableSlot::kMatchController);
    owner.table->add(10, 1, &owner, &SelfDestroyer::finish, {0});
    owner.table->add(10, 2, &owner, &SelfDestroyer::finish, {0});
    owner.table->add(10, 3, &owner, &SelfDestroyer::finish, {0});
    pt::advance_clock(10);
    view::poll_scene_tables();
    // All three entries were due, but the first call took the table away, so the other two are
    // dropped with it and the second poll finds an empty slot.
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(view::scene_table(view::SceneTableSlot::kMatchController), nullptr);
    view::poll_scene_tables();
    EXPECT_EQ(owner.calls, 1);
}

TEST_F(DelayedActionTableTest, DestroyedTableDropsPendingEntriesAndLeavesItsSlot) {
    {
        // The inner block ends the table's life before the poll. The destructor must clear the
        // slot, or the poll would follow a pointer to a dead object.
        OneTable table(view::SceneTableSlot::kCharacterSelectController);
        EXPECT_EQ(view::scene_table(view::SceneTableSlot::kCharacterSelectController), &table);
        table.add(10, 1, &screen, &Screen::one, {0});
    }
    EXPECT_EQ(view::scene_table(view::SceneTableSlot::kCharacterSelectController), nullptr);
    pt::advance_clock(10);
    view::poll_scene_tables();
    EXPECT_TRUE(call_log().empty());
}

TEST_F(DelayedActionTableTest, FrameEndPollFollowsTheFixedOrderAndPollKeys) {
    Screen battle{"battle"};
    Screen match{"match"};
    Screen chara_view{"charaview"};
    Screen chara{"chara"};
    // Created in another order than they are polled.
    ThreeTable battle_table(view::SceneTableSlot::kBattleView);
    OneTable match_table(view::SceneTableSlot::kMatchController);
    FiveTable chara_view_table(view::SceneTableSlot::kCharacterSelectView);
    OneTable chara_table(view::SceneTableSlot::kCharacterSelectController);

    // Key 2 first, key 1 second: the first visit runs key 2 and passes over the moved key 1.
    battle_table.add(10, 2, &battle, &Screen::three, {0, 0, 0});
    battle_table.add(10, 1, &battle, &Screen::three, {0, 0, 0});
    match_table.add(10, 2, &match, &Screen::one, {0});
    match_table.add(10, 1, &match, &Screen::one, {0});
    chara_view_table.add(10, 2, &chara_view, &Screen::five, {1, 1, 1, 1, 1});
    // Key 3 is due as well, but a table holding no poll key is not run at all, so this call is
    // missing from the first two polls.
    chara_table.add(10, 3, &chara, &Screen::one, {0});   // not a poll key

    pt::advance_clock(10);
    view::poll_scene_tables();
    EXPECT_EQ(call_log(), (std::vector<std::string>{"match:2/0", "charaview:2/5", "battle:2/0,0,0",
                                                    "battle:1/0,0,0"}));
    // The match table is visited once: its key 1 waits for the next frame.
    EXPECT_TRUE(match_table.has_key(1));
    EXPECT_TRUE(chara_table.has_key(3));

    call_log().clear();
    view::poll_scene_tables();
    EXPECT_EQ(call_log(), (std::vector<std::string>{"match:1/0"}));

    // An entry without a poll key runs once an entry with one is pending.
    chara_table.add(5000, 1, &chara, &Screen::one, {7});
    call_log().clear();
    view::poll_scene_tables();
    EXPECT_EQ(call_log(), (std::vector<std::string>{"chara:3/0"}));
}

}  // namespace
