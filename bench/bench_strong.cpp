// One decision of each kind, strong player against the game's own: discard, reach, pon and
// card, on tables met in real self-play (four strong seats). Uses the data set named by
// MOSAIQ_DATA or the one beside the program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "data/rules_state.h"
#include "data/tile_character_table.h"
#include "flow/flow_controller.h"
#include "match/com_card_policy.h"
#include "match/match_controller.h"
#include "match/match_screens.h"
#include "match/strong_card_policy.h"
#include "players/com_claim_decider.h"
#include "players/com_discard_chooser.h"
#include "players/strong_outlook.h"
#include "players/strong_player.h"
#include "platform/data_root.h"
#include "platform/platform.h"
#include "selfplay/autopilot.h"
#include "selfplay/self_play.h"

namespace {

// Tables are gathered once from seeded matches, then decisions are timed on them. The first call
// of moments() sets up the platform and plays forty matches, copying the table at each computer
// turn and call check it sees. over() cycles through those copies for discard, reach and pon,
// while card_choice() plays further matches and times its picks inside the callback, on the live
// controller. Both check ready before they start. A Moment taken at a turn has no discard to ask
// about.
struct Moment {
    players::Table table;
    int seat = 0;
    mosaiq::TileId discard = mosaiq::kNoTile;   // the tile a call check asks about
};

// A copy that outlives its match: the program's dice, no screen, the program's sounds.
players::Table own(players::Table t) {
    // The match's dice and screen are locals of each_frame, so pointers to them would dangle once
    // the match has ended.
    t.dice = &platform::shared_dice();
    t.screen = nullptr;
    t.sounds = nullptr;
    return t;
}

// Tables at the computer seats' turns and call checks, from whole matches.
struct Moments {
    bool ready = false;
    std::vector<Moment> turns;
    std::vector<Moment> calls;

    Moments() {
        const std::string root = platform::find_data_root("", nullptr);
        if (root.empty()) return;
        platform::Options o;
        o.headless = true;
        o.data_root = root;
        if (!platform::configure(o) || platform::init() != 0 || !mosaiq::TileCharacterTable{}.load())
            return;
        for (std::uint32_t n = 1; n <= 40; ++n) each_frame(n, [&](match::MatchController& m) {
            const int s = m.state();
            // Three states in a row stand for seats 1 to 3: kComTurn gives seat 1 and kComTurn + 2
            // gives seat 3. Seat 0 is never collected.
            if (s >= match::kComTurn && s < match::kComTurn + 3)
                turns.push_back({own(m.table()), s - match::kComTurn + 1, mosaiq::kNoTile});
            // The discard is saved beside the table because the strong player's pon check takes it
            // as an argument.
            if (s >= match::kComCallCheck && s < match::kComCallCheck + 3)
                calls.push_back({own(m.table()), s - match::kComCallCheck + 1, m.discard_tile()});
        });
        // Both lists must hold something, as over() reads list[0] without looking at the size.
        ready = !turns.empty() && !calls.empty();
    }

    // Plays match n with four strong seats, calling `look` before every frame.
    template <typename Look>
    static void each_frame(std::uint32_t n, Look look) {
        platform::ManualClock clock;
        clock.set(0);
        players::SilentEffects silence;
        // The same dice draw the settings and then run the match, so a match number fixes both;
        // drawing in another order would change the tables met.
        platform::SeededDice dice(match::match_seed(1, n));
        match::MatchSettings settings = match::draw_settings({}, dice);
        for (match::SeatSettings& seat : settings.seats)
            flow::default_deck(seat.character, seat.card_count);
        match::NullMatchScreen screen;
        match::MatchSources sources{&dice, &clock, &silence};
        sources.players.fill(match::kStrongPlayer);
        // The controller is declared after the dice, clock, effects and screen it is given, so it
        // is destroyed before them.
        match::MatchController m(settings, screen, nullptr, sources);
        match::Autopilot pilot;
        for (long frame = 0; frame < match::kSelfPlayFrameLimit; ++frame) {
            // Called before the update, so the callback sees the state while its decision is still
            // to be made.
            look(m);
            const input::FrameInput in = pilot.next(m);
            // A match also ends at the retry prompt; the frame limit stops one that reaches
            // neither end.
            if (m.update(in) != match::kUpdateContinue || m.state() == match::kRetryPrompt) break;
            // The manual clock jumps by a timed wait's length each frame and the due waits run at
            // once, so no real time is spent waiting.
            clock.advance(match::kTimedWaitMs);
            m.run_due_waits();
        }
    }
};

Moments& moments() {
    static Moments m;
    return m;
}

template <typename Decide>
void over(benchmark::State& state, std::vector<Moment>& list, Decide decide) {
    if (!moments().ready) {
        state.SkipWithError("no data set, or no match reached a computer's turn");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Moment& m = list[i];
        benchmark::DoNotOptimize(decide(m));
        // Wraps by comparison: three tables are visited as 0, 1, 2, 0.
        i = i + 1 == list.size() ? 0 : i + 1;
    }
    state.counters["tables"] = static_cast<double>(list.size());
    // The slowest table, timed once each after the run.
    std::chrono::steady_clock::duration worst{};
    for (Moment& m : list) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(decide(m));
        worst = std::max(worst, std::chrono::steady_clock::now() - start);
    }
    state.counters["worst_us"] = std::chrono::duration<double, std::micro>(worst).count();
}

