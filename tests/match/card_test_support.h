// What the spell-card tests share: a match set up to its first hand with empty hands, rivers
// and decks, a scripted random source, the sounds and the record events the cards cause, and
// a way to play a card through a computer seat's turn.
#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "audio/sound_effect_manager.h"
#include "data/tile_wall.h"
#include "match/match_test_support.h"
#include "players/table.h"

namespace match_test {

namespace card = mosaiq::card;
using mosaiq::CardId;
using mosaiq::TileId;

// Answers platform::random from a queue, 0 once it is empty, and notes every range asked.
class RandomScript {
public:
    RandomScript() { install(); }
    ~RandomScript() { platform::testing::script_random(nullptr); }
    RandomScript(const RandomScript&) = delete;
    RandomScript& operator=(const RandomScript&) = delete;

    void install() {
        platform::testing::script_random([this](int n) {
            limits.push_back(n);
            if (queue.empty()) return spread ? (next_spread++ * 7) % (n + 1) : 0;
            const int v = queue.front();
            queue.pop_front();
            return v;
        });
    }
    void push(std::initializer_list<int> values) { queue.insert(queue.end(), values); }
    void clear() {
        queue.clear();
        limits.clear();
        spread = false;
    }

    std::deque<int> queue;
    std::vector<int> limits;
    // Once the queue is empty: 0, or values spread over the range (a deal needs varied
    // tiles).
    bool spread = false;
    int next_spread = 0;
};

class SoundLog final : public audio::SoundEffectManager {
public:
    bool play(int effect) override {
        played.push_back(effect);
        return true;
    }
    int count(int effect) const {
        int n = 0;
        for (int e : played) n += e == effect;
        return n;
    }
    std::vector<int> played;
};

// The events a card causes, as the record would write them.
class CardEvents final : public match::MatchObserver {
public:
    struct Card {
        int seat;
        CardId card;
        std::vector<int> targets;
        std::vector<int> absorbed_by;
        std::optional<match::RiverPlace> river;
    };
    struct Swap {
        int seat, index;
        TileId out, in;
        match::SwapSource source;
        std::optional<match::RiverPlace> river;
    };
    struct Pair {
        int seat;
        int value;
        bool operator==(const Pair&) const = default;
    };

    void on_card(int seat, CardId c, std::span<const int> targets, std::span<const int> absorbed,
                 std::optional<match::RiverPlace> river) override {
        cards.push_back(
            {seat, c, {targets.begin(), targets.end()}, {absorbed.begin(), absorbed.end()}, river});
    }
    void on_swap(int seat, int index, TileId out, TileId in, match::SwapSource source,
                 std::optional<match::RiverPlace> river) override {
        swaps.push_back({seat, index, out, in, source, river});
    }
    void on_pon(int seat, int from, TileId tile, int index) override {
        pons.push_back({seat, from, tile, index});
    }
    void on_expire(int seat, CardId c) override { expired.push_back({seat, c}); }
    void on_collect(int seat, std::span<const CardId> c) override {
        collected_by = seat;
        collected.assign(c.begin(), c.end());
    }
    void on_discard(int seat, TileId tile, int index, int) override {
        discards.push_back({seat, tile, index});
    }
    void on_reach(int seat, bool, int) override { reaches.push_back(seat); }
    void on_broken(int seat, match::BrokenCall call, int from) override {
        broken.push_back({seat, static_cast<int>(call), from});
    }
    void clear() { *this = CardEvents{}; }

    std::vector<Card> cards;
    std::vector<Swap> swaps;
    std::vector<std::array<int, 4>> pons;      // seat, from, tile, index
    std::vector<Pair> expired;                 // seat, card
    std::vector<std::array<int, 3>> discards;  // seat, tile, index
    std::vector<int> reaches;
    std::vector<std::array<int, 3>> broken;  // seat, call, from
    int collected_by = -1;
    std::vector<CardId> collected;
};

class CardTest : public MatchTest {
public:  // the case tables' set-ups call the helpers on the fixture
    void SetUp() override {
        MatchTest::SetUp();
        random.install();
        sounds_for_match = &sounds;
    }

    // A match past its set-up and hand start, every seat with an empty hand, river and deck.
    void table(int cycle = 1) {
        start(free_battle(), &events);
        ASSERT_EQ(frame(), match::kUpdateContinue);  // set-up
        ASSERT_EQ(frame(), match::kUpdateContinue);  // hand start
        for (int s = 0; s < 4; ++s) {
            players::SeatRecord& r = rec(s);
            r.deck.fill(0);
            r.deck_total = 0;
        }
        ASSERT_TRUE(match_table().tile_wall().reset());
        controller->set_cycle(cycle);
        screen.clear();
        events.clear();
        sounds.played.clear();
        random.clear();
    }

    
    void give_river(int seat, std::string_view river) {
        players::SeatRecord& r = rec(seat);
        const auto t = tiles(river);
        for (std::size_t i = 0; i < r.river.size(); ++i) {
            r.river[i].tile = i < t.size() ? t[i] : mosaiq::kNoTile;
            r.river[i].claimed = 0;
        }
        r.river_count = static_cast<int>(t.size());
    }
    void give_card(int seat, CardId c, int copies = 1) {
        players::SeatRecord& r = rec(seat);
        r.deck[static_cast<std::size_t>(c)] += copies;
        r.deck_total += copies;
    }
    void put_in_force(int seat, CardId c) {
        rec(seat).card_state[static_cast<std::size_t>(c)] = 1;
    }
    bool is_in_force(int seat, CardId c) {
        return rec(seat).card_state[static_cast<std::size_t>(c)] == 1;
    }
    std::vector<TileId> hand_of(int seat) {
        std::vector<TileId> out;
        for (int i = 0; i < rec(seat).hand_count; ++i)
            out.push_back(rec(seat).hand[static_cast<std::size_t>(i)].tile);
        return out;
    }
    std::vector<TileId> river_of(int seat) {
        std::vector<TileId> out;
        for (int i = 0; i < rec(seat).river_count; ++i)
            out.push_back(rec(seat).river[static_cast<std::size_t>(i)].tile);
        return out;
    }

    // Runs the declaration and its timed wait; the state is then the effect (36).
    void declare() {
        ASSERT_EQ(controller->state(), match::kCardDeclaration);
        ASSERT_TRUE(run_until(match::kCardEffect, command(input::CommandCode::kConfirm)));
    }

    // A computer seat's turn in which it plays the one card it holds, up to the effect's
    // next state. The random source answers `rolls` first, then 0 (a roll of 0 plays every
    // card whose conditions hold).
    void com_plays(int seat, CardId c, std::initializer_list<int> rolls = {}) {
        give_card(seat, c);
        random.push(rolls);
        ASSERT_TRUE(controller->set_active_seat(seat));
        controller->set_state(match::kComTurn + seat - 1);
        ASSERT_EQ(frame(), match::kUpdateContinue);
        ASSERT_EQ(controller->card_in_use(), c);
        declare();
        ASSERT_EQ(frame(), match::kUpdateContinue);  // the effect
    }

    RandomScript random;
    SoundLog sounds;
    CardEvents events;
};

}  // namespace match_test
