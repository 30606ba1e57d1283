// The process-wide table of timed callbacks.
#include "input/timer_table.h"

#include <utility>

#include "platform/platform.h"

namespace input {

namespace {
// Holds callbacks until their due time and runs them from poll, each entry once. Used slots are
// packed at the front, so count_ is both the number of entries and the index of the next free
// slot; add relies on this, and whatever removes a single entry must lower the count and compact.
// Key 0 marks a free slot and is therefore refused as a key.
constexpr int kEmptyKey = 0;
}

bool TimerTable::add(int delay, int key, TimerCallback callback, std::intptr_t argument) {
    if (delay <= 0 || key == kEmptyKey || !callback) return false;
    if (count_ >= kCapacity) return false;
    for (const auto& e : entries_) {
        if (e.key == key) return false;
    }
    auto& e = entries_[count_];
    e.delay = delay;
    e.key = key;
    e.due = platform::now_ms() + delay;
    e.callback = std::move(callback);
    e.argument = argument;
    ++count_;
    return true;
}

bool TimerTable::poll() {
    // Read once for the whole pass, so a timer added by a callback, due at least 1 ms later, does
    // not run in the same pass.
    const int now = platform::now_ms();
    for (int i = 0; i < count_; ++i) {
        auto& e = entries_[static_cast<std::size_t>(i)];
        if (e.due > now) continue;
        const int key = e.key;
        TimerCallback callback = std::move(e.callback);
        const std::intptr_t argument = e.argument;
        // The entry is removed before its callback runs, so the callback may add the same key
        // again.
        clear(i);
        --count_;
        // With A, B and C all due, removing A moves B to position 0 and C to 1. The loop goes on
        // at 1, runs C and leaves B for the next poll.
        compact();
        callback(key, argument);
    }
    compact();
    return true;
}

bool TimerTable::cancel(int key) {
    // Key 0 would match an empty slot and drive the count below zero.
    if (key == kEmptyKey) return false;
    for (int i = 0; i < kCapacity; ++i) {
        if (entries_[static_cast<std::size_t>(i)].key != key) continue;
        clear(i);
        --count_;
        compact();
        return true;
    }
    return false;
}

bool TimerTable::expire_now(int key) {
    if (key == kEmptyKey) return false;
    for (auto& e : entries_) {
        if (e.key != key) continue;
        // The entry stays in the table, so its key remains taken until the poll or a cancel.
        e.due = 1;
        return true;
    }
    return false;
}

// Pending callbacks are dropped without being run.
void TimerTable::reset() {
    for (int i = 0; i < kCapacity; ++i) clear(i);
    count_ = 0;
}

// The reference points into the table, so a later poll or cancel may put another entry behind it.
const TimerEntry& TimerTable::entry(int position) const {
    static const TimerEntry kEmpty{};
    if (position < 0 || position >= kCapacity) return kEmpty;
    return entries_[static_cast<std::size_t>(position)];
}

void TimerTable::clear(int position) { entries_[static_cast<std::size_t>(position)] = TimerEntry{}; }

// One pass carries a single gap to the end: A, gap, B, C becomes A, B, C, gap. Two adjacent gaps
// would need a second pass, so compact after each removal.
void TimerTable::compact() {
    for (std::size_t p = 0; p + 1 < entries_.size(); ++p) {
        if (entries_[p].key != kEmptyKey) continue;
        entries_[p] = std::move(entries_[p + 1]);
        // Moving leaves the old key in place, so the source slot must be emptied to become the new
        // gap.
        entries_[p + 1] = TimerEntry{};
    }
}

TimerTable& timer_table() {
    static TimerTable table;
    return table;
}

}  // namespace input
