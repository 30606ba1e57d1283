// The recording screen: each call the match makes, kept with its plain values.
#include "match/match_screens.h"

#include <string>
#include <utility>

namespace match {

// The drawing operations below boil their arguments down to a name, a seat, two numbers and a
// text, and pass them here. The call is appended to `calls` when `record` is on, and the answer is
// false when the name equals `fail_op`. That comparison uses the bare name, so a rehearsed call
// fails just as a plain one does, and it still works with `record` off.
bool RecordingMatchScreen::note(const char* op, int seat, int a, int b, std::string text) {
    if (record) {
        calls.push_back(Call{rehearsing_ ? std::string("rehearsed ") + op : std::string(op), seat,
                             a, b, std::move(text)});
    }
    return fail_op != op;
}

// Runs `draws` at once with the flag set, so the notes made inside get the prefix. The rehearsal
// itself leaves no entry of its own; its answer is whatever `draws` returns, so a `fail_op` hit
// inside reaches the caller if `draws` passes it on.
bool RecordingMatchScreen::rehearse(const std::function<bool()>& draws) {
    rehearsing_ = true;
    const bool ok = draws();
    rehearsing_ = false;
    return ok;
}

// The match is on the whole stored name: "draw_points" does not find "rehearsed draw_points",
// which must be asked for by its full name. The result holds copies, so it stays valid after
// clear() or further calls.
std::vector<RecordingMatchScreen::Call> RecordingMatchScreen::calls_of(
    const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

// Operations that belong to no seat keep -1 there and put their argument in the first value.
bool RecordingMatchScreen::prepare(int stage) {
    return note("prepare", -1, static_cast<int>(stage), 0, std::string());
}
bool RecordingMatchScreen::release() { return note("release", -1, 0, 0, std::string()); }
bool RecordingMatchScreen::present() { return note("present", -1, 0, 0, std::string()); }
// Does not sleep. The sum grows even when `record` is off and also during a rehearsal, and since
// nothing is returned, naming "pause" in `fail_op` has no effect on the caller.
void RecordingMatchScreen::pause(int ms) {
    note("pause", -1, static_cast<int>(ms), 0, std::string());
    paused_ms += ms;
}
bool RecordingMatchScreen::reset_table() { return note("reset_table", -1, 0, 0, std::string()); }
// Three facts are kept: the row, the count as asked for, and as text the number of filled slots
// among those counted. With count 14 and a span of 13 slots, two of them empty, b is 14 and the
// text is "11".
bool RecordingMatchScreen::draw_seat_row(int seat, int row,
                                         std::span<const players::TileSlot> slots, int count) {
    int shown = 0;
    // The second bound keeps the loop inside the span when count is larger than it; a zero or
    // negative count visits no slot and gives "0".
    for (int i = 0; i < count && i < static_cast<int>(slots.size()); ++i)
        shown += slots[static_cast<std::size_t>(i)].tile != mosaiq::kNoTile;
    return note("draw_seat_row", seat, row, count, std::to_string(shown));
}
bool RecordingMatchScreen::draw_points(int seat, int points) {
    return note("draw_points", seat, static_cast<int>(points), 0, std::string());
}
bool RecordingMatchScreen::draw_card_count(int seat, int count) {
    return note("draw_card_count", seat, static_cast<int>(count), 0, std::string());
}
// The first value is the character and the second is 1 for drawing the icon, 0 for taking it away.
bool RecordingMatchScreen::draw_face_icon(int seat, mosaiq::CharacterId character, bool show) {
    return note("draw_face_icon", seat, static_cast<int>(character), static_cast<int>(show),
                std::string());
}
bool RecordingMatchScreen::frame_face_icon(int seat, bool lit) {
    return note("frame_face_icon", seat, static_cast<int>(lit), 0, std::string());
}
bool RecordingMatchScreen::draw_dealer_mark(int seat, bool show) {
    return note("draw_dealer_mark", seat, static_cast<int>(show), 0, std::string());
}
// The list is reduced to how many flags equal exactly 1, so a flag with another non-zero value is
// not counted. Which cards they were is not kept.
bool RecordingMatchScreen::show_card_icons(
    int seat, const std::array<std::uint8_t, view::kCardListSize>& in_force) {
    int n = 0;
    for (auto f : in_force) n += f == 1;
    return note("show_card_icons", seat, n, 0, std::string());
}
bool RecordingMatchScreen::draw_reach_chips(int count) {
    return note("draw_reach_chips", -1, static_cast<int>(count), 0, std::string());
}
// Keeps how many entries are real card ids, 0 up to but not including kCardCount; negative or too
// large entries count as empty places.
bool RecordingMatchScreen::draw_cards_in_play(
    const std::array<mosaiq::CardId, view::kCardListSize>& cards) {
    int n = 0;
    for (auto c : cards) n += c >= 0 && c < mosaiq::kCardCount;
    return note("draw_cards_in_play", -1, n, 0, std::string());
}
// The first value is the total number of cards, not of kinds: counts of 2, 0, -1 and 3 with zeros
// elsewhere give 5, as negative counts add nothing. The second is the selected position,
// unchanged.
bool RecordingMatchScreen::draw_card_row(const std::array<int, view::kCardListSize>& counts,
                                         int selected) {
    int n = 0;
    for (int c : counts) n += c > 0 ? c : 0;
    return note("draw_card_row", -1, n, selected, std::string());
}
bool RecordingMatchScreen::show_card_info(mosaiq::CardId card) {
    return note("show_card_info", -1, static_cast<int>(card), 0, std::string());
}
// The text is copied, because the view may point at storage that is gone by the time the calls are
// read.
bool RecordingMatchScreen::show_instruction(std::string_view text) {
    return note("show_instruction", -1, 0, 0, std::string(text));
}
bool RecordingMatchScreen::clear_instruction() {
    return note("clear_instruction", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::set_button_enabled(int button, bool enabled) {
    return note("set_button_enabled", -1, static_cast<int>(button), static_cast<int>(enabled),
                std::string());
}
bool RecordingMatchScreen::highlight_button(int button, bool lit) {
    return note("highlight_button", -1, static_cast<int>(button), static_cast<int>(lit),
                std::string());
}
bool RecordingMatchScreen::draw_poppet(int seat, int position) {
    return note("draw_poppet", seat, static_cast<int>(position), 0, std::string());
}
bool RecordingMatchScreen::save_cutin_area() {
    return note("save_cutin_area", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::restore_cutin_area() {
    return note("restore_cutin_area", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::save_stage_area() {
    return note("save_stage_area", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::restore_stage_area() {
    return note("restore_stage_area", -1, 0, 0, std::string());
}
// Here the two values are the character and the action; no seat is recorded.
bool RecordingMatchScreen::show_action_cutin(mosaiq::CharacterId character, int action) {
    return note("show_action_cutin", -1, static_cast<int>(character), static_cast<int>(action),
                std::string());
}
// The owner goes into the first value while the seat stays -1, so a search of the calls by seat
// does not find this one.
bool RecordingMatchScreen::show_card_cutin(int owner, mosaiq::CardId card) {
    return note("show_card_cutin", -1, static_cast<int>(owner), static_cast<int>(card),
                std::string());
}
bool RecordingMatchScreen::save_centre() { return note("save_centre", -1, 0, 0, std::string()); }
bool RecordingMatchScreen::restore_centre() {
    return note("restore_centre", -1, 0, 0, std::string());
}
// Both lines are joined into one text with a bar between them. A view with a null pointer means
// there is no second line and adds no bar, while an empty view onto a real string still does:
// "first" alone against "first|".
bool RecordingMatchScreen::show_quota(std::string_view first, std::string_view second) {
    std::string text(first);
    if (second.data() != nullptr) text += "|" + std::string(second);
    return note("show_quota", -1, 0, 0, std::move(text));
}
// A different operation from draw_quota_mark below; as names are compared whole, `fail_op` and
// calls_of treat the two separately.
bool RecordingMatchScreen::draw_quota_marks(bool first_met, bool second_met) {
    return note("draw_quota_marks", -1, static_cast<int>(first_met), static_cast<int>(second_met),
                std::string());
}
bool RecordingMatchScreen::draw_quota_mark(bool met) {
    return note("draw_quota_mark", -1, static_cast<int>(met), 0, std::string());
}
bool RecordingMatchScreen::show_quota_cleared() {
    return note("show_quota_cleared", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::show_quota_missed() {
    return note("show_quota_missed", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::show_cycle_banner(int cycle) {
    return note("show_cycle_banner", -1, static_cast<int>(cycle), 0, std::string());
}
bool RecordingMatchScreen::show_exhaustive_draw() {
    return note("show_exhaustive_draw", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::save_yaku_area() {
    return note("save_yaku_area", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::restore_yaku_area() {
    return note("restore_yaku_area", -1, 0, 0, std::string());
}
bool RecordingMatchScreen::show_yaku_panel(std::string_view text) {
    return note("show_yaku_panel", -1, 0, 0, std::string(text));
}
// Of the whole result view just the title is kept, so differences in its other fields do not show
// in the record.
bool RecordingMatchScreen::show_hand_result(const view::HandResultView& v) {
    return note("show_hand_result", -1, 0, 0, std::string(v.title));
}
// Writes one "character:points " pair per seat in index order. Characters 4 and 7 with 30 and 20
// points begin the text "4:30 7:20 "; the space after the last pair stays, so an exact comparison
// has to include it.
bool RecordingMatchScreen::show_final_standings(
    const std::array<mosaiq::CharacterId, view::kBattleSeatCount>& characters,
    const std::array<int, view::kBattleSeatCount>& points) {
    std::string text;
    for (int i = 0; i < view::kBattleSeatCount; ++i)
        text += std::to_string(characters[static_cast<std::size_t>(i)]) + ":" +
                std::to_string(points[static_cast<std::size_t>(i)]) + " ";
    return note("show_final_standings", -1, 0, 0, std::move(text));
}
// The character is the first value and the number of valid card ids the second, counted by the
// same range test as in draw_cards_in_play.
bool RecordingMatchScreen::show_card_acquisition(
    mosaiq::CharacterId character,
    const std::array<mosaiq::CardId, view::kCardListSize>& cards) {
    int n = 0;
    for (auto c : cards) n += c >= 0 && c < mosaiq::kCardCount;
    return note("show_card_acquisition", -1, character, n, std::string());
}
// The first value is 1 when yes has the focus and 0 when it has not.
bool RecordingMatchScreen::show_retry(bool yes_focused) {
    return note("show_retry", -1, static_cast<int>(yes_focused), 0, std::string());
}
bool RecordingMatchScreen::flash_table(int colour) {
    return note("flash_table", -1, static_cast<int>(colour), 0, std::string());
}
bool RecordingMatchScreen::flash_table_white() {
    return note("flash_table_white", -1, 0, 0, std::string());
}
// The effects on one seat carry it as the seat, not as a value, unlike the effect on the whole
// table below.
bool RecordingMatchScreen::effect_absorb(int seat) {
    return note("effect_absorb", seat, 0, 0, std::string());
}
bool RecordingMatchScreen::effect_swap(int seat) {
    return note("effect_swap", seat, 0, 0, std::string());
}
bool RecordingMatchScreen::effect_rainbow(int seat) {
    return note("effect_rainbow", seat, 0, 0, std::string());
}
// Records the length in the first value but does not add it to paused_ms, which sums pause()
// alone.
bool RecordingMatchScreen::effect_destruction(int duration_ms) {
    return note("effect_destruction", -1, static_cast<int>(duration_ms), 0, std::string());
}

}  // namespace match
