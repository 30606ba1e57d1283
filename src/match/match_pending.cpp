// Handlers not written yet: each answers failure, so the match ends at once if
// it gets there. Each phase file takes its functions out of here as it lands.
#include "match/match_controller.h"

namespace match {

// the human's input (match_human_input.cpp)
int MatchController::st_human_pre_deal_card(const FrameInput&, int) { return kFailed; }
int MatchController::st_human_turn(const FrameInput&, int) { return kFailed; }
int MatchController::st_human_call_choice(const FrameInput&, int) { return kFailed; }
int MatchController::st_human_card_target(const FrameInput&, int) { return kFailed; }
int MatchController::st_retry_prompt(const FrameInput&, int) { return kFailed; }
bool MatchController::prompt_card_target() { return false; }
int MatchController::pick_hand_tile(const FrameInput&) { return kFailed; }
bool MatchController::show_instruction(std::string_view) { return false; }
bool MatchController::show_default_instruction() { return false; }
int MatchController::pick_target_seat(const FrameInput&) { return kFailed; }
bool MatchController::show_target_faces() { return false; }
int MatchController::pick_river_tile(const FrameInput&) { return kFailed; }
bool MatchController::show_river_choice() { return false; }
bool MatchController::hover_played_cards(const FrameInput&) { return false; }
int MatchController::human_discard(int, bool) { return kFailed; }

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
