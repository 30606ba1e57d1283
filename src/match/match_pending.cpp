// Handlers not written yet: each answers failure, so the match ends at once if
// it gets there. Each phase file takes its functions out of here as it lands.
#include "match/match_controller.h"

namespace match {

// spell cards (match_cards.cpp)
CardId MatchController::pick_card(int, CardId) { return mosaiq::kEmptyCardSlot; }
bool MatchController::com_wants_card(int, CardId) { return false; }
bool MatchController::card_usable(int, CardId) const { return false; }
int MatchController::st_com_pre_deal_card(const FrameInput&, int) { return kFailed; }
int MatchController::st_card_declaration(const FrameInput&, int) { return kFailed; }
int MatchController::st_card_effect(const FrameInput&, int) { return kFailed; }
int MatchController::st_collect_cards(const FrameInput&, int) { return kFailed; }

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
