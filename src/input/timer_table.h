// The process-wide table of timed callbacks polled at the end of every frame (key repeat).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace input {

// Called with the entry's key and the argument it was added with.
using TimerCallback = std::function<void(int key, std::intptr_t argument)>;

struct TimerEntry {
    std::int32_t delay = 0;     // ms it was added with
    std::int32_t key = 0;       // 0 marks an empty slot
    std::int32_t due = 0;       // ms on the platform clock
    TimerCallback callback;
    std::intptr_t argument = 0;
};

class TimerTable {
public:
    static constexpr int kCapacity = 32;

    // Refused when delay <= 0, key is 0, the callback is empty, the key is already pending or
    // the table is full.
    bool add(int delay, int key, TimerCallback callback, std::intptr_t argument);
    // Runs every entry that has come due; an entry moved into a freed position waits for the
    // next poll. Returns true.
    bool poll();
    bool cancel(int key);
    // Makes the entry due at once, so it runs at the next poll.
    bool expire_now(int key);
    void reset();

    int count() const { return count_; }
    // A position outside the table reads as an empty entry (key 0).
    const TimerEntry& entry(int position) const;

private:
    void clear(int position);
    void compact();

    std::array<TimerEntry, kCapacity> entries_{};
    std::uint8_t count_ = 0;
};

TimerTable& timer_table();

}  // namespace input
