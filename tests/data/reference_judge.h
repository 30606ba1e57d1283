// A slow judge written straight from what a winning hand means, to check the fast one against.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/tile_character_table.h"
#include "data/yaku_table.h"

namespace mosaiq::test {

using Counts = std::array<int, kTileKindCount>;

struct ReferenceResult {
    int record = -1;            // index of the yaku that matched, -1 for none
    bool complete = false;
    std::int64_t value = 0;
};

// Lays the tiles on the places one by one: a fixed place takes its kind or a joker; each
// group of three any-triple places takes three tiles of one kind, jokers standing in; the
// free places take whatever is left.
inline bool reference_fits(const std::array<TileId, 9>& pattern, Counts tiles) {
    std::vector<TileId> fixed;
    int any = 0;
    int free = 0;
    for (TileId p : pattern) {
        if (p >= kFirstKind && p <= kLastKind) {
            fixed.push_back(p);
        } else if (p == kAnyTriplePlace) {
            ++any;
        } else {
            ++free;
        }
    }
    if (any != 0 && any != 3 && any != 6) return false;
    const int groups = any / 3;

    // Triples of the group at `g`, kinds not below `min_kind` (the groups are interchangeable).
    std::function<bool(int, int)> lay_groups = [&](int g, int min_kind) -> bool {
        if (g == groups) {
            int left = 0;
            for (int c : tiles) left += c;
            return left == free;
        }
        for (int k = min_kind; k <= kLastKind; ++k) {
            for (int real = 0; real <= 3; ++real) {
                if (tiles[k] < real || tiles[kJoker] < 3 - real) continue;
                tiles[k] -= real;
                tiles[kJoker] -= 3 - real;
                const bool ok = lay_groups(g + 1, k);
                tiles[k] += real;
                tiles[kJoker] += 3 - real;
                if (ok) return true;
            }
        }
        return false;
    };
    std::function<bool(std::size_t)> lay_fixed = [&](std::size_t i) -> bool {
        if (i == fixed.size()) return lay_groups(0, kFirstKind);
        for (TileId use : {fixed[i], kJoker}) {
            if (tiles[use] == 0) continue;
            --tiles[use];
            const bool ok = lay_fixed(i + 1);
            ++tiles[use];
            if (ok) return true;
        }
        return false;
    };
    return lay_fixed(0);
}

// Three sets of three identical tiles, jokers standing in; a set of jokers alone may be read
// as any kind. The value is the best over every way of reading the hand.
inline std::optional<std::int64_t> reference_plain(Counts tiles, int sets_left,
                                                   const std::array<std::int32_t, 10>& values) {
    int first = -1;
    for (int k = kFirstKind; k <= kLastKind; ++k) {
        if (tiles[k] > 0) {
            first = k;
            break;
        }
    }
    if (sets_left == 0) {
        if (first == -1 && tiles[kJoker] == 0) return std::int64_t{0};
        return std::nullopt;
    }
    std::optional<std::int64_t> best;
    const auto consider = [&](int kind, int real) {
        tiles[kind] -= real;
        tiles[kJoker] -= 3 - real;
        if (auto rest = reference_plain(tiles, sets_left - 1, values)) {
            const std::int64_t v = *rest + values[kind];
            if (!best || v > *best) best = v;
        }
        tiles[kind] += real;
        tiles[kJoker] += 3 - real;
    };
    if (first != -1) {
        for (int real = 1; real <= 3; ++real) {
            if (tiles[first] >= real && tiles[kJoker] >= 3 - real) consider(first, real);
        }
    } else if (tiles[kJoker] >= 3) {
        for (int k = kFirstKind; k <= kLastKind; ++k) consider(k, 0);
    }
    return best;
}

class ReferenceJudge {
public:
    // Snapshot of the loaded tables.
    ReferenceJudge() {
        const YakuTable yaku;
        for (int i = 0; i < yaku.count(); ++i) patterns_.push_back(yaku.record(i).pattern);
        const TileCharacterTable tiles;
        for (TileId t = 0; t < kTileKindCount; ++t) values_[t] = tiles.value_of(t);
    }

    ReferenceResult evaluate(const Counts& tiles) const {
        ReferenceResult r;
        int total = 0;
        for (int c : tiles) total += c;
        if (total != 9) return r;
        for (std::size_t i = 0; i < patterns_.size(); ++i) {
            if (reference_fits(patterns_[i], tiles)) {
                r.record = static_cast<int>(i);
                r.complete = true;
                return r;
            }
        }
        if (auto v = reference_plain(tiles, 3, values_)) {
            r.complete = true;
            r.value = *v;
        }
        return r;
    }

private:
    std::vector<std::array<TileId, 9>> patterns_;
    std::array<std::int32_t, 10> values_{};
};

// Every multiset of `size` tiles with at most `max_jokers` jokers, as counts per tile id.
inline void for_each_hand(int size, int max_jokers, const std::function<void(const Counts&)>& f) {
    Counts c{};
    std::function<void(int, int)> fill = [&](int kind, int left) {
        if (kind == kLastKind) {
            c[kind] = left;
            f(c);
            c[kind] = 0;
            return;
        }
        for (int n = 0; n <= left; ++n) {
            c[kind] = n;
            fill(kind + 1, left - n);
        }
        c[kind] = 0;
    };
    for (int j = 0; j <= std::min(max_jokers, size); ++j) {
        c[kJoker] = j;
        fill(kFirstKind, size - j);
    }
}

}  // namespace mosaiq::test
