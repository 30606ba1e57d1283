// The end of a match: the quota panel, the final standings, the quota's result and verdict.
#include <string_view>

#include "match/match_controller.h"
#include "match/match_quota.h"

namespace match {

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
    const std::string_view rank = quota_.rank_text;
    const std::string yaku = quota_.yaku_line();
    // Chapter 0 has no yaku line at all.
    const std::string_view second = battle_kind_ == 0 ? std::string_view{} : std::string_view(yaku);
    if (!panels_.open_centre() || !screen_.show_quota(rank, second) || !screen_.present())
        return kFailed;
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
    if (!panels_.open_centre() || !screen_.show_final_standings(characters, points) ||
        !screen_.present())
        return kFailed;
    const int placing = human_placing();
    if (quota_.rank_done == 0 && quota_.rank >= placing) quota_.rank_done = 1;
    // Both quota flags are final from here: the yaku can only be won in a hand.
    events().on_end(points, placing, quota_met());
    return click_wait();
}

int MatchController::st_quota_result(const FrameInput&, int) {
    if (!has_quota(battle_kind_)) {
        set_state(kQuotaVerdict);
        return kCarryOn;
    }
    const std::string_view rank = quota_.rank_text;
    const std::string yaku = quota_.yaku_line();
    // Chapter 0's yaku line is empty; an empty text draws nothing, so it is left out.
    const std::string_view second = battle_kind_ == 0 ? std::string_view{} : std::string_view(yaku);
    bool ok = panels_.open_centre() && screen_.show_quota(rank, second);
    ok = ok && (battle_kind_ == 0
                    ? screen_.draw_quota_mark(quota_.rank_done == 1)
                    : screen_.draw_quota_marks(quota_.rank_done == 1, quota_.yaku_done == 1));
    if (!ok || !screen_.present()) return kFailed;
    return timed_wait(kTimedWaitMs);
}

int MatchController::st_quota_verdict(const FrameInput&, int) {
    if (!has_quota(battle_kind_)) {
        set_state(kRetryPrompt);
        return kCarryOn;
    }
    if (!panels_.open_centre()) return kFailed;
    const bool ok = quota_met() ? screen_.show_quota_cleared() : screen_.show_quota_missed();
    if (!ok || !screen_.present()) return kFailed;
    return timed_wait(kTimedWaitMs);
}

}  // namespace match
