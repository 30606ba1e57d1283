// The strong player's outlook over every closed hand: numbering the hands, then playing each
// on backwards from the last draw.
#include "players/strong_outlook.h"

#include <algorithm>
#include <array>
#include <span>

#include "data/rules_state.h"

namespace players {
namespace {

using mosaiq::kJoker;
using mosaiq::kTileKindCount;
using mosaiq::TileCounts;

// Gives every hand of eight or nine tiles a number and works out what each is worth for each count
// of draws left. Numbering holds the links between hands that differ by one tile; it depends on no
// rule, so one copy serves all threads. build() fills the value tables from zero draws upward,
// since a hand waiting with d draws needs the nine-tile values for d - 1. Callers get the tables
// through current(), which rebuilds the thread's own set when the rules generation has changed,
// and address them with numbers from rank().
constexpr int kKinds = kTileKindCount;
constexpr int kMaxTiles = 9;
constexpr int kCopies = 9;
// One joker plus nine copies of each of the other nine kinds: 1 + 9 * 9 = 82.
constexpr int kSetSize = 82;

constexpr int binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    long long r = 1;
    // Each division is exact, because after step i the value is itself a binomial. For binomial(5,
    // 2) it runs 4, then 4 * 5 / 2 = 10.
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return static_cast<int>(r);
}
// Multisets of n tiles over k kinds.
constexpr int multisets(int n, int k) { return k == 0 ? (n == 0 ? 1 : 0) : binomial(n + k - 1, k - 1); }

// Ranks index tables of these sizes, so a mismatch would send lookups out of bounds. The counts
// are 24310 and 48620, which both fit the uint16_t entries.
static_assert(multisets(8, kKinds) == HandOutlook::kEight);
static_assert(multisets(9, kKinds) == HandOutlook::kNine);

using Step = std::array<std::array<std::array<int, kMaxTiles + 1>, kMaxTiles + 1>, kKinds - 1>;

// step[i][r][c]: hands that put fewer than c of the r tiles left on kind i come first.
constexpr Step make_step() {
    Step s{};
    for (int i = 0; i < kKinds - 1; ++i) {
        for (int r = 0; r <= kMaxTiles; ++r) {
            int sum = 0;
            for (int c = 0; c <= r; ++c) {
                s[static_cast<std::size_t>(i)][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = sum;
                // Adds the ways to spread the remaining r - c tiles over the later kinds. With two
                // kinds left and r = 3, the entries for c = 0 to 3 are 0, 4, 7 and 9.
                sum += multisets(r - c, kKinds - 1 - i);
            }
        }
    }
    return s;
}
constexpr Step kStep = make_step();

using Counts8 = std::array<std::uint8_t, kKinds>;

// Which hand follows which on a draw or a discard; the same for any rules.
struct Numbering {
    std::vector<std::uint16_t> add;      // eight x kind -> nine
    std::vector<std::uint16_t> remove;   // nine x kind -> eight, kNone without the kind
    // Counts by hand number, the inverse of rank(); build() uses them to get from a number back to
    // tiles.
    std::vector<Counts8> nine_counts;
    std::vector<Counts8> eight_counts;

    // The vectors get their full size first, because record() writes by index in whatever order
    // the hands come up.
    Numbering() {
        add.assign(HandOutlook::kEight * kKinds, HandOutlook::kNone);
        remove.assign(HandOutlook::kNine * kKinds, HandOutlook::kNone);
        nine_counts.resize(HandOutlook::kNine);
        eight_counts.resize(HandOutlook::kEight);
        TileCounts c{};
        enumerate(c, 0, 9);
        enumerate(c, 0, 8);
    }

    // Walks every split of the remaining tiles over the remaining kinds. The last kind takes what
    // is left, so each hand has the exact total and is visited once.
    void enumerate(TileCounts& c, int kind, int left) {
        if (kind == kKinds - 1) {
            c[static_cast<std::size_t>(kind)] = left;
            record(c);
            return;
        }
        for (int n = 0; n <= left; ++n) {
            c[static_cast<std::size_t>(kind)] = n;
            enumerate(c, kind + 1, left - n);
        }
        c[static_cast<std::size_t>(kind)] = 0;
    }

    // Takes its own copy because it adds or removes a tile to find each neighbour's number. Hands
    // with several jokers are recorded too, since the numbering counts them.
    void record(TileCounts c) {
        const int r = HandOutlook::rank(c);
        int total = 0;
        Counts8 small{};
        for (int k = 0; k < kKinds; ++k) {
            total += c[static_cast<std::size_t>(k)];
            small[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c[static_cast<std::size_t>(k)]);
        }
        if (total == 9) {
            nine_counts[static_cast<std::size_t>(r)] = small;
            for (int k = 0; k < kKinds; ++k) {
                if (c[static_cast<std::size_t>(k)] == 0) continue;
                --c[static_cast<std::size_t>(k)];
                remove[static_cast<std::size_t>(r * kKinds + k)] = static_cast<std::uint16_t>(HandOutlook::rank(c));
                ++c[static_cast<std::size_t>(k)];
            }
        } else {
            eight_counts[static_cast<std::size_t>(r)] = small;
            for (int k = 0; k < kKinds; ++k) {
                ++c[static_cast<std::size_t>(k)];
                add[static_cast<std::size_t>(r * kKinds + k)] = static_cast<std::uint16_t>(HandOutlook::rank(c));
                --c[static_cast<std::size_t>(k)];
            }
        }
    }
};

const Numbering& numbering() {
    // Built on first use; C++ makes this initialisation thread-safe, and the object is const
    // afterwards.
    static const Numbering n;
    return n;
}

// The chance to draw each kind from a fresh wall less the eight tiles held.
std::array<float, kKinds> draw_chances(const Counts8& eight) {
    std::array<float, kKinds> p{};
    for (int k = 0; k < kKinds; ++k) {
        // Holding three of an ordinary kind leaves (9 - 3) / 74, about 0.081. A held joker leaves
        // 0.
        const int cap = k == kJoker ? 1 : kCopies;
        p[static_cast<std::size_t>(k)] =
            static_cast<float>(std::max(0, cap - eight[static_cast<std::size_t>(k)])) / (kSetSize - 8);
    }
    return p;
}

}  // namespace

// Adds up, kind by kind, how many hands come before this one; the last kind follows from the total
// and needs no lookup. Nine tiles all of the last kind give 0, and moving one to the kind before
// it gives 1. Eights and nines are both numbered from 0, so the caller must know which table a
// number belongs to.
int HandOutlook::rank(const TileCounts& counts) {
    int total = 0;
    for (const int c : counts) {
        // Checked before the counts are used as table indices.
        if (c < 0 || c > kMaxTiles) return kNone;
        total += c;
    }
    if (total != 8 && total != 9) return kNone;
    int r = 0;
    int left = total;
    for (int i = 0; i < kKinds - 1; ++i) {
        const int c = counts[static_cast<std::size_t>(i)];
        r += kStep[static_cast<std::size_t>(i)][static_cast<std::size_t>(left)][static_cast<std::size_t>(c)];
        left -= c;
    }
    return r;
}

std::uint16_t HandOutlook::with(int eight, int kind) const {
    return numbering().add[static_cast<std::size_t>(eight * kKinds + kind)];
}

std::uint16_t HandOutlook::without(int nine, int kind) const {
    return numbering().remove[static_cast<std::size_t>(nine * kKinds + kind)];
}

float HandOutlook::after_draw(int nine, int draws) const {
    // Negative counts are valued as no draws, and counts above kMaxDraws as kMaxDraws.
    draws = std::clamp(draws, 0, kMaxDraws);
    return nine_[static_cast<std::size_t>(draws * kNine + nine)];
}

float HandOutlook::after_discard(int eight, int draws) const {
    draws = std::clamp(draws, 0, kMaxDraws);
    return eight_[static_cast<std::size_t>(draws * kEight + eight)];
}

HandOutlook& HandOutlook::thread_outlook() {
    // One per thread, like the judgement memo it is worked out from.
    thread_local HandOutlook outlook;
    return outlook;
}

// May run a full build, on a thread's first use or after a rules change. A reference kept from
// earlier sees its tables rewritten by such a rebuild.
const HandOutlook& HandOutlook::current() {
    HandOutlook& outlook = thread_outlook();
    if (outlook.generation_ != mosaiq::rules_generation()) outlook.build();
    return outlook;
}

// Tells whether current() would return without building.
bool HandOutlook::ready() { return thread_outlook().generation_ == mosaiq::rules_generation(); }

void HandOutlook::build() {
    const Numbering& n = numbering();
    const mosaiq::YakuTable yaku;
    // A negative worth marks a hand that does not win, so a winning hand has to end at 0 or above.
    worth_.assign(kNine, -1.0f);
    for (int h = 0; h < kNine; ++h) {
        const Counts8& small = n.nine_counts[static_cast<std::size_t>(h)];
        if (small[kJoker] > 1) continue;   // one joker in the set: never held
        TileCounts c{};
        std::array<mosaiq::TileId, 9> tiles{};
        std::size_t i = 0;
        for (int k = 0; k < kKinds; ++k) {
            c[static_cast<std::size_t>(k)] = small[static_cast<std::size_t>(k)];
            for (int m = 0; m < small[static_cast<std::size_t>(k)]; ++m) tiles[i++] = static_cast<mosaiq::TileId>(k);
        }
        const std::int32_t value = yaku.value_of_counts(c);
        // A hand can win with a value of 0, which is why wins() is asked as well.
        if (value > 0 || yaku.wins(tiles)) worth_[static_cast<std::size_t>(h)] = static_cast<float>(value) + kWinBonus;
    }

    // What the other seats' discards bring while the hand waits: a win on a discard.
    std::vector<float> on_discard(kEight, 0.0f);
    std::vector<float> keeps_on(kEight, 1.0f);
    std::vector<std::array<float, kKinds>> chances(kEight);
    for (int h = 0; h < kEight; ++h) {
        const auto p = draw_chances(n.eight_counts[static_cast<std::size_t>(h)]);
        chances[static_cast<std::size_t>(h)] = p;
        float hit = 0.0f;
        float gain = 0.0f;
        for (int k = mosaiq::kFirstKind; k <= mosaiq::kLastKind; ++k) {
            const int w = n.add[static_cast<std::size_t>(h * kKinds + k)];
            if (worth_[static_cast<std::size_t>(w)] < 0.0f) continue;
            hit += p[static_cast<std::size_t>(k)];
            gain += p[static_cast<std::size_t>(k)] * worth_[static_cast<std::size_t>(w)];
        }
        // hit grows with each kind that completes the hand, so the product could pass 1; the cap
        // keeps take usable as a chance.
        const float take = std::min(0.95f, kDiscardsToWin * hit);
        // gain / hit is the average worth of a winning tile. With hit 0.1, gain 2 and take 0.3 the
        // result is 0.3 * 20 = 6. The test avoids dividing by zero.
        on_discard[static_cast<std::size_t>(h)] = hit > 0.0f ? take * gain / hit : 0.0f;
        // Chance that the hand goes on to its next draw: neither won on a discard nor ended
        // otherwise.
        keeps_on[static_cast<std::size_t>(h)] = (1.0f - take) * (1.0f - kEndsPerGoAround);
    }

    eight_.assign(static_cast<std::size_t>(kMaxDraws + 1) * kEight, 0.0f);
    nine_.assign(static_cast<std::size_t>(kMaxDraws + 1) * kNine, 0.0f);
    for (int d = 0; d <= kMaxDraws; ++d) {
        float* eight = &eight_[static_cast<std::size_t>(d) * kEight];
        for (int h = 0; h < kEight; ++h) {
            // Skipped rows stay 0. They add nothing to legal hands, because the chance of a joker
            // is 0 once one is held.
            if (n.eight_counts[static_cast<std::size_t>(h)][kJoker] > 1) continue;
            float next = 0.0f;
            // With no draws left next stays 0, and a win on a discard is all the hand can still
            // bring.
            if (d > 0) {
                const float* nine = &nine_[static_cast<std::size_t>(d - 1) * kNine];
                const auto& p = chances[static_cast<std::size_t>(h)];
                for (int k = 0; k < kKinds; ++k)
                    next += p[static_cast<std::size_t>(k)] * nine[n.add[static_cast<std::size_t>(h * kKinds + k)]];
            }
            eight[h] = on_discard[static_cast<std::size_t>(h)] + keeps_on[static_cast<std::size_t>(h)] * next;
        }
        float* nine = &nine_[static_cast<std::size_t>(d) * kNine];
        for (int h = 0; h < kNine; ++h) {
            if (n.nine_counts[static_cast<std::size_t>(h)][kJoker] > 1) continue;
            // A winning nine is cashed in at once and not compared with playing on.
            if (worth_[static_cast<std::size_t>(h)] >= 0.0f) {
                nine[h] = worth_[static_cast<std::size_t>(h)];
                continue;
            }
            float best = 0.0f;
            for (int k = 0; k < kKinds; ++k) {
                const std::uint16_t e = n.remove[static_cast<std::size_t>(h * kKinds + k)];
                // Reads the eight-tile row of the same d, filled just above, because a discard
                // uses up no draw.
                if (e != kNone) best = std::max(best, eight[e]);
            }
            nine[h] = best;
        }
    }
    // Set last, so a build cut short by an exception does not count as current and the next call
    // starts again.
    generation_ = mosaiq::rules_generation();
}

}  // namespace players
