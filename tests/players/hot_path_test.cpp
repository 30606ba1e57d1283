// The seats' quick ways through the rules against the plain way of working the same answer
// out: a packed count for the discard choice, whole-hand copies for the win, ron and count
// tests. Hands are drawn from a fixed seed and include jokers, called sets and stale tiles in
// the slots past the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <string>
#include <vector>

#include "players/com_discard_chooser.h"
#include "players/com_personality.h"
#include "players/seat_actions.h"
#include "players/seat_claims.h"
#include "seat_test_support.h"

namespace players::test {
namespace {

using mosaiq::kJoker;
using mosaiq::kNoTile;

// Answers from a list, clamped to the range asked as the platform does, noting each range.
struct ListDice {
    const std::vector<int>& values;
    std::size_t next = 0;
    std::vector<int> limits;
    int roll(int n) {
        if (n <= 0) return 0;
        limits.push_back(n);
        const int v = next < values.size() ? values[next++] : 0;
        return std::clamp(v, 0, n);
    }
};

// The discard choice as the rules state it: kinds filed by how often the nine slots hold
// them, favourites (kinds held in the slots in use) kept out of the files.
int reference_choice(const SeatRecord& r, CharacterId character, ListDice& dice) {
    const ComPersonality& persona = personality_of(character);
    const int n = std::clamp(r.hand_count, 0, kHandSlots);
    const auto find = [&](TileId kind) {
        for (int i = 0; i < n; ++i) {
            if (r.hand[static_cast<std::size_t>(i)].tile == kind) return i;
        }
        return kNoIndex;
    };
    std::array<TileId, kMaxFavourites> favourites{kNoTile, kNoTile, kNoTile};
    int held = 0;
    std::uint32_t favourite_set = 0;
    if (persona.favourite_count() > 0 && r.river_count <= persona.river_limit) {
        const mosaiq::TileCharacterTable tiles;
        for (int f = 0; f < persona.favourite_count(); ++f) {
            const TileId kind = tiles.tile_of(persona.favourites[static_cast<std::size_t>(f)]);
            if (kind < mosaiq::kFirstKind || kind > mosaiq::kLastKind || find(kind) == kNoIndex)
                continue;
            favourites[static_cast<std::size_t>(held++)] = kind;
            favourite_set |= 1u << kind;
        }
    }
    std::array<int, 11> held_of{};
    for (const TileSlot& slot : r.hand) ++held_of[valid_tile_kind(slot.tile) ? slot.tile : 10];
    std::array<std::uint32_t, 10> groups{};
    for (TileId kind = 1; kind <= 9; ++kind)
        groups[static_cast<std::size_t>(held_of[static_cast<std::size_t>(kind)])] |=
            (1u << kind) & ~favourite_set;
    const auto pick = [&](std::uint32_t group) {
        for (int skip = dice.roll(std::popcount(group) - 1); skip > 0; --skip) group &= group - 1;
        return static_cast<TileId>(std::countr_zero(group));
    };
    TileId kind = kNoTile;
    if (std::popcount(groups[4]) == 2) {
        kind = pick(groups[4]);
    } else if (groups[1] != 0) {
        kind = pick(groups[1]);
    } else if (groups[4] != 0) {
        kind = pick(groups[4]);
    } else if (std::popcount(groups[5]) == 1) {
        kind = std::countr_zero(groups[5]);
    } else if (groups[2] != 0) {
        kind = pick(groups[2]);
    } else {
        const int m = std::popcount(groups[3]);
        const int roll = dice.roll(99);
        int j = 0;
        if (roll < persona.last_resort_threshold && groups[7] == 0 && groups[6] == 0 && m >= 2) {
            const int i = dice.roll(m - 1);
            j = i == 0 ? 0 : dice.roll(i - 1);
        } else if (held > 0) {
            j = dice.roll(held - 1);
        }
        kind = favourites[static_cast<std::size_t>(j)];
    }
    return kind == kNoTile ? dice.roll(r.hand_count - 1) : find(kind);
}

class HotPathTest : public SeatTest {
protected:
    // A hand of `count` tiles in use, kinds weighted so that pairs, threes and more come up,
    // jokers now and then; the slots past it empty or, now and then, holding a stale tile.
    void deal_random(int seat, int count, int melds) {
        SeatRecord* r = table.seat(seat);
        std::uniform_int_distribution<int> kind(1, 9);
        std::uniform_int_distribution<int> percent(0, 99);
        const int few = kind(gen);   // a second, likelier kind
        for (int i = 0; i < kHandSlots; ++i) {
            const int p = percent(gen);
            TileId t = p < 8 ? kJoker : p < 40 ? few : p < 55 ? 1 + few % 9 : kind(gen);
            if (i >= count) t = percent(gen) < 15 ? kind(gen) : kNoTile;
            r->hand[static_cast<std::size_t>(i)].tile = t;
        }
        r->hand_count = count;
        for (int m = 0; m < kMeldSlots; ++m) {
            r->melds[static_cast<std::size_t>(m)].tile = m < melds ? kind(gen) : kNoTile;
        }
        r->meld_count = melds;
    }

