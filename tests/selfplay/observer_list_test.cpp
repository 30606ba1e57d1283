// The list of observers a self-play match tells: every event to every observer in order, but
// the events of every turn only to those that hear them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selfplay/self_play.h"
#include "selfplay/self_play_stats.h"

namespace {

using match::CardId;
using match::TileId;

// Notes each event it hears, with its name.
class Log final : public match::MatchObserver {
public:
    Log(std::string name, bool moves, std::vector<std::string>& heard)
        : name_(std::move(name)), moves_(moves), heard_(heard) {}
    bool hears_moves() const override { return moves_; }
    void on_setup() override { note("setup"); }
    void on_hand(int, int, int, const std::array<int, 4>&, int, std::span<const CardId>) override {
        note("hand");
    }
    void on_dealt(int, std::span<const TileId>) override { note("dealt"); }
    void on_draw(int, TileId, int, match::DrawSource) override { note("draw"); }
    void on_discard(int, TileId, int, int) override { note("discard"); }
    void on_reach(int, bool, int) override { note("reach"); }
    void on_end(const std::array<int, 4>&, int, bool) override { note("end"); }

private:
    void note(const char* ev) { heard_.push_back(name_ + ":" + ev); }
    std::string name_;
    bool moves_;
    std::vector<std::string>& heard_;
};

TEST(ObserverList, TheEventsOfEveryTurnGoOnlyToThoseThatHearThem) {
    std::vector<std::string> heard;
    Log a("a", true, heard), quiet("quiet", false, heard), b("b", true, heard);
    match::ObserverList list;
    EXPECT_FALSE(list.hears_moves());
    list.add(&quiet);
    EXPECT_FALSE(list.hears_moves());
    list.add(&a);
    list.add(nullptr);
    list.add(&b);
    EXPECT_TRUE(list.hears_moves());

    const std::array<TileId, 8> hand{1, 2, 3, 4, 5, 6, 7, 8};
    list.on_setup();
    list.on_hand(1, 1, 0, {300, 300, 300, 300}, 0, {});
    list.on_dealt(0, hand);
    list.on_draw(0, 9, 49, match::DrawSource::kWall);
    list.on_discard(0, 9, 0, 0);
    list.on_reach(0, false, 0);
    list.on_end({300, 300, 300, 300}, 1, true);
    const std::vector<std::string> want = {
        "quiet:setup", "a:setup",   "b:setup",   "quiet:hand", "a:hand",    "b:hand",
        "a:dealt",     "b:dealt",   "a:draw",    "b:draw",     "a:discard", "b:discard",
        "quiet:reach", "a:reach",   "b:reach",   "quiet:end",  "a:end",     "b:end"};
    EXPECT_EQ(heard, want);
}

// The figures and the seeder are left out of the turn's events, and need none of them: the
// figures of a match told only its other events are those of every event told.
TEST(ObserverList, TheFiguresNeedNoTurnEvents) {
    match::SelfPlayStats told, all;
    EXPECT_FALSE(told.hears_moves());
    EXPECT_FALSE(match::MatchSeeder(1).hears_moves());
    match::ObserverList list;
    list.add(&told);
    const std::array<TileId, 8> hand{1, 2, 3, 4, 5, 6, 7, 8};
    const std::array<TileId, 9> nine{1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (match::MatchObserver* o : {static_cast<match::MatchObserver*>(&list),
                                    static_cast<match::MatchObserver*>(&all)}) {
        o->on_match(5, 0, {1, 2, 3, 4}, {});
        o->on_hand(1, 1, 0, {300, 300, 300, 300}, 0, {});
        o->on_dealt(0, hand);
        o->on_draw(1, 3, 40, match::DrawSource::kWall);
        o->on_discard(1, 3, 0, 5);
        o->on_win(2, 1, nine, nine, "x", 50);
        o->on_end({350, 250, 300, 300}, 1, true);
    }
    EXPECT_EQ(told.json(1.0), all.json(1.0));
    EXPECT_EQ(told.wins, 1);
    EXPECT_EQ(told.yaku.at("x"), 1);
}

}  // namespace
