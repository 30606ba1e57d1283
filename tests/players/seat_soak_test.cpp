// 10,000 random hands of draws, computer discards, reach and pon, with the draw-bending
// cards switched on at random, checking the seat records after every step.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>

#include "data/tile_wall.h"
#include "players/com_claim_decider.h"
#include "players/com_discard_chooser.h"
#include "players/seat_claims.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

namespace card = mosaiq::card;

constexpr int kHands = 10000;

// Cards the draw and discard consult.
constexpr std::array<CardId, 6> kSoakCards{card::kKourinShuu, card::kTileHarvest,
                                           card::kSleeveTrick, card::kFateCall,
                                           card::kSilentTax, card::kFutaiten};

// The three roles are built on the same table and seat number, so a tile drawn through `chooser`
// is in the hand that `claims` and `decider` judge.
struct Seat {
    Seat(Table& table, int seat) : chooser(table, seat), claims(table, seat), decider(table, seat) {}
    ComDiscardChooser chooser;   // draws, discards and chooses
    SeatClaims claims;
    ComClaimDecider decider;
};

// Totals over all hands. The closing expectations use them to show that the rarer branches were
// really taken; `full_rivers` is only printed.
struct Tally {
    long draws = 0;
    long discards = 0;
    long reaches = 0;
    long pons = 0;
    long self_draw_wins = 0;
    long ron_chances = 0;
    long full_rivers = 0;
    // Draws begun while one of kSoakCards stood at 1 for the seat, whether or not the card changed
    // the tile.
    long card_draws = 0;
    long swaps = 0;
};

class SoakTest : public SeatTest {
protected:
    void SetUp() override {
        SeatTest::SetUp();
        // The fixture's ScriptedRandom answers 0 once its queue is empty, which would make each
        // chance() here succeed. Dropping the script brings back the real generator, and the fixed
        // seed makes a failing run repeatable.
        platform::testing::script_random(nullptr);
        platform::seed_random(20240611);
        // A few yaku so the judgement is more than the plain-hand rule.
        const std::string yaku =
            "A,40,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,-,-,-\r\n"
            "B,60,RANDOM,RANDOM,RANDOM,NINA,NINA,NINA,HONOKA,HONOKA,HONOKA\r\n"
            "C,90,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,RANDOM,ORCHID,ELISE,SHIORI\r\n";
        ASSERT_TRUE(mosaiq::YakuTable{}.load_bytes(yaku).ok);
    }
    void TearDown() override {
        platform::testing::script_random(nullptr);
        SeatTest::TearDown();
    }

    // Hand, melds and unclaimed river of every seat never hold more of a kind than the wall
    // has given out, nor than the set holds; counts stay inside their tables.
    std::string check(const char* step) {
        std::ostringstream fail;
        std::array<int, 10> held{};
        for (int s = 0; s < kSeatCount; ++s) {
            const SeatRecord& r = rec(s);
            if (r.hand_count < 0 || r.hand_count > kHandSlots) fail << " hand_count " << r.hand_count;
            if (r.meld_count < 0 || r.meld_count > kMeldSlots || r.meld_count % 3 != 0) {
                fail << " meld_count " << r.meld_count;
            }
            if (r.river_count < 0 || r.river_count > kRiverSlots) fail << " river_count " << r.river_count;
            if (r.hand_count + r.meld_count > 9) fail << " hand+melds " << r.hand_count + r.meld_count;
            if (r.reach_state < kNoReach || r.reach_state > kDoubleReach) fail << " reach " << r.reach_state;
            // Leave before counting: the counts just tested bound the loops below, and a bad one
            // could index past the arrays. The totals after the loop then cover only some seats,
            // but the check has already failed.
            if (!fail.str().empty()) break;
            auto count = [&](const TileSlot& slot) {
                if (!valid_tile_kind(slot.tile)) {
                    fail << " seat " << s << " holds tile " << slot.tile;
                    return;
                }
                ++held[static_cast<std::size_t>(slot.tile)];
            };
            for (int i = 0; i < r.hand_count; ++i) count(r.hand[static_cast<std::size_t>(i)]);
            for (int i = 0; i < r.meld_count; ++i) count(r.melds[static_cast<std::size_t>(i)]);
            for (int i = 0; i < r.river_count; ++i) {
                // A called tile stays in the river and also sits in the caller's set.
                if (r.river[static_cast<std::size_t>(i)].claimed == 0) {
                    count(r.river[static_cast<std::size_t>(i)]);
                }
            }
        }
        const mosaiq::TileWall wall = table.tile_wall();
        for (TileId k = 0; k <= 9; ++k) {
            const int limit = k == mosaiq::kJoker ? mosaiq::kJokerLimit : mosaiq::kKindLimit;
            const int n = held[static_cast<std::size_t>(k)];
            // Fewer held than drawn is fine, since a full river gives its last place to the next
            // discard and the tile there drops out of the records. Only an excess means a tile was
            // duplicated: four of a kind held with three drawn fails.
            if (n > limit || n > wall.count_drawn(k)) {
                fail << " kind " << k << " held " << n << " drawn " << wall.count_drawn(k);
            }
        }
        if (wall.remaining() < 0 || wall.remaining() > mosaiq::kWallSize) {
            fail << " remaining " << wall.remaining();
        }
        return fail.str().empty() ? std::string{} : std::string(step) + ":" + fail.str();
    }

