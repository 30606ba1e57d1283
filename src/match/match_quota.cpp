// The quotas of the battle kinds that carry one.
#include "match/match_quota.h"

namespace match {
namespace {

struct QuotaChapter {
    std::int32_t rank;  // the placing the human must reach, 1..3
    std::string_view rank_text;
    std::string_view yaku_name;   // empty: no yaku to win with
    std::array<TileId, 6> tiles;  // the first six tiles dealt to the human while the yaku is open
};

constexpr TileId kNone = mosaiq::kNoTile;

// battle_kind 0..4.
constexpr std::array<QuotaChapter, 5> kChapters{{
    {3, "３位以内になること", "", {kNone, kNone, kNone, kNone, kNone, kNone}},
    {3, "３位以内になること", "七色大好き", {9, 7, 7, 6, 9, 6}},
    {2, "２位以内になること", "黒鷺館", {8, 3, 8, 4, 4, 8}},
    {2, "２位以内になること", "今日は厄日", {2, 8, 5, 8, 2, 5}},
    {1, "１位になること", "魔女っ娘", {6, 6, 2, 5, 5, 2}},
}};

}  // namespace

Quota Quota::of(int battle_kind) {
    Quota q;
    if (!has_quota(battle_kind)) {
        q.yaku_done = 1;
        q.rank_done = 1;
        return q;
    }
    const QuotaChapter& c = kChapters[static_cast<std::size_t>(battle_kind)];
    q.rank = c.rank;
    q.rank_text = c.rank_text;
    q.yaku_name = std::string(c.yaku_name);
    q.yaku_done = c.yaku_name.empty() ? 1 : 0;
    for (std::size_t i = 0; i < c.tiles.size(); ++i) q.tiles[i] = c.tiles[i];
    return q;
}

std::string Quota::yaku_line() const {
    if (yaku_name.empty()) return {};
    return "「" + yaku_name + "」" + "であがること";
}

}  // namespace match