    std::mt19937 gen{20270103};
};

TEST_F(HotPathTest, DiscardChoiceMatchesTheFiledKindsOverRandomHands) {
    std::uniform_int_distribution<int> value(0, 99);
    for (int trial = 0; trial < 4000; ++trial) {
        const CharacterId character = 1 + trial % 10;
        setup_seat(1, character);
        deal_random(1, 1 + trial % 9, 0);
        table.seat(1)->river_count = trial % 12;
        std::vector<int> values(8);
        for (int& v : values) v = value(gen);

        ListDice reference{values, 0, {}};
        const int expected = reference_choice(rec(1), character, reference);
        random.clear();
        for (int v : values) random.push({v});
        ComDiscardChooser chooser(table, 1);
        ASSERT_TRUE(chooser.choose_discard());
        ASSERT_EQ(chooser.cursor_position(), expected) << "trial " << trial;
        ASSERT_EQ(random.limits, reference.limits) << "trial " << trial;
    }
}

// One chooser asked again and again, as a match asks it, while its seat changes hands, the
// character changes and the tile table is loaded again with the characters on other kinds:
// the favourites it keeps must follow.
TEST_F(HotPathTest, DiscardChoiceFollowsCharacterAndTileTableChanges) {
    const std::string shifted =
        "KURUMI,1\r\nTSUBAKI,2\r\nROSALIE,3\r\nSHIORI,4\r\nNINA,5\r\nHONOKA,6\r\n"
        "ELISE,7\r\nORCHID,8\r\nAOI,9\r\n";
    std::uniform_int_distribution<int> value(0, 99);
    ComDiscardChooser chooser(table, 2);
    setup_seat(2, mosaiq::kTsubaki);
    int favourite_picks = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        if (trial % 50 == 0) setup_seat(2, 1 + (trial / 50) % 9);
        if (trial % 120 == 60) {
            ASSERT_TRUE(mosaiq::TileCharacterTable{}.load_bytes(shifted).ok);
        }
        if (trial % 120 == 0) load_standard_tiles();
        const CharacterId character = rec(2).character;
        deal_random(2, 9, 0);
        // Threes only now and then, so that the last resort hands out a favourite.
        if (trial % 4 == 0) {
            for (int i = 0; i < 9; ++i)
                table.seat(2)->hand[static_cast<std::size_t>(i)].tile = 1 + (trial / 4 + i / 3 * 3) % 9;
        }
        table.seat(2)->river_count = trial % 5;
        std::vector<int> values(8);
        for (int& v : values) v = value(gen);

        ListDice reference{values, 0, {}};
        const int expected = reference_choice(rec(2), character, reference);
        random.clear();
        for (int v : values) random.push({v});
        ASSERT_TRUE(chooser.choose_discard());
        ASSERT_EQ(chooser.cursor_position(), expected) << "trial " << trial;
        ASSERT_EQ(random.limits, reference.limits) << "trial " << trial;
        if (reference.limits.size() >= 2 && reference.limits[0] == 99) ++favourite_picks;
    }
    EXPECT_GT(favourite_picks, 100);
}

TEST_F(HotPathTest, CountInHandReadsOnlyTheSlotsInUse) {
    struct Case {
        const char* hand;
        int count;
        TileId tile;
        int expected;
    };
    const Case cases[] = {
        {"1 1 2 2 2 3 J 9 9", 9, 2, 3},
        {"1 1 2 2 2 3 J 9 9", 9, kJoker, 1},
        {"1 1 2 2 2 3 J 9 9", 4, 2, 2},   // stale tiles past the hand do not count
        {"1 1 2 2 2 3 J 9 9", 0, 1, 0},
        {"5 5 5 5 5 5 5 5 5", 9, 5, 9},
        {"5 5 5 5 5 5 5 5 5", 9, kNoTile, 0},   // no kind, no count
        {"5 5 5 5 5 5 5 5 5", 12, 5, 9},        // a count past the slots reads the nine
        {"5 5 5 5 5 5 5 5 5", -1, 5, 0},        // a count below zero reads none
        {"3 1 3 1 3 1 3 1 3", 8, 3, 4},         // the last slot is past an eight-tile hand
    };
    setup_seat(2, mosaiq::kNina);
    for (const Case& c : cases) {
        give(2, c.hand);
        table.seat(2)->hand_count = c.count;
        EXPECT_EQ(SeatHand(table, 2).count_in_hand(c.tile), c.expected) << c.hand << " / " << c.count;
    }
}

TEST_F(HotPathTest, WinAndRonTestsSeeTheTilesInUseWithTheirCalledSets) {
    ASSERT_TRUE(mosaiq::YakuTable{}
                    .load_bytes("Three of a kind,50,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,RANDOM,"
                                "RANDOM,RANDOM\r\n")
                    .ok);
    const mosaiq::YakuTable yaku;
    for (int trial = 0; trial < 3000; ++trial) {
        const int melds = (trial % 4 == 3) ? 3 : (trial % 7 == 6 ? 6 : 0);
        const int count = std::clamp(9 - melds - (trial % 5 == 4 ? 1 : 0), 0, 9);
        setup_seat(3, mosaiq::kHonoka);
        deal_random(3, count, melds);
        // Hands with three of a kind twice now and then, so that some of them win.
        if (trial % 3 == 0 && count >= 6) {
            for (int i = 0; i < 6; ++i) table.seat(3)->hand[static_cast<std::size_t>(i)].tile = 1 + i / 3;
        }
        const SeatRecord& r = rec(3);
        // Hand tiles in use, then the called sets, up to nine places; joker for the rest.
        std::array<TileId, 9> nine{};
        nine.fill(kJoker);
        std::size_t k = 0;
        for (int h = 0; h < r.hand_count && k < 9; ++h) nine[k++] = r.hand[static_cast<std::size_t>(h)].tile;
        for (int m = 0; m < r.meld_count && k < 9; ++m) nine[k++] = r.melds[static_cast<std::size_t>(m)].tile;
        EXPECT_EQ(SeatActions(table, 3).is_complete(), yaku.wins(nine)) << "trial " << trial;

        std::array<TileId, 8> eight{};
        std::copy_n(nine.begin(), 8, eight.begin());
        if (r.hand_count + r.meld_count < 8) {
            for (std::size_t i = static_cast<std::size_t>(r.hand_count + r.meld_count); i < 8; ++i)
                eight[i] = kNoTile;
        }
        const TileMask waits = yaku.analyse_waits(eight).waits;
        const SeatClaims claims(table, 3);
        for (TileId tile = 1; tile <= 9; ++tile) {
            EXPECT_EQ(claims.can_ron(tile), (waits >> (tile - 1) & 1u) != 0)
                << "trial " << trial << " tile " << tile;
        }
    }
}

// The tenpai search against the eight tiles left by each discard in the order it tries them
// (a preferred tile, the newest tile, then from the left), over hands with and without called
// sets; the computer's yes to a candidate is a roll below its character's threshold.
TEST_F(HotPathTest, TenpaiSearchMatchesTheEightLeftByEachDiscard) {
    ASSERT_TRUE(mosaiq::YakuTable{}
                    .load_bytes("Three of a kind,50,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,RANDOM,"
                                "RANDOM,RANDOM\r\n")
                    .ok);
    const mosaiq::YakuTable yaku;
    std::uniform_int_distribution<int> value(0, 99);
    int found = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const int melds = trial % 5 == 4 ? 3 : 0;
        const int count = 9 - melds - (trial % 11 == 10 ? 1 : 0);
        setup_seat(1, mosaiq::kKurumi);
        deal_random(1, count, melds);
        if (trial % 2 == 0) {
            // Two sets and a pair plus one: tenpai after the right discard, now and then.
            for (int i = 0; i < 6 && i < count; ++i)
                table.seat(1)->hand[static_cast<std::size_t>(i)].tile = 1 + (trial / 2 + i / 3 * 4) % 9;
        }
        const std::uint8_t first_only = trial % 4 < 2 ? 1 : 0;
        const int preferred = trial % 2 == 0 ? kNoIndex : trial % 9;
        std::vector<int> rolls(9);
        for (int& v : rolls) v = value(gen);
        const int threshold = personality_of(mosaiq::kKurumi).accept_threshold;

        const SeatRecord& r = rec(1);
        std::size_t next_roll = 0;
        const auto accepted = [&] { return first_only == 1 || rolls[next_roll++] < threshold; };
        const auto eight_of = [&](int skip) {
            std::array<TileId, 8> eight{};
            std::size_t k = 0;
            for (int m = 0; m < r.meld_count; ++m) eight[k++] = r.melds[static_cast<std::size_t>(m)].tile;
            for (int h = 0; h < r.hand_count; ++h)
                if (h != skip && k < 8) eight[k++] = r.hand[static_cast<std::size_t>(h)].tile;
            return eight;
        };
        int expected = kNoIndex;
        TileMask expected_out = 0;
        if (r.hand_count + r.meld_count == 9) {
            bool done = false;
            if (preferred >= 0 && preferred < r.hand_count) {
                const mosaiq::WaitResult w = yaku.analyse_waits(eight_of(preferred));
                if (w.tenpai == 1) expected_out |= w.waits;
                if (w.tenpai == 1 && first_only == 1) {
                    expected = preferred;
                    done = true;
                }
            }
            std::vector<int> order{r.hand_count - 1};
            for (int i = 0; i < r.hand_count - 1; ++i) order.push_back(i);
            for (std::size_t k = 0; k < order.size() && !done; ++k) {
                const mosaiq::WaitResult w = yaku.analyse_waits(eight_of(order[k]));
                if (w.tenpai != 1) continue;
                expected_out |= w.waits;
                if (accepted()) {
                    expected = order[k];
                    done = true;
                }
            }
            if (!done) expected_out = 0;
        } else if (r.hand_count + r.meld_count == 8) {
            const mosaiq::WaitResult w = yaku.analyse_waits(eight_of(kNoIndex));
            if (w.tenpai == 1 && accepted()) {
                expected = r.hand_count;
                expected_out = w.waits;
            }
        }
        random.clear();
        for (int v : rolls) random.push({v});
        TileMask out = 0xFFFF;
        EXPECT_EQ(SeatActions(table, 1).find_tenpai_discard(out, first_only, preferred), expected)
            << "trial " << trial;
        EXPECT_EQ(out, expected_out) << "trial " << trial;
        EXPECT_EQ(random.limits.size(), next_roll) << "trial " << trial;
        if (expected != kNoIndex) ++found;
    }
    EXPECT_GT(found, 200);
}