    // random(n) can return n itself, so random(99) has 100 outcomes and chance(3) is true for 0, 1
    // and 2.
    static bool chance(int percent) { return platform::random(99) < percent; }
};

TEST_F(SoakTest, TenThousandRandomHandsKeepTheRecordsConsistent) {
    Tally t;
    std::string failure;
    for (int h = 0; h < kHands && failure.empty(); ++h) {
        // All tiles go back to the wall before the deal; otherwise count_drawn() would still
        // include earlier hands and check() would miss duplicates.
        table.tile_wall().reset();
        std::array<std::unique_ptr<Seat>, kSeatCount> seats;
        for (int s = 0; s < kSeatCount; ++s) {
            SeatSetup setup;
            setup.seat = s;
            setup.character = 1 + platform::random(9);   // AOI .. the protagonist
            setup.is_dealer = s == 0 ? 1 : 0;
            // The constructor writes the setup into the table's record, which outlives this local
            // object, so the roles made below find it filled. Points start afresh each hand as
            // well.
            SeatStatus status(table, setup);
            ASSERT_TRUE(status.reset());
            seats[static_cast<std::size_t>(s)] = std::make_unique<Seat>(table, s);
            Seat& seat = *seats[static_cast<std::size_t>(s)];
            ASSERT_TRUE(seat.chooser.reset());
            ASSERT_TRUE(seat.claims.reset());
            ASSERT_TRUE(seat.decider.reset());
        }
        // Eight tiles each, one at a time; the ninth comes from the draw that opens a turn. These
        // draws are not in the tally.
        for (int pass = 0; pass < 8; ++pass) {
            for (int s = 0; s < kSeatCount; ++s) {
                ASSERT_TRUE(seats[static_cast<std::size_t>(s)]->chooser.draw_plain());
            }
        }
        failure = check("deal");

        int s = platform::random(3);
        bool skip_draw = false;
        // The hand ends when the wall is exhausted or a check fails. Wins are counted but not
        // played, so they do not end it.
        while (failure.empty()) {
            Seat& seat = *seats[static_cast<std::size_t>(s)];
            ComDiscardChooser& me = seat.chooser;
            if (chance(3)) {
                const CardId c = kSoakCards[static_cast<std::size_t>(
                    platform::random(static_cast<int>(kSoakCards.size()) - 1))];
                me.set_card_state(c, 1);
            }
            if (!skip_draw) {
                // Read before the draw, so that it tells the state the draw started from.
                const bool bent = std::any_of(kSoakCards.begin(), kSoakCards.end(),
                                              [&](CardId c) { return me.card_state(c) == 1; });
                if (!me.draw_plain()) break;   // the wall is exhausted
                ++t.draws;
                if (bent) ++t.card_draws;
                failure = check("draw");
                if (!failure.empty()) break;
                if (me.is_complete()) ++t.self_draw_wins;
                // A sleeve trick played in the turn: a hand tile goes back for the next draw.
                if (me.card_state(card::kSleeveTrick) == 1 && rec(s).hand_count > 0) {
                    // The slot lies in 0 to hand_count - 1, which is why an empty hand is ruled
                    // out first.
                    const int slot = platform::random(rec(s).hand_count - 1);
                    if (me.draw_swapping(slot)) ++t.swaps;
                    me.set_card_state(card::kSleeveTrick, 0);
                    failure = check("swap");
                    if (!failure.empty()) break;
                }
            }
            skip_draw = false;

            // Reach when the hand allows it; then the tile just drawn goes each turn.
            bool reaching = false;
            int tenpai_index = kNoIndex;
            // The order of the branches matters: a seat already in reach must throw the tile just
            // drawn, and only a seat that could wait gets the even chance of reach. When that
            // chance fails, the turn falls through to the ordinary choices, one in twenty of them
            // random.
            if (me.reach_state() >= kReach) {
                me.choose_last();
            } else if ((tenpai_index = me.first_tenpai_discard()) != kNoIndex && chance(50)) {
                reaching = true;
                if (!me.set_position(tenpai_index)) failure = "reach position refused";
            } else if (chance(5)) {
                me.choose_random();
            } else {
                me.choose_discard();
            }
            const int p = me.cursor_position();
            if (p < 0 || p >= rec(s).hand_count) {
                failure = "chosen position " + std::to_string(p) + " outside the hand";
                break;
            }
            // Tile and river place must be read before discard(), which changes both the hand and
            // the river; the comparison afterwards relies on them.
            const TileId tile = me.hand_tile(p);
            const int river_index = me.next_discard_index();
            if (rec(s).river_count == kRiverSlots) ++t.full_rivers;   // takes the last place
            if (!me.discard(p)) {
                failure = "discard refused at river " + std::to_string(rec(s).river_count);
                break;
            }
            if (me.river_tile(river_index) != tile) {
                failure = "discard not at river place " + std::to_string(river_index);
                break;
            }
            me.after_discard();
            ++t.discards;
            if (reaching) {
                // Reach comes after the discard because it takes the river place of the tile
                // thrown with it.
                ASSERT_TRUE(me.declare_reach(river_index));
                ++t.reaches;
            }
            failure = check("discard");
            if (!failure.empty()) break;

            // Calls in turn order; the first pon takes the turn.
            int next = (s + 1) % kSeatCount;
            for (int k = 1; k < kSeatCount; ++k) {
                const int o = (s + k) % kSeatCount;
                Seat& other = *seats[static_cast<std::size_t>(o)];
                // A seat that can win on the tile would win rather than pon; the soak plays
                // no wins, so it passes.
                if (other.claims.can_ron(tile)) {
                    ++t.ron_chances;
                    continue;
                }
                // A seat in reach may not call. wants_pon() is asked last, only for a pon that is
                // possible.
                if (other.claims.reach_state() == kNoReach && other.claims.can_pon(tile) &&
                    other.decider.wants_pon()) {
                    // Marking the river tile as called keeps check() from counting it twice, once
                    // in the river and once in the caller's set.
                    ASSERT_TRUE(seat.claims.unmark_and_mark_called(river_index));
                    ASSERT_TRUE(other.claims.pon(tile));
                    ++t.pons;
                    next = o;
                    // The caller had eight tiles; two of them join the called one, so six in hand
                    // and three in the set make the nine of a full turn. It must discard without
                    // drawing.
                    skip_draw = true;
                    failure = check("pon");
                    break;
                }
            }
            s = next;
        }
    }
    EXPECT_EQ(failure, "");
    // The run really exercised what it claims to.
    EXPECT_GT(t.draws, kHands * 30L);
    // Needs an average above 30 discards a hand, more than 300,000 in all, so hands that regularly
    // broke off early would show.
    EXPECT_GT(t.discards, kHands * 30L);
    EXPECT_GT(t.reaches, 0);
    EXPECT_GT(t.pons, 0);
    EXPECT_GT(t.self_draw_wins, 0);
    EXPECT_GT(t.ron_chances, 0);
    EXPECT_GT(t.card_draws, 0);
    EXPECT_GT(t.swaps, 0);
    RecordProperty("draws", std::to_string(t.draws));
    std::cout << "draws " << t.draws << ", discards " << t.discards << ", reaches " << t.reaches
              << ", pons " << t.pons << ", self-draw wins " << t.self_draw_wins
              << ", ron chances " << t.ron_chances << ", card draws " << t.card_draws << ", swaps " << t.swaps
              << ", full rivers " << t.full_rivers << '\n';
}

}  // namespace
}  // namespace players::test