void BM_StrongDiscard(benchmark::State& state) {
    // The player is built inside the timed call, so its construction counts as part of the
    // decision.
    over(state, moments().turns,
         [](Moment& m) { return players::StrongPlayer(m.table, m.seat).choose_discard(); });
}
void BM_NormalDiscard(benchmark::State& state) {
    over(state, moments().turns, [](Moment& m) {
        players::ComDiscardChooser chooser(m.table, m.seat);
        return chooser.choose_discard();
    });
}
void BM_StrongReach(benchmark::State& state) {
    over(state, moments().turns,
         [](Moment& m) { return players::StrongPlayer(m.table, m.seat).wants_reach(); });
}
void BM_NormalReach(benchmark::State& state) {
    // The timed work here is finding the mask of discards, not a yes or no answer as in the strong
    // player's reach.
    over(state, moments().turns, [](Moment& m) {
        players::SeatActions actions(m.table, m.seat);
        mosaiq::TileMask waits = 0;
        return actions.tenpai_discard_mask(waits, 0);
    });
}
void BM_StrongPon(benchmark::State& state) {
    over(state, moments().calls,
         [](Moment& m) { return players::StrongPlayer(m.table, m.seat).wants_pon(m.discard); });
}
void BM_NormalPon(benchmark::State& state) {
    over(state, moments().calls, [](Moment& m) {
        const players::ComClaimDecider decider(m.table, m.seat);
        return decider.wants_pon();
    });
}

// The rules work of a seat's turn and of a call check, on the same tables: the win test
// after a draw, the display sort of the nine tiles as they stood (laid back each time), and
// whether a discard can be won on or called.
void BM_SeatWinTest(benchmark::State& state) {
    over(state, moments().turns,
         [](Moment& m) { return players::SeatActions(m.table, m.seat).is_complete(); });
}
void BM_SeatSort(benchmark::State& state) {
    over(state, moments().turns, [](Moment& m) {
        players::SeatRecord& r = *m.table.seat(m.seat);
        const auto as_drawn = r.hand;
        const bool sorted = players::SeatHand(m.table, m.seat).sort_hand();
        r.hand = as_drawn;
        return sorted;
    });
}
void BM_SeatRonAndPonTest(benchmark::State& state) {
    over(state, moments().calls, [](Moment& m) {
        // A fresh role each time, so the waits are worked out rather than remembered.
        const players::SeatClaims claims(m.table, m.seat);
        return claims.can_ron(m.discard) + 2 * claims.can_pon(m.discard);
    });
}

// The card choice reads the live match, so it is timed by hand at the computers' turns of
// matches played on; the seconds between are not counted.
void card_choice(benchmark::State& state, bool strong) {
    if (!moments().ready) {
        state.SkipWithError("no data set");
        return;
    }
    long decisions = 0;
    std::uint32_t n = 100;
    for (auto _ : state) {
        std::chrono::steady_clock::duration spent{};
        int asked = 0;
        while (asked == 0) {
            Moments::each_frame(++n, [&](match::MatchController& m) {
                const int s = m.state();
                if (s < match::kComTurn || s >= match::kComTurn + 3 || asked >= 64) return;
                match::CardAim aim;
                const auto start = std::chrono::steady_clock::now();
                const mosaiq::CardId c = strong
                                     ? match::StrongCardPolicy(m).pick(s - match::kComTurn + 1,
                                                                       mosaiq::kEmptyCardSlot, aim)
                                     : match::ComCardPolicy(m).pick(s - match::kComTurn + 1,
                                                                    mosaiq::kEmptyCardSlot, aim);
                spent += std::chrono::steady_clock::now() - start;
                benchmark::DoNotOptimize(c);
                ++asked;
            });
        }
        decisions += asked;
        state.SetIterationTime(std::chrono::duration<double>(spent).count() / asked);
    }
    state.counters["decisions"] = static_cast<double>(decisions);
}
void BM_StrongCard(benchmark::State& state) { card_choice(state, true); }

// The outlook every strong seat's thread works out once, at its first decision (and again
// only when a rules table is loaded anew).
void BM_StrongOutlookBuild(benchmark::State& state) {
    if (!moments().ready) {
        state.SkipWithError("no data set");
        return;
    }
    for (auto _ : state) {
        mosaiq::bump_rules_generation();
        benchmark::DoNotOptimize(&players::HandOutlook::current());
    }
}
void BM_NormalCard(benchmark::State& state) { card_choice(state, false); }

}  // namespace

BENCHMARK(BM_StrongDiscard);
BENCHMARK(BM_NormalDiscard);
BENCHMARK(BM_StrongReach);
BENCHMARK(BM_NormalReach);
BENCHMARK(BM_StrongPon);
BENCHMARK(BM_NormalPon);
BENCHMARK(BM_SeatWinTest);
BENCHMARK(BM_SeatSort);
BENCHMARK(BM_SeatRonAndPonTest);
BENCHMARK(BM_StrongCard)->UseManualTime()->Iterations(50);
BENCHMARK(BM_NormalCard)->UseManualTime()->Iterations(50);
BENCHMARK(BM_StrongOutlookBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
