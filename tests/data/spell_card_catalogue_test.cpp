// Spell-card catalogue: the grid, the lookups out of range, and the texts as the game shows them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "data/spell_card_catalogue.h"

namespace mosaiq {
namespace {

// Checks one shared, constant catalogue of 24 spell cards, reached either by card id or by an
// owner and variant pair. The tests map pairs to ids and back, then compare target kinds, lasting
// flags, texts and image paths with values written out here. Lookups off the grid must give an
// empty answer, such as kNoCard, a null pointer, false or an empty string. No test changes the
// catalogue, so their order does not matter.
const SpellCardCatalogue kCatalogue;

// Owners 0 to 8 have two cards apiece, owner 9 has four and owner 10 has two. So (8, 1) is 8 * 2 +
// 1 = 17, (9, 3) is 18 + 3 = 21 and (10, 1) is 22 + 1 = 23. Variant 2 exists for owner 9 alone.
TEST(SpellCardCatalogueTest, GridLookups) {
    const struct {
        int owner;
        int variant;
        CardId card;
    } cases[] = {
        {0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {8, 1, 17}, {9, 0, 18}, {9, 3, 21}, {10, 0, 22},
        {10, 1, 23}, {10, 2, kNoCard}, {0, 2, kNoCard}, {11, 0, kNoCard}, {12, 0, kNoCard},
        {-1, 0, kNoCard}, {0, 4, kNoCard}, {0, -1, kNoCard},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kCatalogue.card_of(c.owner, c.variant), c.card) << c.owner << '/' << c.variant;
    }
}

TEST(SpellCardCatalogueTest, OwnerOfEveryCardRoundTrips) {
    for (CardId id = 0; id < kCardCount; ++id) {
        // -7 is neither an owner nor a variant, so a value the lookup failed to write shows up.
        int owner = -7;
        int variant = -7;
        ASSERT_TRUE(kCatalogue.owner_of(id, owner, variant));
        EXPECT_EQ(kCatalogue.card_of(owner, variant), id);
        // The round trip alone would pass if both directions shared the same mistake, so the pair
        // is also worked out from the id: 17 gives owner 8, variant 1, and 20 gives owner 9,
        // variant 2.
        const int want_owner = id < 18 ? id / 2 : id < 22 ? 9 : 10;
        const int want_variant = id < 18 ? id % 2 : id < 22 ? id - 18 : id - 22;
        EXPECT_EQ(owner, want_owner) << id;
        EXPECT_EQ(variant, want_variant) << id;
    }
    int owner = -7;
    int variant = -7;
    // A failed lookup must leave both outputs as they were, so callers have to check the return
    // value before using them.
    for (CardId bad : {24, 25, 26, -1}) {
        EXPECT_FALSE(kCatalogue.owner_of(bad, owner, variant));
        EXPECT_EQ(owner, -7);
        EXPECT_EQ(variant, -7);
    }
}

TEST(SpellCardCatalogueTest, AbsentValues) {
    EXPECT_EQ(kCatalogue.card_name_by_id(26), nullptr);
    EXPECT_EQ(kCatalogue.card_text_of(10, 3), nullptr);
    EXPECT_EQ(kCatalogue.card_name_of(11, 0), nullptr);
    EXPECT_EQ(kCatalogue.card_text_by_id(24), nullptr);
    EXPECT_EQ(kCatalogue.target_kind_by_id(24), TargetKind::kNone);
    EXPECT_EQ(kCatalogue.target_kind_of(0, 3), TargetKind::kNone);
    EXPECT_FALSE(kCatalogue.lasting_by_id(26));
    EXPECT_FALSE(kCatalogue.lasting_of(12, 0));
    // Owner 9's first card is card 18, which is lasting. This shows that the lookup by pair does
    // not simply answer false.
    EXPECT_TRUE(kCatalogue.lasting_of(9, 0));
}

TEST(SpellCardCatalogueTest, ExactlyTheFourteenLastingCards) {
    std::set<CardId> lasting;
    for (CardId id = 0; id < kCardCount; ++id) {
        if (kCatalogue.lasting_by_id(id)) lasting.insert(id);
        // An icon path exists exactly for the lasting cards, so the two answers must change
        // together.
        EXPECT_EQ(SpellCardCatalogue::icon_image_path(id).empty(), !kCatalogue.lasting_by_id(id));
    }
    EXPECT_EQ(lasting, (std::set<CardId>{5, 8, 9, 10, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23}));
}

TEST(SpellCardCatalogueTest, TargetKinds) {
    const std::set<CardId> one_other{1, 4, 10, 12, 18, 20};
    const std::set<CardId> all_others{13, 17, 21};
    for (CardId id = 0; id < kCardCount; ++id) {
        // The two sets share no id, and the 15 cards in neither must target the player.
        const TargetKind want = one_other.count(id)   ? TargetKind::kOneOther
                                : all_others.count(id) ? TargetKind::kAllOthers
                                                       : TargetKind::kSelf;
        EXPECT_EQ(kCatalogue.target_kind_by_id(id), want) << id;
    }
}

TEST(SpellCardCatalogueTest, NamesAndTextsAsShown) {
    EXPECT_STREQ(kCatalogue.card_name_by_id(2), "光輪結界 ～散～");
    EXPECT_STREQ(kCatalogue.card_name_of(10, 0), "ダブルアップ・リーチ");
    EXPECT_STREQ(kCatalogue.card_text_by_id(11),
                 "配牌直後に宣言すると\nﾂﾓ牌をｵｰﾙﾏｲﾃｨ牌に\n書き換えることができる");
    EXPECT_STREQ(kCatalogue.card_text_by_id(14),
                 "オープンリーチして、\n累積捨牌数×7%で\n当たり牌をツモる");
    EXPECT_STREQ(kCatalogue.card_text_by_id(21), "ロカ・ミユ・セナの\nスペカを同時に出すと…");
    // Strings are stored instead of pointers, so two cards with the same text would count once and
    // the size would fall below 24.
    std::set<std::string> names;
    for (CardId id = 0; id < kCardCount; ++id) {
        // A null name must stop the test here, because building a std::string from it below would
        // be undefined behaviour.
        ASSERT_NE(kCatalogue.card_name_by_id(id), nullptr);
        ASSERT_NE(kCatalogue.card_text_by_id(id), nullptr);
        names.insert(kCatalogue.card_name_by_id(id));
    }
    EXPECT_EQ(names.size(), 24u);
}

TEST(SpellCardCatalogueTest, ImagePaths) {
    EXPECT_EQ(SpellCardCatalogue::card_image_path(0), "graphic\\spel_card_common_reach.png");
    EXPECT_EQ(SpellCardCatalogue::card_image_path(12), "graphic\\spel_card_nina_string_dance.png");
    EXPECT_EQ(SpellCardCatalogue::icon_image_path(12), "graphic\\spel_icon_nina_string_dance.png");
    EXPECT_EQ(SpellCardCatalogue::card_image_path(23), "graphic\\spel_card_player_snatch_reach.png");
    // Path lookups report a bad id with an empty string, while the owner key lookup uses a null
    // pointer.
    EXPECT_EQ(SpellCardCatalogue::card_image_path(24), "");
    EXPECT_EQ(SpellCardCatalogue::owner_key(11), nullptr);
}

}  // namespace
}  // namespace mosaiq
