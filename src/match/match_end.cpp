// The quota a match may carry, the final standings, the quota's result and
// verdict.
#include <string_view>

#include "match/match_controller.h"

namespace match {
namespace {

struct QuotaChapter {
    std::int32_t rank;  // the placing the human must reach, 1..3
    std::string_view rank_text;
    std::string_view yaku_name;   // empty: no yaku to win with
    std::array<TileId, 6> tiles;  // the first six tiles dealt to the human while the yaku is open
};

constexpr TileId kNone = mosaiq::kNoTile;

// battle_kind 0..4; every other kind plays without a quota.
constexpr std::array<QuotaChapter, 5> kChapters{{
    {3, "３位以内になること", "", {kNone, kNone, kNone, kNone, kNone, kNone}},
    {3, "３位以内になること", "七色大好き", {9, 7, 7, 6, 9, 6}},
    {2, "２位以内になること", "黒鷺館", {8, 3, 8, 4, 4, 8}},
    {2, "２位以内になること", "今日は厄日", {2, 8, 5, 8, 2, 5}},
    {1, "１位になること", "魔女っ娘", {6, 6, 2, 5, 5, 2}},
}};

bool has_quota(int battle_kind) { return battle_kind >= 0 && battle_kind <= 4; }

const QuotaChapter* chapter_of(int battle_kind) {
    return has_quota(battle_kind) ? &kChapters[static_cast<std::size_t>(battle_kind)] : nullptr;
}

}  // namespace

void MatchController::set_up_quota() {
    quota_tiles_.fill(mosaiq::kNoTile);
    const QuotaChapter* c = chapter_of(battle_kind_);
    if (c == nullptr) {
        quota_yaku_done_ = 1;
        quota_rank_done_ = 1;
        quota_yaku_name_.clear();
        quota_rank_ = 0;
        return;
    }
    quota_rank_ = c->rank;
    quota_rank_done_ = 0;
    quota_yaku_name_ = std::string(c->yaku_name);
    quota_yaku_done_ = c->yaku_name.empty() ? 1 : 0;
    for (std::size_t i = 0; i < c->tiles.size(); ++i) quota_tiles_[i] = c->tiles[i];
}

std::string MatchController::quota_rank_text() const {
    const QuotaChapter* c = chapter_of(battle_kind_);
    return c != nullptr ? std::string(c->rank_text) : std::string();
}

std::string MatchController::quota_yaku_line() const {
    if (quota_yaku_name_.empty()) return {};
    return "「" + quota_yaku_name_ + "」" + "であがること";
}

int MatchController::human_placing() const {
    const std::array<int, 4> p = all_points();
    int placing = 1;
    // A tie does not push the human down.
    for (int s = 1; s < 4; ++s) {
        if (p[static_cast<std::size_t>(s)] > p[0]) ++placing;
    }
    return placing;
}

int MatchController::st_quota_panel(const FrameInput&, int) {
    if (!has_quota(battle_kind_)) {
        set_state(kCycleBanner);
        return kCarryOn;
    }
    const std::string rank = quota_rank_text();
    const std::string yaku = quota_yaku_line();
    // Chapter 0 has no yaku line at all.
    const std::string_view second = battle_kind_ == 0 ? std::string_view{} : std::string_view(yaku);
    if (!open_centre() || !screen_.show_quota(rank, second) || !screen_.present()) return kFailed;
    return click_wait();
}

int MatchController::st_final_standings(const FrameInput&, int) {
    std::array<mosaiq::CharacterId, 4> characters{};
    for (int s = 0; s < 4; ++s) {
        const SeatRoles* r = roles(s);
        if (r == nullptr) return kFailed;
        characters[static_cast<std::size_t>(s)] = r->status.character();
    }
    const std::array<int, 4> points = all_points();
    if (!open_centre() || !screen_.show_final_standings(characters, points) || !screen_.present())
        return kFailed;
    const int placing = human_placing();
    if (quota_rank_done_ == 0 && quota_rank_ >= placing) quota_rank_done_ = 1;
    // Both quota flags are final from here: the yaku can only be won in a hand.
    events().on_end(points, placing, quota_met());
    return click_wait();
}

int MatchController::st_quota_result(const FrameInput&, int) {
    if (!has_quota(battle_kind_)) {
        set_state(kQuotaVerdict);
        return kCarryOn;
    }
    const std::string rank = quota_rank_text();
    const std::string yaku = quota_yaku_line();
    // Chapter 0's yaku line is empty; an empty text draws nothing, so it is left out.
    const std::string_view second = battle_kind_ == 0 ? std::string_view{} : std::string_view(yaku);
    bool ok = open_centre() && screen_.show_quota(rank, second);
    ok = ok && (battle_kind_ == 0
                    ? screen_.draw_quota_mark(quota_rank_done_ == 1)
                    : screen_.draw_quota_marks(quota_rank_done_ == 1, quota_yaku_done_ == 1));
    if (!ok || !screen_.present()) return kFailed;
    return timed_wait(kTimedWaitMs);
}

int MatchController::st_quota_verdict(const FrameInput&, int) {
    if (!has_quota(battle_kind_)) {
        set_state(kRetryPrompt);
        return kCarryOn;
    }
    if (!open_centre()) return kFailed;
    const bool ok = quota_met() ? screen_.show_quota_cleared() : screen_.show_quota_missed();
    if (!ok || !screen_.present()) return kFailed;
    return timed_wait(kTimedWaitMs);
}

}  // namespace match
