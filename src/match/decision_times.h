// Time the seats spend deciding, per seat, on a steady clock: kept only when someone asks, and
// never in a record, since no two runs take the same time.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace match {

struct DecisionTimes {
    std::array<long, 4> decisions{};
    std::array<std::int64_t, 4> nanoseconds{};

    DecisionTimes& operator+=(const DecisionTimes& o) {
        for (std::size_t s = 0; s < decisions.size(); ++s) {
            decisions[s] += o.decisions[s];
            nanoseconds[s] += o.nanoseconds[s];
        }
        return *this;
    }
};

// Adds the time from its making to its end to the seat's entry; does nothing without times.
class DecisionTimer {
public:
    DecisionTimer(DecisionTimes* times, int seat) : times_(times), seat_(seat) {
        if (times_ != nullptr) start_ = std::chrono::steady_clock::now();
    }
    ~DecisionTimer() {
        if (times_ == nullptr || seat_ < 0 || seat_ >= 4) return;
        const auto spent = std::chrono::steady_clock::now() - start_;
        const auto s = static_cast<std::size_t>(seat_);
        ++times_->decisions[s];
        times_->nanoseconds[s] += std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
    }
    DecisionTimer(const DecisionTimer&) = delete;
    DecisionTimer& operator=(const DecisionTimer&) = delete;

private:
    DecisionTimes* times_;
    int seat_;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace match
