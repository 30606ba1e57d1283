// Centre panels: quota, banners, yaku, hand result, standings, card acquisition, retry.
#include <functional>

#include "battle_test_support.h"

namespace battle_test {
namespace {

using CentrePanels = BattleScreen;

// RGB triples in the form colour() returns, so a recorded draw compares with them directly.
constexpr std::array<int, 3> kWhite{255, 255, 255};
constexpr std::array<int, 3> kYellow{255, 255, 0};
constexpr std::array<int, 3> kCyan{0, 255, 255};
constexpr std::array<int, 3> kRed{255, 0, 0};

std::array<int, 3> colour(const DrawCall& d) { return {d.r, d.g, d.b}; }

// One line of a results panel: label at x 239, amount ending at x 411.
struct Line {
    // Top of the text as recorded; label and amount of one line share it, which is how
    // result_lines() pairs them.
    int y;
    std::string label;
    std::string amount;
    std::array<int, 3> label_colour;
    std::array<int, 3> amount_colour;
    // The defaulted comparison takes in all five fields, so an expected line fixes place, texts
    // and both colours at once.
    bool operator==(const Line&) const = default;
};

// Lets gtest print a line when a comparison fails. The colours are left out, so two lines that
// print alike but compare unequal differ in a colour.
std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{" << l.y << " '" << l.label << "' '" << l.amount << "'}";
}

// Rebuilds the panel's lines from the recorded draws, in drawing order. Texts above y 208, such as
// the title, are skipped, and so is a text in neither column. It reads everything recorded since
// the last clear(), so a test showing several panels must clear between them.
std::vector<Line> result_lines() {
    std::vector<Line> lines;
    for (const auto& d : platform::testing::draws()) {
        if (d.op != "text" || d.y < 208) continue;
        // Labels are left-aligned and known by their x; amounts are right-aligned, so their x
        // varies with the text and only the right edge, x + w, can identify them.
        if (d.x == 239) {
            lines.push_back({d.y, d.text, "", colour(d), {}});
        } else if (d.x + d.w == 411) {
            // An amount joins the line before it only when both have the same y. Without a label
            // there it opens a line of its own with an empty label and a label colour of {0, 0,
            // 0}; the unknown first-turn amount below depends on this.
            if (lines.empty() || lines.back().y != d.y) lines.push_back({d.y, "", "", {}, {}});
            lines.back().amount = d.text;
            lines.back().amount_colour = colour(d);
        }
    }
    return lines;
}

// The least a hand result needs to be drawn: a title and the characters of seats 0 to 3. Points
// and dealer flag keep their defaults until a test sets them.
view::HandResultView result_view(const char* title) {
    view::HandResultView v;
    v.title = title;
    v.characters = {mosaiq::kAoi, mosaiq::kKurumi, mosaiq::kNina, mosaiq::kOrchid};
    return v;
}

// The win line adds the surplus to the hand's points, 10 + 2 = 12, and the dealer's win puts the
// mark in its label. Payments start 17 below the win line, at 225, and then follow every 13.
TEST_F(CentrePanels, DealerSelfDrawnWinShowsTheMarkAndPaymentsInSeatOrder) {
    auto v = result_view("大豊作");
    v.result.hand_points = 10;
    v.result.tsumo_surplus = 2;
    v.result.seat_delta = {-4, -4, 12, -4};
    v.dealer_won = 1;
    ASSERT_TRUE(view.show_hand_result(v));
    // Stops the test here if nothing was recorded, since the next lines index the first draw.
    ASSERT_FALSE(draws().empty());
    // The frame has to be the first draw; painted later it would cover the texts.
    EXPECT_EQ(draws()[0].image, file_of("battle_frame_score.png"));
    EXPECT_EQ(draws()[0].x, 189);
    EXPECT_EQ(draws()[0].y, 163);
    const auto title = of("text").at(0);
    EXPECT_EQ(title.text, "大豊作");
    EXPECT_EQ(colour(title), kYellow);
    const std::vector<Line> expected{
        {208, "勝点(親)", "12点", kWhite, kWhite},
        {225, "アオイ", "-4点", kWhite, kRed},
        {238, "クルミ", "-4点", kWhite, kRed},
        {251, "ニナ", "12点", kWhite, kCyan},
        {264, "オーキッド", "-4点", kWhite, kRed},
    };
    EXPECT_EQ(result_lines(), expected);
}

// Results as the settlement produces them: only the lines that carry points, then one
// payment line per seat whose points change, in seat order.
TEST_F(CentrePanels, SettledWinsShowOnlyTheirLines) {
    // Each case goes through the real settlement, so this checks that its output and the panel
    // agree, not just the panel on hand-made numbers.
    struct Case {
        const char* name;
        mosaiq::SettlementInput input;
        std::vector<Line> lines;
    };
    // Arguments are winner, loser and dealer seat, then the kind of win and the hand's points. The
    // self-drawn cases pass 0 as loser; in the dealer's case seat 0 still pays the same 4 as the
    // others.
    const auto input = [](int winner, int loser, int dealer, int kind, int points) {
        mosaiq::SettlementInput in;
        in.winner_seat = winner;
        in.loser_seat = loser;
        in.dealer_seat = dealer;
        in.win_kind = kind;
        in.hand_points = points;
        return in;
    };
    // On a discard the loser alone pays 40, so seats 0 and 2 have no line. In the second case the
    // dealer pays 6 and the two others 2 each, 10 in all. In the third, 7 points go in and 12 are
    // shown, because each of the three others pays 4.
    const Case cases[] = {
        {"non-dealer on a discard",
         input(1, 3, 0, mosaiq::kWinOnDiscard, 40),
         {{208, "勝点", "40点", kWhite, kWhite},
          {225, "クルミ", "40点", kWhite, kCyan},
          {238, "オーキッド", "-40点", kWhite, kRed}}},
        {"non-dealer self-drawn",
         input(1, 0, 0, mosaiq::kWinSelfDrawn, 10),
         {{208, "勝点", "10点", kWhite, kWhite},
          {225, "アオイ", "-6点", kWhite, kRed},
          {238, "クルミ", "10点", kWhite, kCyan},
          {251, "ニナ", "-2点", kWhite, kRed},
          {264, "オーキッド", "-2点", kWhite, kRed}}},
        {"dealer self-drawn, T = 10",
         input(2, 0, 2, mosaiq::kWinSelfDrawn, 7),
         {{208, "勝点(親)", "12点", kWhite, kWhite},
          {225, "アオイ", "-4点", kWhite, kRed},
          {238, "クルミ", "-4点", kWhite, kRed},
          {251, "ニナ", "12点", kWhite, kCyan},
          {264, "オーキッド", "-4点", kWhite, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = result_view("大豊作");
        v.result = mosaiq::ScoreSettlement().settle(c.input);
        // The dealer mark comes from this field, which is set apart from the settled result.
        // Winner 2 with dealer 2 gives 1 and the marked label; winner 1 with dealer 0 gives 0 and
        // the plain one.
        v.dealer_won = c.input.winner_seat == c.input.dealer_seat ? 1 : 0;
        clear();
        ASSERT_TRUE(view.show_hand_result(v));
        EXPECT_EQ(result_lines(), c.lines);
    }
}

// All five point lines are present: 150 + 20 + 10 + 20 + 150 = 350, the amount that changes hands.
// They run from 208 in steps of 13 down to 260, and the payments follow after the wider gap of 17,
// at 277. Seats 2 and 3 change by 0 and get no line.
TEST_F(CentrePanels, EveryExtraLineThenThePayments) {
    auto v = result_view("九人揃い踏み");
    v.result.hand_points = 150;
    v.result.double_reach_points = 20;
    v.result.one_shot_points = 10;
    v.result.chip_points = 20;
    v.result.first_turn_points = 150;
    v.result.seat_delta = {350, -350, 0, 0};
    ASSERT_TRUE(view.show_hand_result(v));
    const std::vector<Line> expected{
        {208, "勝点", "150点", kWhite, kWhite},
        {221, "ダブルリーチ", "20点", kWhite, kWhite},
        {234, "リーチ一発", "10点", kWhite, kWhite},
        {247, "10点チップ", "20点", kWhite, kWhite},
        {260, "天和", "150点", kWhite, kWhite},
        {277, "アオイ", "350点", kWhite, kCyan},
        {290, "クルミ", "-350点", kWhite, kRed},
    };
    EXPECT_EQ(result_lines(), expected);

    clear();
    v.dealer_won = 1;
    // 150 had a label of its own above; 77 matches no known first-turn amount, so only the number
    // is drawn.
    v.result.first_turn_points = 77;
    ASSERT_TRUE(view.show_hand_result(v));
    const auto lines = result_lines();
    // The checks below index up to lines[4], so fewer lines must end the test first.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1].label, "ダブルリーチ(親)");
    EXPECT_EQ(lines[2].label, "リーチ一発(親)");
    EXPECT_EQ(lines[3].label, "10点チップ") << "the dealer mark stops at the first three kinds";
    EXPECT_EQ(lines[4].label, "") << "an unknown first-turn amount has no label";
    EXPECT_EQ(lines[4].amount, "77点");

    clear();
    // A default view has no title, and the panel must refuse before it draws even the frame.
    EXPECT_FALSE(view.show_hand_result(view::HandResultView{}));
    EXPECT_TRUE(draws().empty()) << "no title: nothing drawn";
}

// Points are given by seat and sorted downwards: seat 3 with 300 passes seat 2 with 150. Lines lie
// 22 apart; the first place is cyan, the last red and those between white.
TEST_F(CentrePanels, FinalStandingsByPointsWithColoursByPlace) {
    const std::array<mosaiq::CharacterId, 4> characters{mosaiq::kAoi, mosaiq::kKurumi, mosaiq::kNina,
                                                        mosaiq::kOrchid};
    ASSERT_TRUE(view.show_final_standings(characters, {400, 350, 150, 300}));
    EXPECT_EQ(of("text").at(0).text, "遊戯終了");
    const std::vector<Line> expected{
        {208, "アオイ", "400点", kCyan, kCyan},
        {230, "クルミ", "350点", kWhite, kWhite},
        {252, "オーキッド", "300点", kWhite, kWhite},
        {274, "ニナ", "150点", kRed, kRed},
    };
    EXPECT_EQ(result_lines(), expected);

    clear();
    // Seats 1 to 3 tie at 300, so the sort has to be stable to keep them in seat order, and seat 0
    // with -10 drops from first to last.
    ASSERT_TRUE(view.show_final_standings(characters, {-10, 300, 300, 300}));
    const auto tied = result_lines();
    ASSERT_EQ(tied.size(), 4u);
    EXPECT_EQ(tied[0].label, "クルミ") << "equal points keep seat order";
    EXPECT_EQ(tied[1].label, "ニナ");
    EXPECT_EQ(tied[3].label, "アオイ");
    EXPECT_EQ(tied[3].amount, "-10点");
}

TEST_F(CentrePanels, CardAcquisitionSpreadsTheCards) {
    // Shows the given cards, with the rest of the list empty, and returns the x of each card
    // picture in drawing order. It clears before showing and not after, so the draws of the last
    // call stay available.
    const auto positions = [&](std::initializer_list<mosaiq::CardId> cards) {
        std::array<mosaiq::CardId, view::kCardListSize> list{};
        list.fill(mosaiq::kNoCard);
        std::size_t i = 0;
        // No bounds check here: a caller may pass at most kCardListSize cards.
        for (const auto c : cards) list[i++] = c;
        clear();
        EXPECT_TRUE(view.show_card_acquisition(mosaiq::kShiori, list));
        std::vector<int> xs;
        for (const auto& d : draws()) {
            if (d.image.find("spel_card_") != std::string::npos) {
                EXPECT_EQ(d.y, 228);
                xs.push_back(d.x);
            }
        }
        return xs;
    };
    // Three cards have room for a step of 60. Five are squeezed to steps of 45 or 46, because
    // whole pixels round down, and the last one starts at 387.
    EXPECT_EQ(positions({1, 2, 3}), (std::vector<int>{205, 265, 325}));
    EXPECT_EQ(positions({1, 2, 3, 4, 5}), (std::vector<int>{205, 250, 296, 341, 387}));
    // Card 0 counts as a real card, which makes eight. The last starts at 205 + 7 * 210 / 8 = 205
    // + 183 = 388, the division dropping the fraction.
    EXPECT_EQ(positions({0, 1, 2, 3, 4, 5, 6, 7}).back(), 205 + 7 * (30 + 180) / 8);
    // These texts belong to the eight-card call just above.
    const auto texts = of("text");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "スペルカード取得");
    EXPECT_EQ(texts[1].text, "シオリ");

    // A list holding nothing but empty slots is refused without a draw.
    std::array<mosaiq::CardId, view::kCardListSize> none{};
    none.fill(mosaiq::kEmptyCardSlot);
    clear();
    EXPECT_FALSE(view.show_card_acquisition(mosaiq::kShiori, none));
    EXPECT_TRUE(draws().empty());
    // With one real card in the list, the character number is the only reason left for the
    // refusal.
    none[0] = 4;
    EXPECT_FALSE(view.show_card_acquisition(12, none)) << "a character without a name";
}

TEST_F(CentrePanels, BannersAndQuota) {
    ASSERT_TRUE(view.show_cycle_banner(2));
    EXPECT_EQ(of("text").at(0).text, "二順目");
    EXPECT_EQ(colour(of("text").at(0)), kYellow);
    clear();
    // Unlike an empty title or yaku name, a cycle without a banner is refused only after the frame
    // has been drawn, so a caller that gets false may still have a changed screen.
    EXPECT_FALSE(view.show_cycle_banner(5));
    ASSERT_EQ(draws().size(), 1u) << "the frame stays drawn";
    EXPECT_EQ(draws()[0].image, file_of("battle_frame_score.png"));
    clear();
    EXPECT_FALSE(view.show_cycle_banner(0));

    clear();
    ASSERT_TRUE(view.show_exhaustive_draw());
    EXPECT_EQ(of("text").at(0).text, "流局");

    clear();
    // An empty second condition is left out rather than drawn as a blank line; with both empty,
    // further down, the call returns false.
    ASSERT_TRUE(view.show_quota("3位以上", {}));
    auto texts = of("text");
    ASSERT_EQ(texts.size(), 2u) << "title and one line";
    EXPECT_EQ(texts[0].text, "対局ノルマ");
    EXPECT_EQ(texts[1].text, "3位以上");
    EXPECT_EQ(texts[1].x, 229);

    clear();
    ASSERT_TRUE(view.show_quota("3位以上", "大豊作であがる"));
    EXPECT_EQ(of("text").size(), 3u);
    clear();
    EXPECT_FALSE(view.show_quota({}, {}));

    clear();
    // The marks stand at x 209, which is 20 left of the quota lines at 229. Met is a cyan circle
    // and missed a red cross, and the second mark lies below the first.
    ASSERT_TRUE(view.draw_quota_marks(true, false));
    texts = of("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "○");
    EXPECT_EQ(colour(texts[0]), kCyan);
    EXPECT_EQ(texts[0].x, 209);
    EXPECT_EQ(texts[1].text, "×");
    EXPECT_EQ(colour(texts[1]), kRed);
    EXPECT_GT(texts[1].y, texts[0].y);
    clear();
    ASSERT_TRUE(view.draw_quota_mark(false));
    EXPECT_EQ(of("text").size(), 1u);

    clear();
    ASSERT_TRUE(view.show_quota_cleared());
    EXPECT_EQ(of("text").at(0).text, "対局ノルマ クリア");
    EXPECT_EQ(colour(of("text").at(0)), kYellow);
    clear();
    ASSERT_TRUE(view.show_quota_missed());
    EXPECT_EQ(colour(of("text").at(0)), kRed);
}

TEST_F(CentrePanels, YakuPanelAndRetry) {
    ASSERT_TRUE(view.show_yaku_panel("夜明けの巫女"));
    EXPECT_EQ(draws().at(0).image, file_of("battle_frame_yaku.png"));
    EXPECT_EQ(draws()[0].x, 85);
    EXPECT_EQ(draws()[0].y, 125);
    EXPECT_EQ(of("text").at(0).text, "夜明けの巫女");
    clear();
    // An empty name is refused before the frame, so nothing is left on the screen.
    EXPECT_FALSE(view.show_yaku_panel({}));
    EXPECT_TRUE(draws().empty());

    // Both answers are drawn on each pass, and only the chosen one uses its _f picture. Checking
    // both choices shows that the highlight moves and the places do not.
    for (const bool yes : {true, false}) {
        clear();
        ASSERT_TRUE(view.show_retry(yes));
        EXPECT_EQ(of("text").at(0).text, "もう一度勝負する？");
        const auto yes_draw = showing("battle_retry_yes");
        const auto no_draw = showing("battle_retry_no");
        ASSERT_EQ(yes_draw.size(), 1u);
        ASSERT_EQ(no_draw.size(), 1u);
        EXPECT_EQ(yes_draw[0].x, 239);
        EXPECT_EQ(yes_draw[0].y, 208);
        EXPECT_EQ(no_draw[0].x, 331);
        EXPECT_EQ(yes_draw[0].image, file_of(yes ? "battle_retry_yes_f.png" : "battle_retry_yes.png"));
        EXPECT_EQ(no_draw[0].image, file_of(yes ? "battle_retry_no.png" : "battle_retry_no_f.png"));
    }
}

// Each panel draws (so a present could not hide behind a refusal) and leaves presenting to
// the match.
TEST_F(CentrePanels, EveryPanelDrawsAndNonePresents) {
    auto v = result_view("大豊作");
    v.result.hand_points = 10;
    v.result.seat_delta = {10, -10, 0, 0};
    // One real card is enough; a list of empty slots would be refused and the panel would draw
    // nothing.
    std::array<mosaiq::CardId, view::kCardListSize> gained{};
    gained.fill(mosaiq::kEmptyCardSlot);
    gained[0] = 4;
    struct Panel {
        const char* name;
        // A std::function, since two of the panels capture v and gained, which a plain function
        // pointer cannot hold.
        std::function<bool(view::BattleView&)> show;
    };
    const Panel panels[] = {
        {"quota", [](auto& w) { return w.show_quota("一行目", "二行目"); }},
        {"quota marks", [](auto& w) { return w.draw_quota_marks(true, false); }},
        {"quota cleared", [](auto& w) { return w.show_quota_cleared(); }},
        {"quota missed", [](auto& w) { return w.show_quota_missed(); }},
        {"cycle banner", [](auto& w) { return w.show_cycle_banner(2); }},
        {"exhaustive draw", [](auto& w) { return w.show_exhaustive_draw(); }},
        {"yaku", [](auto& w) { return w.show_yaku_panel("役"); }},
        {"hand result", [&](auto& w) { return w.show_hand_result(v); }},
        {"standings", [](auto& w) { return w.show_final_standings({1, 2, 3, 4}, {1, 2, 3, 4}); }},
        {"acquisition", [&](auto& w) { return w.show_card_acquisition(mosaiq::kAoi, gained); }},
        {"retry", [](auto& w) { return w.show_retry(true); }},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        // Clearing per panel keeps an earlier panel's draws from satisfying the check for a later
        // one.
        clear();
        EXPECT_TRUE(p.show(view));
        EXPECT_FALSE(draws().empty());
        EXPECT_TRUE(of("present").empty());
    }
}

// Reads the screen row by row over 272 x 164 pixels from (189, 163), where the score frame starts.
// The yaku frame starts further out, at (85, 125), so only its part inside this area is compared.
std::vector<std::uint32_t> centre_pixels() {
    std::vector<std::uint32_t> px;
    for (int y = 163; y < 327; ++y)
        for (int x = 189; x < 461; ++x) px.push_back(platform::testing::pixel(x, y));
    return px;
}

// Readied in a quiet frame, the yaku and result panels draw later without rendering a text,
// and look as they do drawn at once; the rehearsal itself leaves the screen as it was.
TEST_F(CentrePanels, RehearsedPanelsShowWithoutRenderingTextAndLookTheSame) {
    // The texts must not have been rendered before, or the check for new texts below fails. That
    // is why the numbers are unusual and the yaku name repeats the title instead of equalling it.
    auto v = result_view("予習の成果");
    v.result.hand_points = 987;
    v.result.one_shot_points = 13;
    v.result.seat_delta = {-493, 987, -494, 0};
    v.dealer_won = 1;
    struct Panel {
        const char* name;
        std::function<bool(view::BattleView&)> show;
    };
    const std::vector<Panel> panels = {
        {"hand result", [&](auto& w) { return w.show_hand_result(v); }},
        {"yaku", [](auto& w) { return w.show_yaku_panel("予習の成果 予習の成果"); }},
        {"standings", [](auto& w) { return w.show_final_standings({1, 2, 3, 4}, {611, -7, 3, 2}); }},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        // Each panel starts from the same bare table, whose pixels are kept to show later that the
        // rehearsal left no trace.
        ASSERT_TRUE(view.reset_table());
        const std::vector<std::uint32_t> table = centre_pixels();
        // The counter is used only through differences, so its value at this point does not
        // matter.
        const long cold = platform::testing::texts_rendered();
        ASSERT_TRUE(p.show(view));
        ASSERT_GT(platform::testing::texts_rendered(), cold) << "its texts were new";
        const std::vector<std::uint32_t> at_once = centre_pixels();

        // Other texts push the panel's out of the cache.
        {
            // The 400 strings all differ, because a repeated one would be found in the cache and
            // push nothing out. The inner block ends this rehearsal before reset_table(), which
            // has to reach the screen.
            const platform::Rehearsal quiet;
            for (int i = 0; i < 400; ++i) {
                platform::draw_text(0, 0, std::to_string(i), platform::colour(255, 255, 255), 0);
            }
        }
        ASSERT_TRUE(view.reset_table());
        // Drops the draws of reset_table(), so the empty check below speaks for the rehearsal
        // alone.
        clear();
        const long before = platform::testing::texts_rendered();
        ASSERT_TRUE(view.rehearse([&] { return p.show(view); }));
        EXPECT_GT(platform::testing::texts_rendered(), before) << "rendered by the rehearsal";
        EXPECT_TRUE(draws().empty());
        // The recorded draws could be empty while pixels had changed, so the screen itself is
        // compared with the table taken before.
        EXPECT_EQ(centre_pixels(), table) << "nothing shows";

        const long readied = platform::testing::texts_rendered();
        ASSERT_TRUE(p.show(view));
        // An unchanged counter means each text of the panel came from the cache.
        EXPECT_EQ(platform::testing::texts_rendered(), readied) << "no text rendered";
        EXPECT_EQ(centre_pixels(), at_once);
    }
}

}  // namespace
}  // namespace battle_test
