// The self-play matches of a run: one player per thread, results put back in order.
#include "match_runner.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "flow/flow_controller.h"
#include "match/match_screens.h"
#include "platform/sources.h"
#include "record/match_record.h"

namespace selfplay {
namespace {

// What one thread plays with: its screen, its dice and its share of the figures. On a cache
// line of its own: the players lie side by side, and a line one thread writes (its dice, its
// figures) and another reads (its screen) would go back and forth between them at every draw.
class alignas(64) Player {
public:
    explicit Player(const RunPlan& plan) : plan_(plan), dice_(plan.seed) {
        stats.set_kinds(plan.players);
    }

    PlayedMatch play(long n) {
        PlayedMatch out;
        out.number = n;
        out.seed = match::match_seed(plan_.seed, n);
        // The settings are drawn from the match's seed, then the match starts from it again.
        dice_.seed(out.seed);
        match::MatchSettings settings = match::draw_settings(plan_.choice, dice_);
        for (match::SeatSettings& seat : settings.seats)
            flow::default_deck(seat.character, seat.card_count);

        match::MatchRecordWriter record(plan_.seed);   // keeps the lines for the run to write
        record.set_matches(static_cast<int>(n - 1));
        match::MatchSeeder seeder(plan_.seed, plan_.keep_record ? &record : nullptr, &dice_);
        seeder.set_matches(n - 1);
        match::ObserverList observers;
        observers.add(&seeder);
        observers.add(&stats);
        if (plan_.keep_record) observers.add(&record);

        match::Autopilot pilot;
        match::DecisionTimes times;
        out.outcome = match::play_match(settings, screen_, pilot, &observers, 0,
                                        match::kSelfPlayFrameLimit, &dice_, &times, plan_.players);
        stats.add_decision_times(times);
        if (plan_.keep_record) out.record = record.take_lines();
        return out;
    }

    match::SelfPlayStats stats;

private:
    const RunPlan& plan_;
    platform::SeededDice dice_;
    match::NullMatchScreen screen_;
};

// Matches finished out of order wait here until their turn. Whichever player finishes the
// match next in order hands it over, with any that were waiting behind it, so nobody sleeps
// for a match to come: a wake-up a match costs more than the match on some machines. A
// player stays at most `ahead` matches in front of the last one handed over.
class Handover {
public:
    Handover(long matches, long ahead, const std::function<bool(PlayedMatch&&)>& take)
        : matches_(matches), ahead_(ahead), take_(take) {}

    // The next match to play; 0 when there is none or the run stopped.
    long claim() {
        std::unique_lock lock(mutex_);
        const auto may_claim = [&] { return stopped_ || next_ > matches_ || next_ < taken_ + ahead_; };
        if (!may_claim()) room_.wait(lock, may_claim);
        if (stopped_ || next_ > matches_) return 0;
        return next_++;
    }
    void give(PlayedMatch&& m) {
        std::unique_lock lock(mutex_);
        const long was_taken = taken_;
        done_.emplace(m.number, std::move(m));
        for (auto it = done_.find(taken_ + 1); !stopped_ && it != done_.end();
             it = done_.find(taken_ + 1)) {
            PlayedMatch next = std::move(it->second);
            done_.erase(it);
            ++taken_;
            if (!take_(std::move(next))) stopped_ = true;
        }
        const bool moved = taken_ != was_taken || stopped_;
        lock.unlock();
        if (moved) room_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable room_;
    std::map<long, PlayedMatch> done_;
    long matches_;
    long ahead_;
    const std::function<bool(PlayedMatch&&)>& take_;
    long next_ = 1;
    long taken_ = 0;
    bool stopped_ = false;
};

constexpr long kAheadPerJob = 16;

}  // namespace

void play_run(const RunPlan& plan, match::SelfPlayStats& stats,
              const std::function<bool(PlayedMatch&&)>& take) {
    const int jobs = static_cast<int>(std::clamp<long>(plan.jobs, 1, std::max(1L, plan.matches)));
    if (jobs == 1) {
        Player player(plan);
        for (long n = 1; n <= plan.matches; ++n) {
            if (!take(player.play(n))) break;
        }
        stats.add(player.stats);
        return;
    }

    Handover handover(plan.matches, kAheadPerJob * jobs, take);
    std::vector<Player> players;
    players.reserve(static_cast<std::size_t>(jobs));
    for (int j = 0; j < jobs; ++j) players.emplace_back(plan);
    std::vector<std::jthread> threads;
    threads.reserve(players.size());
    for (Player& player : players) {
        threads.emplace_back([&handover, &player] {
            for (long n = handover.claim(); n != 0; n = handover.claim())
                handover.give(player.play(n));
        });
    }
    threads.clear();  // joins
    for (const Player& player : players) stats.add(player.stats);
}

}  // namespace selfplay
