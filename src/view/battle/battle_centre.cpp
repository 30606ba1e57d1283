// Centre panels of the table: quota, cycle banner, drawn hand, yaku, results, standings, retry.
#include <algorithm>
#include <numeric>
#include <string>

#include "view/battle/battle_assets.h"
#include "view/battle/battle_layout.h"
#include "view/battle/battle_view.h"

namespace view {

using battle::assets;
using battle::valid_card;

namespace {

const std::uint32_t kWhite = platform::colour(255, 255, 255);
const std::uint32_t kYellow = platform::colour(255, 255, 0);
const std::uint32_t kCyan = platform::colour(0, 255, 255);
const std::uint32_t kRed = platform::colour(255, 0, 0);

// The centre area and the score frame drawn over it.
constexpr int kCentreX = 189;
constexpr int kCentreY = 163;
// The area spans x 189 to 461 and y 163 to 327, with its middle at (325, 245). The title box, the
// banner box and the yaku panel share the middle x of 325, so moving the centre means moving them
// too. What a panel draws has to stay inside this area, or restore_centre leaves remains of it on
// the table.
constexpr int kCentreW = 272;
constexpr int kCentreH = 164;
// The title box of the score frame.
constexpr int kTitleX = 194;
constexpr int kTitleY = 178;
constexpr int kTitleW = 262;
constexpr int kTitleH = 24;
// The box of a banner (cycle, drawn hand).
constexpr int kBannerX = 204;
constexpr int kBannerY = 213;
constexpr int kBannerW = 242;
constexpr int kBannerH = 64;

constexpr int kYakuX = 85;
constexpr int kYakuY = 125;

// Lines of the results panels: labels from x 239, amounts ending at x 411.
constexpr int kLabelX = 239;
// Mirrors kLabelX about the middle of the panel: 325 - 239 and 411 - 325 are both 86.
constexpr int kAmountRight = 411;
constexpr int kLineSize = 12;
constexpr int kFirstLineY = 208;
constexpr int kLinePitch = 13;
constexpr int kPaymentGap = 17;
constexpr int kStandingsPitch = 22;

// First-turn wins by their points.
constexpr int kTenhouPoints = 150;
constexpr int kChiihouPoints = 100;
constexpr int kRenhouPoints = 50;

// A std::string_view must not be built from a null pointer, so a character without a name becomes
// an empty view, which draw_result_line accepts.
std::string_view name_of(CharacterId character) {
    const char* name = mosaiq::TileCharacterTable::character_name(character);
    return name == nullptr ? std::string_view{} : std::string_view{name};
}

// Returns a new string. Passed straight to draw_result_line, it lives until that call ends; a
// std::string_view of it must not be kept longer.
std::string with_dealer_mark(std::string_view label, bool dealer) {
    std::string text(label);
    if (dealer) text += "(親)";
    return text;
}

}  // namespace

// Comes before a panel's texts, because drawn later it would lie over them. The platform call
// reports success as 0, which is turned into true here.
bool BattleView::draw_score_frame() {
    return platform::draw_image(kCentreX, kCentreY, assets().score_frame, true) == 0;
}

bool BattleView::draw_result_line(int y, std::string_view label, int amount,
                                  std::uint32_t label_colour, std::uint32_t amount_colour) {
    // A character without a name leaves its label empty; the amount is still shown.
    bool ok = true;
    if (label.data() != nullptr && !label.empty()) {
        ok = draw_text_lines(kLabelX, y, label, label_colour, kLineSize, 0);
    }
    const std::string text = std::to_string(amount) + "点";
    // The amount is drawn on the left of &&, so it appears even when the label has failed. With
    // the operands swapped, a failed label would suppress the amount.
    return draw_text_lines_right(kAmountRight, y, text, amount_colour, kLineSize, 0) && ok;
}

// Has to run before a panel is drawn; otherwise the panel becomes part of the saved picture and
// restore_centre brings it back.
bool BattleView::save_centre() {
    return save_area(assets().centre_id, kCentreX, kCentreY, kCentreW, kCentreH);
}
bool BattleView::restore_centre() { return restore_area(assets().centre_id, kCentreX, kCentreY); }

// This area, x 85 to 565 and y 125 to 365, covers the whole centre area. When both are saved,
// restore them in the reverse order of saving, or the older picture is overwritten by one that
// still shows a panel.
bool BattleView::save_yaku_area() { return save_area(assets().yaku_id, kYakuX, kYakuY, 480, 240); }
bool BattleView::restore_yaku_area() { return restore_area(assets().yaku_id, kYakuX, kYakuY); }

bool BattleView::show_quota(std::string_view first, std::string_view second) {
    if (!draw_score_frame()) return false;
    if (!draw_text_centred(kTitleX, kTitleY, kTitleW, kTitleH, "対局ノルマ", kYellow)) return false;
    if (!draw_text_left(229, 227, 192, 14, first, kWhite)) return false;
    // Only a view without data means that there is no second condition; an empty text that has
    // data is still passed on to be drawn. The texts start at x 229, which leaves 20 pixels on
    // their left for the marks.
    if (second.data() == nullptr) return true;
    return draw_text_left(229, 255, 192, 14, second, kWhite);
}

// Adds to a panel that show_quota has already drawn: same y as the first condition, 20 pixels to
// its left. It draws no frame, since that would cover the texts.
bool BattleView::draw_quota_mark(bool met) {
    return draw_text_left(209, 227, 192, 14, met ? "○" : "×", met ? kCyan : kRed);
}

bool BattleView::draw_quota_marks(bool first_met, bool second_met) {
    if (!draw_quota_mark(first_met)) return false;
    return draw_text_left(209, 255, 192, 14, second_met ? "○" : "×", second_met ? kCyan : kRed);
}

bool BattleView::show_quota_cleared() {
    if (!draw_score_frame()) return false;
    return draw_text_centred(199, 173, 252, 144, "対局ノルマ クリア", kYellow);
}

bool BattleView::show_quota_missed() {
    if (!draw_score_frame()) return false;
    return draw_text_centred(199, 173, 252, 144, "対局ノルマ ミス", kRed);
}

bool BattleView::show_cycle_banner(int cycle) {
    constexpr std::array<std::string_view, 4> kCycles{"一順目", "二順目", "三順目", "四順目"};
    if (!draw_score_frame()) return false;
    // Checked after the frame, so cycle 0 or 5 leaves an empty frame on the screen and returns
    // false. Cycles 1 to 4 map to entries 0 to 3.
    if (cycle < 1 || cycle > 4) return false;
    return draw_text_centred(kBannerX, kBannerY, kBannerW, kBannerH,
                             kCycles[static_cast<std::size_t>(cycle - 1)], kYellow);
}

bool BattleView::show_exhaustive_draw() {
    if (!draw_score_frame()) return false;
    return draw_text_centred(kBannerX, kBannerY, kBannerW, kBannerH, "流局", kYellow);
}

bool BattleView::show_yaku_panel(std::string_view text) {
    if (text.data() == nullptr) return false;
    if (platform::draw_image(kYakuX, kYakuY, assets().yaku_frame, true) != 0) return false;
    return draw_text_centred(125, 165, 400, 160, text, kYellow);
}

// Draws the points that make up the win, then what each seat gains or pays. y is the line drawn
// last and moves on just before an optional line, so bonuses that are absent leave no gap. With
// only a one-shot bonus the lines are at 208 and 221, and the payments start at 238.
bool BattleView::show_hand_result(const HandResultView& v) {
    if (v.title.data() == nullptr) return false;
    const mosaiq::SettlementResult& r = v.result;
    const bool dealer = v.dealer_won == 1;
    if (!draw_score_frame()) return false;
    if (!draw_text_centred(kTitleX, kTitleY, kTitleW, kTitleH, v.title, kYellow)) return false;

    int y = kFirstLineY;
    // Two parts of the result share this line, which is drawn even when their sum is 0. Here and
    // below the draw call stands before && ok, so an earlier failure does not skip a line.
    bool ok = draw_result_line(y, with_dealer_mark("勝点", dealer), r.hand_points + r.tsumo_surplus,
                               kWhite, kWhite);
    if (r.double_reach_points >= 1) {
        y += kLinePitch;
        ok = draw_result_line(y, with_dealer_mark("ダブルリーチ", dealer), r.double_reach_points,
                              kWhite, kWhite) && ok;
    }
    if (r.one_shot_points >= 1) {
        y += kLinePitch;
        ok = draw_result_line(y, with_dealer_mark("リーチ一発", dealer), r.one_shot_points, kWhite,
                              kWhite) && ok;
    }
    if (r.chip_points > 0) {
        y += kLinePitch;
        ok = draw_result_line(y, "10点チップ", r.chip_points, kWhite, kWhite) && ok;
    }
    if (r.first_turn_points > 0) {
        y += kLinePitch;
        // Stays empty when the points match none of the three constants, so 70 would be shown as
        // an amount without a label. The constants therefore have to equal the values the
        // settlement puts in first_turn_points.
        std::string_view label;
        if (r.first_turn_points == kTenhouPoints) label = "天和";
        if (r.first_turn_points == kChiihouPoints) label = "地和";
        if (r.first_turn_points == kRenhouPoints) label = "人和";
        ok = draw_result_line(y, label, r.first_turn_points, kWhite, kWhite) && ok;
    }
    y += kPaymentGap;
    for (std::size_t seat = 0; seat < r.seat_delta.size(); ++seat) {
        const int delta = r.seat_delta[seat];
        // Skipped without moving y, so the payments stay together: with deltas 30, 0, -30, 0 the
        // first line is seat 0 and the one right below it is seat 2.
        if (delta == 0) continue;
        ok = draw_result_line(y, name_of(v.characters[seat]), delta, kWhite,
                              delta > 0 ? kCyan : kRed) && ok;
        // Moves on after the line here, unlike the bonuses, because y already stands on the first
        // payment line when the loop begins.
        y += kLinePitch;
    }
    // The lines are drawn whatever happens to one of them; a line that failed still fails.
    return ok;
}

bool BattleView::show_final_standings(const std::array<CharacterId, kBattleSeatCount>& characters,
                                      const std::array<int, kBattleSeatCount>& points) {
    if (!draw_score_frame()) return false;
    if (!draw_text_centred(kTitleX, kTitleY, kTitleW, kTitleH, "遊戯終了", kYellow)) return false;
    // Holds seats, not points, so that a name and its points can both be looked up after sorting.
    // Points 20, 50, 20, 10 give the order 1, 0, 2, 3, drawn at y 208, 230, 252 and 274.
    std::array<int, kBattleSeatCount> order{};
    std::iota(order.begin(), order.end(), 0);
    // Equal points keep seat order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return points[static_cast<std::size_t>(a)] > points[static_cast<std::size_t>(b)];
    });
    bool ok = true;
    for (int place = 0; place < kBattleSeatCount; ++place) {
        const auto seat = static_cast<std::size_t>(order[static_cast<std::size_t>(place)]);
        // The colour follows the row and not the points: the first row is cyan and the last red
        // even when their points are equal.
        const std::uint32_t colour = place == 0 ? kCyan : place == kBattleSeatCount - 1 ? kRed : kWhite;
        ok = draw_result_line(kFirstLineY + kStandingsPitch * place, name_of(characters[seat]),
                              points[seat], colour, colour) && ok;
    }
    return ok;
}

