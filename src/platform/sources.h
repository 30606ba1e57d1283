// A match's sources of chance and time, so that matches can run side by side, each on its own.
#pragma once

#include <cstdint>

#include "platform/random_source.h"

namespace platform {

class SeededDice;

// Uniform draws 0..n; 0 for n <= 0.
class Dice {
public:
    virtual ~Dice() = default;
    virtual int roll(int n) = 0;
    // These dice when they are seeded ones, else null: asked once when a table takes them,
    // so that its rolls skip the virtual call.
    virtual SeededDice* as_seeded() { return nullptr; }
};

// A 31-bit millisecond counter.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int now_ms() const = 0;
};

// The program's own: platform::random (a test's script included) and platform::now_ms.
Dice& shared_dice();
Clock& shared_clock();

// Dice of one's own, drawing what platform::random draws after seed_random with the same seed.
class SeededDice final : public Dice {
public:
    explicit SeededDice(std::uint32_t seed) : source_(seed) {}
    void seed(std::uint32_t seed) { source_.seed_with(seed); }
    int roll(int n) override {
        return n <= 0 ? 0 : static_cast<int>(source_.up_to(static_cast<std::uint32_t>(n)));
    }
    SeededDice* as_seeded() override { return this; }
    // roll(n) for n >= 0 when the next word alone gives it; else false and nothing rolled.
    bool roll_at_once(std::uint32_t n, std::uint32_t& value) {
        return source_.up_to_at_once(n, value);
    }

private:
    RandomSource source_;
};

// Time that moves only when told, for a match played without waiting. Starts at 1: the
// delayed-action tables take 0 to mean "not due".
class ManualClock final : public Clock {
public:
    int now_ms() const override { return static_cast<int>(ms_ & 0x7FFFFFFF); }
    void set(int ms) { ms_ = ms; }
    void advance(int ms) {
        if (ms > 0) ms_ += ms;
    }

private:
    std::int64_t ms_ = 1;
};

}  // namespace platform
