// Handlers not written yet: each answers failure, so the match ends at once if
// it gets there. Each phase file takes its functions out of here as it lands.
#include "match/match_controller.h"

namespace match {

// quota and end (match_end.cpp)
void MatchController::set_up_quota() {}
int MatchController::st_quota_panel(const FrameInput&, int) { return kFailed; }
int MatchController::st_final_standings(const FrameInput&, int) { return kFailed; }
int MatchController::st_quota_result(const FrameInput&, int) { return kFailed; }
int MatchController::st_quota_verdict(const FrameInput&, int) { return kFailed; }
std::string MatchController::quota_rank_text() const { return {}; }
std::string MatchController::quota_yaku_line() const { return {}; }
int MatchController::human_placing() const { return kFailed; }

}  // namespace match