bool BattleView::show_card_acquisition(CharacterId character,
                                       const std::array<CardId, kCardListSize>& cards) {
    // Unused or invalid entries are dropped first, so the count that sets the spacing covers only
    // cards that get drawn, and each id left is a valid index for spell_card.
    std::vector<CardId> gained;
    for (const CardId c : cards) {
        if (valid_card(c)) gained.push_back(c);
    }
    const int n = static_cast<int>(gained.size());
    // Nothing gained is reported as false before anything is drawn, so the table stays as it was.
    if (n == 0) return false;
    if (!draw_score_frame()) return false;
    if (!draw_text_centred(kTitleX, kTitleY, kTitleW, kTitleH, "スペルカード取得", kYellow)) {
        return false;
    }
    if (!draw_text_centred(kCentreX, 208, kCentreW, 12, name_of(character), kWhite)) return false;
    // Both spacings agree at four cards, where (240 / 4 + 180) / 4 is 60. Five cards give k * 228
    // / 5, so x is 205, 250, 296, 341 and 387. Multiplying by k before dividing keeps the rounding
    // from adding up. Later cards are drawn over earlier ones where they overlap.
    for (int k = 0; k < n; ++k) {
        // Up to four cards side by side; more are squeezed into the same width.
        const int x = n <= 4 ? 205 + 60 * k : 205 + k * (240 / n + 180) / n;
        const Handle picture = shared_images().spell_card[static_cast<std::size_t>(gained[static_cast<std::size_t>(k)])];
        if (platform::draw_image(x, 228, picture, false) != 0) return false;
    }
    return true;
}

bool BattleView::show_retry(bool yes_focused) {
    using namespace battle;
    const auto& a = assets();
    if (!draw_score_frame()) return false;
    if (!draw_text_centred(kTitleX, kTitleY, kTitleW, kTitleH, "もう一度勝負する？", kYellow)) {
        return false;
    }
    // One flag picks both images, so exactly one button looks focused. The frame is drawn again on
    // each call, so a change of focus only needs another call with the other value.
    const Handle yes = a.retry[yes_focused ? kRetryYesFocused : kRetryYes];
    const Handle no = a.retry[yes_focused ? kRetryNo : kRetryNoFocused];
    return platform::draw_image(kRetryYesArea.x, kRetryYesArea.y, yes, true) == 0 &&
           platform::draw_image(kRetryNoArea.x, kRetryNoArea.y, no, true) == 0;
}

}  // namespace view
