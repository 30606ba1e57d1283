// The program's own dice and clock, over the platform's random source and clock.
#include "platform/sources.h"

#include "platform/platform.h"

namespace platform {
namespace {

class SharedDice final : public Dice {
public:
    int roll(int n) override { return random(n); }
};

class SharedClock final : public Clock {
public:
    int now_ms() const override { return platform::now_ms(); }
};

}  // namespace

Dice& shared_dice() {
    static SharedDice dice;
    return dice;
}

Clock& shared_clock() {
    static SharedClock clock;
    return clock;
}

}  // namespace platform
