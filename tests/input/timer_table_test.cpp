// Ordering, refusals and compaction of the process-wide timer table.
#include "input/timer_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

namespace pt = platform::testing;

// Checks a table of delayed callbacks in isolation: each test has its own TimerTable and a clock
// that starts at 5000. Entries are added with a delay, a key, a callback and an argument, the
// clock is moved by hand, and poll() runs what has come due. The logging callbacks write to log,
// so its contents show what ran and in which order. Removing an entry closes the gap it leaves,
// and several tests depend on the positions that result.
class TimerTableTest : public ::testing::Test {
protected:
    void SetUp() override { pt::set_clock(5000); }

    // A callback that logs its key and argument.
    input::TimerCallback logger() {
        return [this](int key, std::intptr_t argument) { log.push_back({key, argument}); };
    }
    // Reads all positions, including the free ones, which show up as key 0.
    std::vector<int> keys_in_table() const {
        std::vector<int> keys;
        for (int i = 0; i < input::TimerTable::kCapacity; ++i) keys.push_back(table.entry(i).key);
        return keys;
    }

    struct Call {
        int key;
        std::intptr_t argument;
        bool operator==(const Call&) const = default;
    };
    input::TimerTable table;
    std::vector<Call> log;
};

TEST_F(TimerTableTest, AddRefusesBadEntriesAndLeavesTheTableAlone) {
    ASSERT_TRUE(table.add(100, 7, logger(), 0));
    EXPECT_FALSE(table.add(0, 1, logger(), 0));
    EXPECT_FALSE(table.add(-5, 1, logger(), 0));
    EXPECT_FALSE(table.add(100, 0, logger(), 0));
    EXPECT_FALSE(table.add(100, 1, input::TimerCallback{}, 0));
    EXPECT_FALSE(table.add(50, 7, logger(), 0)) << "the key is already pending";
    // The first entry keeps its due time of 5000 + 100; the refused add with the same key and a
    // delay of 50 has not moved it to 5050.
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.entry(0).due, 5100);
    EXPECT_EQ(table.entry(0).delay, 100);
}

TEST_F(TimerTableTest, FullTableRefusesTheThirtyThirdEntry) {
    for (int k = 1; k <= input::TimerTable::kCapacity; ++k) ASSERT_TRUE(table.add(10, k, logger(), k));
    // Key 99 is not in use, so the lack of a free position is what refuses this add.
    EXPECT_FALSE(table.add(10, 99, logger(), 0));
    EXPECT_EQ(table.count(), input::TimerTable::kCapacity);
    pt::advance_clock(10);
    // Each removal pulls the next entry into the freed position, which waits for the next
    // poll: one poll runs every other entry.
    table.poll();
    EXPECT_EQ(log.size(), 16u);
    // Starting from 32 entries, successive polls leave 16, 8, 4, 2, 1 and 0, so six polls are
    // needed to empty the table.
    table.poll();
    table.poll();
    table.poll();
    table.poll();
    table.poll();
    EXPECT_EQ(log.size(), 32u);
    EXPECT_EQ(table.count(), 0);
}

TEST_F(TimerTableTest, PositionsOutsideTheTableReadAsEmpty) {
    for (int k = 1; k <= input::TimerTable::kCapacity; ++k) ASSERT_TRUE(table.add(10, k, logger(), k));
    EXPECT_EQ(table.entry(input::TimerTable::kCapacity - 1).key, input::TimerTable::kCapacity);
    // The table is full, so an empty entry returned here cannot be a free position inside it.
    for (const int bad : {-1, input::TimerTable::kCapacity, 1 << 30}) {
        const input::TimerEntry& e = table.entry(bad);
        EXPECT_EQ(e.key, 0) << bad;
        EXPECT_EQ(e.due, 0) << bad;
        EXPECT_FALSE(e.callback) << bad;
    }
    EXPECT_EQ(table.count(), input::TimerTable::kCapacity);
}

TEST_F(TimerTableTest, PollRunsDueEntriesInOrderAndLeavesTheMovedOneForTheNextPoll) {
    table.add(10, 1, logger(), 11);
    table.add(10, 2, logger(), 22);
    table.add(500, 3, logger(), 33);
    table.add(10, 4, logger(), 44);
    pt::advance_clock(10);
    table.poll();
    // 1 runs; 2 moves into position 0 and is passed over; 3 is not due; 4 runs.
    EXPECT_EQ(log, (std::vector<Call>{{1, 11}, {4, 44}}));
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(table.entry(0).key, 2);
    EXPECT_EQ(table.entry(1).key, 3);
    table.poll();
    EXPECT_EQ(log.back(), (Call{2, 22}));
    EXPECT_EQ(table.count(), 1);
}

TEST_F(TimerTableTest, EntryAddedByACallbackRunsOnALaterPoll) {
    table.add(10, 1, [this](int key, std::intptr_t) {
        log.push_back({key, 0});
        // Due at 5011, one past the clock during this poll, so it stays pending until the clock
        // moves.
        table.add(1, 2, logger(), 5);
    }, 0);
    pt::advance_clock(10);
    table.poll();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(table.count(), 1);
    pt::advance_clock(1);
    table.poll();
    EXPECT_EQ(log, (std::vector<Call>{{1, 0}, {2, 5}}));
}

TEST_F(TimerTableTest, CallbackMayRemoveOtherEntries) {
    // Entry 3 is due in this same poll but is cancelled before its turn, so it must not run. Entry
    // 2, due at 5100, is left and moves to position 0.
    table.add(10, 1, [this](int, std::intptr_t) { table.cancel(3); }, 0);
    table.add(100, 2, logger(), 0);
    table.add(10, 3, logger(), 0);
    pt::advance_clock(10);
    table.poll();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.entry(0).key, 2);
}

TEST_F(TimerTableTest, CancelKeepsTheOrderOfTheRest) {
    for (int k = 1; k <= 4; ++k) table.add(100, k, logger(), 0);
    EXPECT_TRUE(table.cancel(2));
    EXPECT_FALSE(table.cancel(2));
    EXPECT_FALSE(table.cancel(0)) << "key 0 marks free slots and is never pending";
    EXPECT_EQ(table.count(), 3);
    const auto keys = keys_in_table();
    EXPECT_EQ(std::vector<int>(keys.begin(), keys.begin() + 4), (std::vector<int>{1, 3, 4, 0}));
}

TEST_F(TimerTableTest, ExpireNowRunsAtTheNextPoll) {
    table.add(100000, -1, logger(), 7);
    EXPECT_FALSE(table.expire_now(-2));
    EXPECT_FALSE(table.expire_now(0));
    EXPECT_TRUE(table.expire_now(-1));
    // The clock is still at 5000, so an entry first due at 105000 runs here purely because of
    // expire_now().
    table.poll();
    EXPECT_EQ(log, (std::vector<Call>{{-1, 7}}));
    EXPECT_EQ(table.count(), 0);
}

TEST_F(TimerTableTest, ResetDropsEverythingWithoutCalling) {
    table.add(10, 1, logger(), 0);
    table.add(10, 2, logger(), 0);
    table.reset();
    EXPECT_EQ(table.count(), 0);
    // Well past both due times of 5010, so a leftover entry would run in the next poll.
    pt::advance_clock(100);
    table.poll();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(table.add(10, 1, logger(), 0)) << "a reset table takes the keys again";
}

}  // namespace
