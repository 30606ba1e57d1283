// Tile wall: counts over a whole wall, put-back, chosen tiles and the limits, with a scripted
// random source.
#include <algorithm>
#include <deque>

#include "data/tile_wall.h"
#include "platform/sources.h"
#include "data_test_support.h"

namespace mosaiq::test {
namespace {

class TileWallTest : public RulesTest {
protected:
    // Scripts the random source with the given values, then 0 for ever; records the ranges asked.
    void script(std::deque<int> values) {
        platform::testing::script_random([this, values](int n) mutable {
            asked.push_back(n);
            if (values.empty()) return 0;
            const int v = values.front();
            values.pop_front();
            return v;
        });
    }
    std::vector<int> asked;
    WallState state;
    TileWall wall{state, platform::shared_dice()};
};

TEST_F(TileWallTest, ResetEmptiesTheWall) {
    wall.take_tile(3);
    wall.put_back(4);
    EXPECT_TRUE(wall.reset());
    EXPECT_EQ(wall.remaining(), kWallSize);
    for (TileId t = 0; t < kTileKindCount; ++t) EXPECT_EQ(wall.count_drawn(t), 0);
    EXPECT_EQ(wall.state().pending, kNoTile);
    EXPECT_EQ(wall.state().drawn[0], kNoTile);
}

TEST_F(TileWallTest, PicksMapToKinds) {
    wall.reset();
    script({0, 9, 18, 81, 1, 73, 8, 17});
    const std::vector<TileId> want{kJoker, 1, 1, 1, 2, 2, 9, 9};
    for (TileId t : want) EXPECT_EQ(wall.draw_next(), t);
    for (int n : asked) EXPECT_EQ(n, 81);
}

TEST_F(TileWallTest, WholeWallHoldsTheSetExactly) {
    // The seeded generator: the wall must come out as exactly the 82-tile set, then stop.
    platform::seed_random(12345);
    wall.reset();
    for (int i = 0; i < kWallSize; ++i) ASSERT_NE(wall.draw_next(), kNoTile) << i;
    EXPECT_EQ(wall.draw_next(), kNoTile);
    EXPECT_EQ(wall.remaining(), 0);
    EXPECT_EQ(wall.count_drawn(kJoker), 1);
    for (TileId t = 1; t <= 9; ++t) EXPECT_EQ(wall.count_drawn(t), 9) << t;
}

TEST_F(TileWallTest, FullKindsArePickedAgain) {
    wall.reset();
    script({0, 0, 0, 5});   // the joker is taken, then its value comes up twice more
    EXPECT_EQ(wall.draw_next(), kJoker);
    EXPECT_EQ(wall.draw_next(), 6);
    EXPECT_EQ(asked.size(), 4u);
}

TEST_F(TileWallTest, PutBackIsDrawnNext) {
    wall.reset();
    script({3});
    EXPECT_EQ(wall.draw_next(), 4);
    EXPECT_TRUE(wall.put_back(5));
    EXPECT_EQ(wall.remaining(), kWallSize);
    EXPECT_EQ(wall.draw_next(), 5);
    EXPECT_EQ(wall.state().drawn[0], 5);
    EXPECT_EQ(asked.size(), 1u);   // no pick for the pending tile
}

TEST_F(TileWallTest, PutBackAfterASwapForgetsTheTileThatWentBack) {
    // A hand tile drawn earlier goes back after a new draw: the wall's record must hold the
    // new tile and not the old one, or the old kind could be drawn a tenth time.
    wall.reset();
    for (int i = 0; i < 9; ++i) wall.take_tile(3);
    script({5});
    EXPECT_EQ(wall.draw_next(), 6);
    EXPECT_TRUE(wall.put_back(3));
    EXPECT_EQ(wall.remaining(), kWallSize - 9);
    EXPECT_EQ(wall.count_drawn(3), 8);
    EXPECT_EQ(wall.count_drawn(6), 1);
    EXPECT_EQ(wall.state().drawn[8], 6);
    EXPECT_EQ(wall.state().drawn[9], kNoTile);
    EXPECT_EQ(wall.draw_next(), 3);
    EXPECT_EQ(wall.count_drawn(3), 9);
    // Every copy of 3 is out again: no draw may produce a tenth.
    script({2, 2, 2, 7});
    EXPECT_EQ(wall.draw_next(), 8);
}

TEST_F(TileWallTest, TakeTileIgnoresTheLimit) {
    wall.reset();
    for (int i = 0; i < 9; ++i) wall.take_tile(3);
    EXPECT_EQ(wall.take_tile(3), 3);
    EXPECT_EQ(wall.count_drawn(3), 10);
    wall.set_remaining(0);
    EXPECT_EQ(wall.take_tile(3), kNoTile);
}

TEST_F(TileWallTest, SetRemainingMovesTheNextEntry) {
    wall.reset();
    EXPECT_TRUE(wall.set_remaining(10));
    EXPECT_EQ(wall.remaining(), 10);
    script({4});
    EXPECT_EQ(wall.draw_next(), 5);
    EXPECT_EQ(wall.state().drawn[72], 5);
    EXPECT_EQ(wall.state().drawn_count, 73);
}

TEST_F(TileWallTest, LimitsNeverReachOutsideTheWall) {
    wall.reset();
    wall.set_remaining(500);
    EXPECT_EQ(wall.remaining(), kWallSize);
    wall.set_remaining(-3);
    EXPECT_EQ(wall.remaining(), 0);
    EXPECT_EQ(wall.count_drawn(kNoTile), kWallSize);
    EXPECT_EQ(wall.draw_next(), kNoTile);
    wall.reset();
    wall.put_back(7);   // nothing to forget
    EXPECT_EQ(wall.remaining(), kWallSize);
    EXPECT_EQ(wall.draw_next(), 7);
    EXPECT_EQ(wall.remaining(), kWallSize - 1);
}

// The per-kind counts must agree with the entries after every kind of change: limits rest on
// them. Shrinking and regrowing the wall brings its old entries back into the count.
TEST_F(TileWallTest, CountsAgreeWithTheEntriesAfterEveryChange) {
    const auto check = [&](const char* after) {
        const WallState& w = wall.state();
        for (TileId t = 0; t < kTileKindCount; ++t) {
            const auto entries = std::count(w.drawn.begin(), w.drawn.begin() + w.drawn_count, t);
            EXPECT_EQ(wall.count_drawn(t), entries) << after << ", kind " << t;
        }
    };
    wall.reset();
    script({3, 3, 3, 0, 5});
    for (int i = 0; i < 5; ++i) wall.draw_next();
    check("draws");
    wall.take_tile(7);
    wall.take_tile(kNoTile);
    check("take_tile");
    wall.put_back(4);
    wall.put_back(8);   // never drawn: the latest entry goes
    check("put_back");
    wall.set_remaining(kWallSize - 2);
    check("set_remaining down");
    wall.set_remaining(kWallSize - 5);
    check("set_remaining up");
    EXPECT_EQ(wall.count_drawn(kJoker), 1) << "entries past the shrunk wall count again";
    for (int i = 0; i < 9; ++i) wall.take_tile(1);
    script({});   // always the joker, which is out: the next free kind is taken
    EXPECT_EQ(wall.draw_next(), 8) << "the pending tile first";
    EXPECT_EQ(wall.draw_next(), 2);
    check("draws at the limits");
}

TEST_F(TileWallTest, ASourceThatNeverHelpsStillEnds) {
    // Only kind 2 is free; a source that always names the joker must not hang the draw.
    wall.reset();
    wall.take_tile(kJoker);
    for (TileId t = 1; t <= 9; ++t) {
        if (t == 2) continue;
        for (int i = 0; i < 9; ++i) wall.take_tile(t);
    }
    script({});
    EXPECT_EQ(wall.draw_next(), 2);
}

TEST_F(TileWallTest, CanDrawTellsWhetherDrawNextWouldGiveATile) {
    struct Case {
        const char* name;
        int given_out;   // entries taken, each kind up to its limit in turn (joker last)
        bool put_back;
        bool can;
    };
    const Case cases[] = {
        {"fresh", 0, false, true},
        {"only the joker left", 81, false, true},
        {"all given out", 82, false, false},
        {"all given out, one put back", 82, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wall.reset();
        for (int i = 0; i < c.given_out; ++i) {
            const TileId kind = i < 81 ? 1 + i / kKindLimit : kJoker;
            wall.take_tile(kind);
        }
        if (c.put_back) wall.put_back(5);
        EXPECT_EQ(wall.can_draw(), c.can);
        script({0});
        EXPECT_EQ(wall.draw_next() != kNoTile, c.can) << "draw_next agrees";
    }
    wall.reset();
    wall.set_remaining(0);
    EXPECT_FALSE(wall.can_draw());
}

TEST_F(TileWallTest, AccessorsOverOneWallShareItAndOtherWallsStayApart) {
    wall.reset();
    TileWall(state, platform::shared_dice()).take_tile(8);
    EXPECT_EQ(wall.count_drawn(8), 1);
    EXPECT_EQ(TileWall(state, platform::shared_dice()).remaining(), kWallSize - 1);

    WallState other_state;
    TileWall other(other_state, platform::shared_dice());
    EXPECT_EQ(other.remaining(), kWallSize);
    EXPECT_EQ(other.count_drawn(8), 0);
}

// A wall draws from the dice it is given: the same seed gives the same wall, whatever the
// program's own random source does in between.
TEST_F(TileWallTest, DrawsComeFromTheWallsOwnDice) {
    platform::testing::script_random(nullptr);
    platform::SeededDice first_dice(7);
    platform::SeededDice second_dice(7);
    WallState second_state;
    TileWall first(state, first_dice);
    TileWall second(second_state, second_dice);
    for (int i = 0; i < kWallSize; ++i) {
        ASSERT_EQ(first.draw_next(), second.draw_next()) << i;
        platform::random(99);
    }
    EXPECT_EQ(state, second_state);
}

// Seeded dice are rolled without the virtual call; the walls must be the same as through it,
// the rejected picks of full kinds included (a whole wall, then one emptied and refilled).
TEST_F(TileWallTest, SeededDiceDrawTheSameWallsAsTheVirtualRoll) {
    // Hides that the dice are seeded, so the wall rolls them through the interface.
    struct Hidden final : platform::Dice {
        platform::SeededDice inner;
        explicit Hidden(std::uint32_t seed) : inner(seed) {}
        int roll(int n) override { return inner.roll(n); }
    };
    for (const std::uint32_t seed : {1u, 7u, 0xDEADBEEFu}) {
        platform::SeededDice seeded(seed);
        Hidden hidden(seed);
        ASSERT_EQ(hidden.as_seeded(), nullptr);
        WallState fast_state;
        WallState slow_state;
        TileWall fast(fast_state, seeded);   // finds the seeded dice itself
        TileWall slow(slow_state, hidden);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i <= kWallSize; ++i) ASSERT_EQ(fast.draw_next(), slow.draw_next()) << i;
            EXPECT_EQ(fast_state, slow_state);
            fast.reset();
            slow.reset();
        }
        EXPECT_EQ(seeded.roll(1000000), hidden.roll(1000000)) << "the dice ended apart";
    }
}

// The same through a match's other changes: tiles taken past their limits, put back, the wall
// shrunk and regrown, so that draws meet full kinds, the joker gone and picks rejected.
TEST_F(TileWallTest, SeededDiceDrawTheSameWallsAsTheVirtualRollAfterOtherChanges) {
    struct Hidden final : platform::Dice {
        platform::SeededDice inner;
        explicit Hidden(std::uint32_t seed) : inner(seed) {}
        int roll(int n) override { return inner.roll(n); }
    };
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        platform::SeededDice seeded(seed);
        Hidden hidden(seed);
        platform::SeededDice steps(seed * 7919u);   // which change comes next
        WallState fast_state;
        WallState slow_state;
        TileWall fast(fast_state, seeded);
        TileWall slow(slow_state, hidden);
        for (int i = 0; i < 400; ++i) {
            const int step = steps.roll(19);
            const TileId tile = static_cast<TileId>(steps.roll(kTileKindCount - 1));
            if (step == 0) {
                fast.take_tile(tile);
                slow.take_tile(tile);
            } else if (step == 1) {
                fast.put_back(tile);
                slow.put_back(tile);
            } else if (step == 2) {
                const int n = steps.roll(kWallSize);
                fast.set_remaining(n);
                slow.set_remaining(n);
            } else if (step == 3) {
                fast.reset();
                slow.reset();
            } else {
                ASSERT_EQ(fast.draw_next(), slow.draw_next()) << i;
            }
            ASSERT_EQ(fast_state, slow_state) << i;
        }
        EXPECT_EQ(seeded.roll(1000000), hidden.roll(1000000)) << "the dice ended apart";
    }
}

}  // namespace
}  // namespace mosaiq::test
