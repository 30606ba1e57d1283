// The judgement of nine- and eight-tile hands against the yaku table, and its memo.
//
// A hand wins by the first pattern of the table its nine tiles can be laid on (a fixed place
// takes its kind or a joker, every three any-triple places take three identical tiles with
// jokers standing in, a free place takes any tile), else as three sets of three identical
// tiles. The judgement works on the per-kind counts: real tiles go to fixed places first (a
// joker can take over any place a real tile would leave), jokers fill the fixed places left,
// then the cheapest sets for the any-triple places are formed from what remains.
#include "data/yaku_table.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "data/rules_state.h"

namespace mosaiq {

namespace {

using Counts = TileCounts;

constexpr int kPlaces = 9;

std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Jokers needed to make `sets` sets of three out of the leftover counts rest[1..9].
int triple_cost(const Counts& rest, int sets) {
    int first = 0;
    int second = 0;
    for (int d = kFirstKind; d <= kLastKind; ++d) {
        const int r = rest[d];
        if (r > first) {
            second = first;
            first = r;
        } else if (r > second) {
            second = r;
        }
    }
    if (sets == 1) return std::max(0, 3 - first);
    const int same_kind = std::max(0, 6 - first);
    const int two_kinds = std::max(0, 3 - first) + std::max(0, 3 - second);
    return std::min(same_kind, two_kinds);
}

// A hand's counts of kinds 1..8 a byte each, kind k in byte k - 1, and its ninth kind: how
// the plans' guarded needs take them.
struct KindBytes {
    std::uint64_t low = 0;
    int ninth = 0;
};

KindBytes kind_bytes(PackedCounts packed) {
    std::uint64_t x = (packed >> 4) & 0xFFFF'FFFFull;
    x = (x | x << 16) & 0x0000'FFFF'0000'FFFFull;
    x = (x | x << 8) & 0x00FF'00FF'00FF'00FFull;
    x = (x | x << 4) & 0x0F0F'0F0F'0F0F'0F0Full;
    return {x, packed_count(packed, kLastKind)};
}

// Tiles the record's fixed places lack in a hand, and the kinds 1..9 that lack some (bit k - 1).
struct Shortfall {
    int missing = 0;
    TileMask kinds = 0;
};

// All kinds at once: a byte of 0x80 + need - have never borrows from the next (both are at
// most 9), and its top bit tells whether the need is met.
Shortfall shortfall(const YakuPlan& plan, const KindBytes& have) {
    constexpr std::uint64_t kLows = 0x0101'0101'0101'0101ull;
    const std::uint64_t guarded = plan.guarded_needs - have.low;
    const std::uint64_t short_by = guarded & (((guarded >> 7) & kLows) * 0x7F);
    const std::uint64_t lacking = ((short_by + 0x7F * kLows) >> 7) & kLows;
    const int ninth = std::max(0, plan.ninth_need - have.ninth);
    Shortfall s;
    s.missing = static_cast<int>((short_by * kLows) >> 56) + ninth;
    // Byte k's low bit to bit k: every product bit comes from one pair, so nothing carries.
    s.kinds = static_cast<TileMask>(((lacking * 0x0102'0408'1020'4080ull) >> 56) |
                                    (unsigned{ninth > 0} << (kLastKind - kFirstKind)));
    return s;
}

// Whether nine counted tiles can be laid on the record's places.
bool fits(const YakuPlan& plan, const Counts& have, const KindBytes& bytes) {
    const int jokers = have[kJoker];
    const int missing = shortfall(plan, bytes).missing;
    if (missing > jokers) return false;
    if (plan.any_places == 0) return true;
    if (plan.any_places != 3 && plan.any_places != 6) return false;
    Counts rest = have;
    for (int i = 0; i < plan.kind_count; ++i) {
        rest[plan.kinds[i]] = std::max(0, rest[plan.kinds[i]] - plan.needs[i]);
    }
    return triple_cost(rest, plan.any_places / 3) <= jokers - missing;
}

// Three sets of three identical tiles; a kind of c tiles makes ceil(c / 3) sets, jokers
// complete them, and jokers left over make sets of their own, read as the best kind.
int plain_sets(const Counts& have) {
    int sets = 0;
    for (int d = kFirstKind; d <= kLastKind; ++d) sets += (have[d] + 2) / 3;
    return sets;
}

bool plain_hand(const Counts& have, std::int64_t& value) {
    const auto& tiles = rules_state().tiles;
    int sets = 0;
    int real = 0;
    std::int64_t sum = 0;
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (int d = kFirstKind; d <= kLastKind; ++d) {
        const int c = have[d];
        const int n = (c + 2) / 3;
        sets += n;
        real += c;
        sum += std::int64_t{n} * tiles[d].value;
        best = std::max<std::int64_t>(best, tiles[d].value);
    }
    if (sets > 3 || real + have[kJoker] != kPlaces) return false;
    value = sum + (3 - sets) * best;
    return true;
}

Counts unpack(PackedCounts packed) {
    Counts have{};
    for (int kind = 0; kind < kTileKindCount; ++kind) {
        have[static_cast<std::size_t>(kind)] = packed_count(packed, kind);
    }
    return have;
}

// Caller-given counts packed, when they are `places` tiles, each count within a hand.
bool pack_counts(const Counts& have, int places, PackedCounts& packed) {
    // Summed without sign: a count far out of range must not overflow; it fails anyway.
    std::uint32_t counted = 0;
    bool in_range = true;
    PackedCounts p = 0;
    for (int kind = 0; kind < kTileKindCount; ++kind) {
        const int c = have[static_cast<std::size_t>(kind)];
        in_range &= static_cast<unsigned>(c) <= static_cast<unsigned>(kPlaces);
        counted += static_cast<std::uint32_t>(c);
        p |= static_cast<PackedCounts>(c & 15) << (4 * kind);
    }
    packed = p;
    return in_range && counted == static_cast<std::uint32_t>(places);
}

// Whether a packed word holds counts of exactly `places` tiles: every nibble of kinds 0..9 at
// most 9 and nothing above them. An exact total of nine or fewer leaves no nibble above 9.
bool packs(PackedCounts packed, int places) {
    if ((packed >> (4 * kTileKindCount)) != 0) return false;
    // Even and odd nibbles summed in bytes (each at most 30), then all five bytes (at most 150).
    constexpr PackedCounts kByteLows = 0x0F'0F0F'0F0Full;
    const PackedCounts pairs = (packed & kByteLows) + ((packed >> 4) & kByteLows);
    return ((pairs * 0x01'0101'0101ull) >> 32 & 0xFF) == static_cast<PackedCounts>(places);
}

constexpr std::int16_t kNotKnown = -3;
constexpr std::int16_t kNotComplete = -2;
constexpr std::int16_t kPlainHand = -1;

// What the memo knows of one set of nine tiles. Both answers sit together: a computer's draw
// asks whether the nine win and which discards leave a wait, and the memo is too large for the
// cache, so each separate table would cost a miss.
struct NineAnswers {
    std::int16_t record = kNotKnown;   // yaku index, or one of the three values above
    std::int16_t discards = -1;        // -1 unknown, else tenpai_discards
};

struct EvaluationMemo {
    std::uint64_t generation = 0;   // of the rules tables the answers were worked out from
    std::vector<NineAnswers> nine;
    std::vector<std::int32_t> value;
    std::vector<std::int16_t> waits;    // -1 unknown, else the WaitResult's mask
    // Ranks worked out since the last reset. Tables are often loaded again after a few
    // judgements (editors, tools, tests), so only those few entries are forgotten then
    // rather than all 120,000.
    std::vector<std::uint32_t> known_records;
    std::vector<std::uint32_t> known_waits;
    std::vector<std::uint32_t> known_discards;
    // The last nine tiles ranked and their rank: a draw asks whether the nine win, then which
    // discards leave a wait, and often again before the discard. A rank depends on the counts
    // alone, so no change of the tables makes it stale.
    PackedCounts last_nine = ~PackedCounts{0};
    std::uint32_t last_nine_rank = 0;
};

TileMask work_out_waits(PackedCounts eight);

// Brings the memo to the tables' generation: on first use it is sized, after a change of the
// tables the answers worked out before are forgotten.
[[gnu::noinline]] void renew(EvaluationMemo& m, std::uint64_t generation) {
    if (m.nine.empty()) {
        using hand_rank_detail::kBinomial;
        constexpr int kRows = hand_rank_detail::kRows;
        m.nine.assign(static_cast<std::size_t>(kBinomial[kRows - 1][kPlaces]), {});
        m.value.assign(m.nine.size(), 0);
        m.waits.assign(static_cast<std::size_t>(kBinomial[kRows - 2][kPlaces - 1]), -1);
    } else {
        if (m.known_records.size() + m.known_discards.size() > m.nine.size() / 8) {
            std::fill(m.nine.begin(), m.nine.end(), NineAnswers{});
            std::fill(m.value.begin(), m.value.end(), 0);
        } else {
            for (const std::uint32_t rank : m.known_records) {
                m.nine[rank].record = kNotKnown;
                m.value[rank] = 0;
            }
            for (const std::uint32_t rank : m.known_discards) m.nine[rank].discards = -1;
        }
        if (m.known_waits.size() > m.waits.size() / 8) {
            std::fill(m.waits.begin(), m.waits.end(), -1);
        } else {
            for (const std::uint32_t rank : m.known_waits) m.waits[rank] = -1;
        }
        m.known_records.clear();
        m.known_waits.clear();
        m.known_discards.clear();
    }
    m.generation = generation;
}

// Constant-initialised: the memo is asked on every judgement, so it needs no first-use check.
// One per thread: matches played side by side each fill their own, and the tables they are
// worked out from stay read-only while matches run.
constinit thread_local EvaluationMemo the_memo;

// Inside every lookup, the renewal apart: a call for a comparison would cost more than it.
[[gnu::always_inline]] inline EvaluationMemo& memo() {
    const std::uint64_t generation = rules_generation();
    if (the_memo.generation != generation) renew(the_memo, generation);
    return the_memo;
}

// Kinds 1..9 that make an eight-tile hand fit the record. The added tile either fills a
// fixed place that is short (one joker fewer needed there) or joins the leftovers.
TileMask record_waits(const YakuPlan& plan, const Counts& have, const KindBytes& bytes) {
    const int jokers = have[kJoker];
    const Shortfall lack = shortfall(plan, bytes);
    const int missing = lack.missing;
    const TileMask short_kinds = lack.kinds;
    if (missing > jokers + 1) return 0;
    if (plan.any_places == 0) return missing <= jokers ? kAllKindsMask : short_kinds;
    if (plan.any_places != 3 && plan.any_places != 6) return 0;
    const int sets = plan.any_places / 3;
    Counts rest = have;
    for (int i = 0; i < plan.kind_count; ++i) {
        rest[plan.kinds[i]] = std::max(0, rest[plan.kinds[i]] - plan.needs[i]);
    }
    TileMask mask = 0;
    if (missing > 0 && triple_cost(rest, sets) <= jokers - (missing - 1)) mask = short_kinds;
    if (missing > jokers) return mask;
    const int spare = jokers - missing;
    int first = 0;
    int second = 0;
    int first_kind = 0;
    for (int d = kFirstKind; d <= kLastKind; ++d) {
        if (rest[d] > first) {
            second = first;
            first = rest[d];
            first_kind = d;
        } else if (rest[d] > second) {
            second = rest[d];
        }
    }
    for (int d = kFirstKind; d <= kLastKind; ++d) {
        const auto bit = static_cast<TileMask>(1u << (d - 1));
        if ((short_kinds & bit) != 0) continue;
        // The two largest leftovers once this tile joins them.
        const int grown = rest[d] + 1;
        int top = first;
        int next = second;
        if (d == first_kind) {
            top = grown;
        } else if (grown > first) {
            top = grown;
            next = first;
        } else {
            next = std::max(second, grown);
        }
        const int cost = sets == 1 ? std::max(0, 3 - top)
                                   : std::min(std::max(0, 6 - top),
                                              std::max(0, 3 - top) + std::max(0, 3 - next));
        if (cost <= spare) mask |= bit;
    }
    return mask;
}

std::size_t nine_rank(EvaluationMemo& m, PackedCounts nine) {
    if (nine != m.last_nine) {
        m.last_nine = nine;
        m.last_nine_rank = static_cast<std::uint32_t>(rank_of(nine));
    }
    return m.last_nine_rank;
}

// Works out and keeps what judged answers for a hand the memo does not know yet. Apart from
// the lookups, which stay small enough to need no saved registers.
[[gnu::noinline]] std::int16_t judge_anew(EvaluationMemo& m, PackedCounts nine,
                                          std::size_t rank) {
    const RulesState& state = rules_state();
    const Counts have = unpack(nine);
    const KindBytes bytes = kind_bytes(nine);
    m.known_records.push_back(static_cast<std::uint32_t>(rank));
    m.nine[rank].record = kNotComplete;
    for (int i = 0; i < state.yaku_count; ++i) {
        if (fits(state.plans[i], have, bytes)) {
            m.nine[rank].record = static_cast<std::int16_t>(i);
            break;
        }
    }
    std::int64_t value = 0;
    if (m.nine[rank].record == kNotComplete && plain_hand(have, value)) {
        m.nine[rank].record = kPlainHand;
        m.value[rank] = saturate(value);
    }
    return m.nine[rank].record;
}

// The memo's answer for nine counted tiles: a yaku index, kPlainHand or kNotComplete.
std::int16_t judged(EvaluationMemo& m, PackedCounts nine, std::size_t rank) {
    const std::int16_t known = m.nine[rank].record;
    return known != kNotKnown ? known : judge_anew(m, nine, rank);
}

// The same for the waits of eight tiles, and for the discards of nine below.
[[gnu::noinline]] std::int16_t wait_anew(EvaluationMemo& m, PackedCounts eight,
                                         std::size_t rank) {
    m.known_waits.push_back(static_cast<std::uint32_t>(rank));
    m.waits[rank] = static_cast<std::int16_t>(work_out_waits(eight));
    return m.waits[rank];
}

// The memo's answer for eight counted tiles.
WaitResult waits_of(PackedCounts eight) {
    EvaluationMemo& m = memo();
    const auto rank = static_cast<std::size_t>(rank_of(eight));
    std::int16_t waits = m.waits[rank];
    if (waits < 0) waits = wait_anew(m, eight, rank);
    WaitResult result;
    if (waits != 0) {
        result.waits = static_cast<TileMask>(waits);
        result.tenpai = 1;
    }
    return result;
}

[[gnu::noinline]] std::int16_t discards_anew(EvaluationMemo& m, PackedCounts nine,
                                             std::size_t rank) {
    m.known_discards.push_back(static_cast<std::uint32_t>(rank));
    std::uint16_t kinds = 0;
    for (int kind = 0; kind < kTileKindCount; ++kind) {
        if (packed_count(nine, kind) > 0 &&
            waits_of(nine - (PackedCounts{1} << (4 * kind))).tenpai == 1) {
            kinds = static_cast<std::uint16_t>(kinds | 1u << kind);
        }
    }
    m.nine[rank].discards = static_cast<std::int16_t>(kinds);
    return m.nine[rank].discards;
}

// Kinds of which one discard leaves the nine counted tiles tenpai.
std::uint16_t discards_of(PackedCounts nine) {
    EvaluationMemo& m = memo();
    const std::size_t rank = nine_rank(m, nine);
    std::int16_t kinds = m.nine[rank].discards;
    if (kinds < 0) kinds = discards_anew(m, nine, rank);
    return static_cast<std::uint16_t>(kinds);
}

}  // namespace

TileCounts YakuTable::count(std::span<const TileId> tiles) {
    Counts have{};
    for (const TileId t : tiles) {
        if (t >= 0 && t < kTileKindCount) ++have[static_cast<std::size_t>(t)];
    }
    return have;
}

PackedCounts YakuTable::pack(std::span<const TileId, 9> nine) {
    int counted = 0;
    const PackedCounts packed = pack_tiles(nine, counted);
    return counted == kPlaces ? packed : kNotNine;
}

YakuResult YakuTable::evaluate(std::span<const TileId, 9> hand) const {
    static const YakuName kNoYaku(kNoYakuName);
    int counted = 0;
    const PackedCounts nine = pack_tiles(hand, counted);
    YakuResult result;
    result.name = kNoYaku;
    if (counted != kPlaces) return result;
    const RulesState& state = rules_state();
    EvaluationMemo& m = memo();
    const std::size_t rank = nine_rank(m, nine);
    const std::int16_t found = judged(m, nine, rank);
    if (found >= 0) {
        result.name = state.yaku[found].name;
        result.value = state.yaku[found].points;
        result.complete = 1;
    } else if (found == kPlainHand) {
        result.value = m.value[rank];
        result.complete = 1;
    }
    return result;
}

bool YakuTable::wins(std::span<const TileId, 9> hand) const {
    int counted = 0;
    const PackedCounts nine = pack_tiles(hand, counted);
    if (counted != kPlaces) return false;
    EvaluationMemo& m = memo();
    return judged(m, nine, nine_rank(m, nine)) != kNotComplete;
}

bool YakuTable::wins(PackedCounts nine) const {
    if (!packs(nine, kPlaces)) return false;
    EvaluationMemo& m = memo();
    return judged(m, nine, nine_rank(m, nine)) != kNotComplete;
}

WaitResult YakuTable::analyse_waits(std::span<const TileId, 8> hand) const {
    int counted = 0;
    const PackedCounts eight = pack_tiles(hand, counted);
    if (counted != kPlaces - 1) return {};
    return waits_of(eight);
}

WaitResult YakuTable::analyse_waits(PackedCounts eight) const {
    return packs(eight, kPlaces - 1) ? waits_of(eight) : WaitResult{};
}

WaitResult YakuTable::analyse_waits_without(const TileCounts& nine, TileId kind) const {
    PackedCounts packed = 0;
    if (!pack_counts(nine, kPlaces, packed)) return {};
    return analyse_waits_without(packed, kind);
}

WaitResult YakuTable::analyse_waits_without(PackedCounts nine, TileId kind) const {
    if (kind < 0 || kind >= kTileKindCount || !packs(nine, kPlaces) || packed_count(nine, kind) == 0)
        return {};
    return waits_of(nine - (PackedCounts{1} << (4 * kind)));
}

std::uint16_t YakuTable::tenpai_discards(const TileCounts& nine) const {
    PackedCounts packed = 0;
    if (!pack_counts(nine, kPlaces, packed)) return 0;
    return discards_of(packed);
}

std::uint16_t YakuTable::tenpai_discards(PackedCounts nine) const {
    return packs(nine, kPlaces) ? discards_of(nine) : 0;
}

std::int32_t YakuTable::value_of_counts(const TileCounts& nine) const {
    PackedCounts packed = 0;
    if (!pack_counts(nine, kPlaces, packed)) return 0;
    EvaluationMemo& m = memo();
    const std::size_t rank = nine_rank(m, packed);
    const std::int16_t found = judged(m, packed, rank);
    if (found >= 0) return rules_state().yaku[found].points;
    return found == kPlainHand ? m.value[rank] : 0;
}

namespace {

TileMask work_out_waits(PackedCounts eight) {
    const RulesState& state = rules_state();
    const Counts have = unpack(eight);
    const KindBytes bytes = kind_bytes(eight);
    TileMask waits = 0;
    for (int i = 0; i < state.yaku_count && waits != kAllKindsMask; ++i) {
        waits |= record_waits(state.plans[i], have, bytes);
    }
    // As a plain hand: eight tiles and the added one are nine, so only the sets count. The
    // added tile makes a set of its own unless it joins an unfinished one.
    const int sets = plain_sets(have);
    for (int d = kFirstKind; d <= kLastKind; ++d) {
        const int grown = sets + (have[d] % 3 == 0 ? 1 : 0);
        if (grown <= 3) waits |= static_cast<TileMask>(1u << (d - 1));
    }
    // A joker completes whatever any kind completes, in the same place.
    return waits != 0 ? static_cast<TileMask>(waits | kJokerMask) : TileMask{0};
}

}  // namespace

}  // namespace mosaiq
