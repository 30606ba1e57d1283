// Self-play matches played on several threads and handed back in match order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "selfplay/self_play.h"
#include "selfplay/self_play_stats.h"

namespace selfplay {

struct RunPlan {
    std::uint32_t seed = 0;  // the run's; each match plays on match::match_seed(seed, n)
    long matches = 0;
    match::SelfPlayChoice choice;
    match::SeatPlayers players{};   // the kind of player per seat
    int jobs = 1;
    bool keep_record = false;
};

struct PlayedMatch {
    long number = 0;  // 1-based
    std::uint32_t seed = 0;
    match::SelfPlayOutcome outcome;
    std::string record;  // the match's record lines, when the plan keeps a record
};

// Plays matches 1..plan.matches, each on a table, dice and clock of its own, on plan.jobs
// threads. `take` gets them one at a time in match order (on whichever thread finished the
// match that came next) and answers false to stop the run (matches already begun are played
// out and dropped). The figures of every
// match played are added to `stats`, so they match a run on one thread.
void play_run(const RunPlan& plan, match::SelfPlayStats& stats,
              const std::function<bool(PlayedMatch&&)>& take);

}  // namespace selfplay
