// Time the seats spend deciding, per seat, on a steady clock: kept only when someone asks, and
// never in a record, since no two runs take the same time.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace match {

// Every decision is counted; one in kTimedEvery is timed (a seat's first among them), since
// reading the clock costs as much as a decision of its own. The average of the timed ones
// stands for all.
struct DecisionTimes {
    static constexpr long kTimedEvery = 16;

    std::array<long, 4> decisions{};
    std::array<long, 4> timed{};
    std::array<std::int64_t, 4> nanoseconds{};   // of the timed decisions

    // The time all of the seat's decisions took, estimated from the timed ones.
    std::int64_t estimated_ns(int seat) const {
        const auto s = static_cast<std::size_t>(seat);
        if (seat < 0 || seat >= 4 || timed[s] == 0) return 0;
        return nanoseconds[s] * decisions[s] / timed[s];
    }

    DecisionTimes& operator+=(const DecisionTimes& o) {
        for (std::size_t s = 0; s < decisions.size(); ++s) {
            decisions[s] += o.decisions[s];
            timed[s] += o.timed[s];
            nanoseconds[s] += o.nanoseconds[s];
        }
        return *this;
    }
};

// Counts a decision of the seat and, when its turn to be timed has come, adds the time from
// its making to its end; does nothing without times.
class DecisionTimer {
public:
    DecisionTimer(DecisionTimes* times, int seat) : seat_(seat) {
        if (times == nullptr || seat < 0 || seat >= 4) return;
        const auto s = static_cast<std::size_t>(seat);
        if (times->decisions[s]++ % DecisionTimes::kTimedEvery != 0) return;
        times_ = times;
        start_ = std::chrono::steady_clock::now();
    }
    ~DecisionTimer() {
        if (times_ == nullptr) return;
        const auto spent = std::chrono::steady_clock::now() - start_;
        const auto s = static_cast<std::size_t>(seat_);
        ++times_->timed[s];
        times_->nanoseconds[s] += std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
    }
    DecisionTimer(const DecisionTimer&) = delete;
    DecisionTimer& operator=(const DecisionTimer&) = delete;

private:
    DecisionTimes* times_ = nullptr;   // set only while this decision is timed
    int seat_;
    std::chrono::steady_clock::time_point start_{};
};

}  // namespace match