// A slot holding a value that is no kind counts nothing, however its low byte reads: each
// quick count must answer as for the same slot left empty. The hands are chosen so that
// counting 0x103 as kind 3 would change the answer.
TEST_F(HotPathTest, ValuesPastTheByteCountAsNoKind) {
    ASSERT_TRUE(mosaiq::YakuTable{}
                    .load_bytes("Three of a kind,50,AOI,AOI,AOI,KURUMI,KURUMI,KURUMI,RANDOM,"
                                "RANDOM,RANDOM\r\n")
                    .ok);
    struct Answers {
        bool complete = false;
        int tenpai = kNoIndex;
        TileMask waits = 0;
        std::vector<bool> ron;
        int choice = kNoIndex;
        bool operator==(const Answers&) const = default;
    };
    const auto ask = [&](const char* text) {
        Answers a;
        SeatActions actions(table, 1);
        a.complete = actions.is_complete();
        a.tenpai = actions.find_tenpai_discard(a.waits, 1, kNoIndex);
        const SeatClaims claims(table, 1);
        for (TileId t = 1; t <= 9; ++t) a.ron.push_back(claims.can_ron(t));
        random.clear();
        random.push({0, 0, 0, 0});
        ComDiscardChooser chooser(table, 1);
        EXPECT_TRUE(chooser.choose_discard()) << text;
        a.choice = chooser.cursor_position();
        return a;
    };
    const char* hands[] = {"1 1 1 3 3 3 5 5 5", "1 1 1 3 3 3 5 5", "3 1 1 1 2 2 2 5 5",
                           "3 2 2 2 4 4 4 6 6"};
    int changed = 0;
    for (const char* text : hands) {
        for (const TileId odd : {0x103, -253, 0x100, 0x1FF}) {
            setup_seat(1, mosaiq::kKurumi);
            give(1, text);
            const Answers whole = ask(text);
            table.seat(1)->hand[0].tile = odd;
            const Answers with_odd = ask(text);
            table.seat(1)->hand[0].tile = kNoTile;
            const Answers with_empty = ask(text);
            EXPECT_EQ(with_odd, with_empty) << text << " / " << odd;
            if (!(whole == with_empty)) ++changed;
        }
    }
    EXPECT_EQ(changed, 16);   // every hand's answers depend on its first tile
}

// A table rolls seeded dice without the virtual call: the same numbers as through it, and
// dice taken later, seeded or not, replace them at once.
TEST(TableDice, RollsFollowTheDiceTakenLast) {
    struct Hidden final : platform::Dice {
        platform::SeededDice inner{5};
        int roll(int n) override { return inner.roll(n); }
    };
    Table table;
    EXPECT_EQ(table.seeded_dice, nullptr);   // the program's own dice, through the interface
    platform::SeededDice seeded(5);
    table.use_dice(seeded);
    ASSERT_EQ(table.seeded_dice, &seeded);
    Hidden hidden;
    for (const int n : {0, -3, 1, 5, 81, 99, 1 << 30}) EXPECT_EQ(table.roll(n), hidden.roll(n)) << n;
    Table copy = table;   // shares the dice, so it rolls on where the table stopped
    EXPECT_EQ(copy.roll(99), hidden.roll(99));
    table.use_dice(hidden);
    EXPECT_EQ(table.seeded_dice, nullptr);
    EXPECT_EQ(table.roll(1000), seeded.roll(1000)) << "rolled the seeded dice after they were replaced";
}

}  // namespace
}  // namespace players::test
