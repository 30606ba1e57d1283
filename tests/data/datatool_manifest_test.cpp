// The list of files mosaiq-data checks: complete, each name once, each under an asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "data/spell_card_catalogue.h"
#include "data_set_manifest.h"

namespace mosaiq::test {
namespace {

using datatool::FileKind;
using datatool::ManifestEntry;

// Looks a path up by exact string comparison, so case and the backslash separator must match the
// manifest's spelling. The pointer returned points into `m` and is valid only while that vector
// lives unchanged; a path that isn't listed gives nullptr, which callers must check before reading
// the entry.
const ManifestEntry* find(const std::vector<ManifestEntry>& m, const std::string& path) {
    const auto it = std::find_if(m.begin(), m.end(), [&](const auto& e) { return e.path == path; });
    return it == m.end() ? nullptr : &*it;
}

// Walks the manifest once, checking each path's shape and that its kind belongs to its folder. The
// per-kind totals of the next test lean on this one: a name listed twice could otherwise make up
// for one left out.
TEST(DataSetManifest, EachNameOnceUnderAnAssetFolder) {
    const auto manifest = datatool::data_set_manifest();
    std::set<std::string> seen;
    // Which kinds each folder may hold. A new folder, or a new kind in an old one, has to be added
    // here or its entries fail.
    const std::map<std::string, std::set<FileKind>> folders{
        {"graphic", {FileKind::kPicture, FileKind::kCells, FileKind::kMask}},
        {"sound", {FileKind::kSound}},
        {"music", {FileKind::kMusic}},
        {"data", {FileKind::kTable}},
        {"other", {FileKind::kMarker}},
    };
    for (const ManifestEntry& e : manifest) {
        // `insert` reports false in `second` when the path is already in the set.
        EXPECT_TRUE(seen.insert(e.path).second) << "listed twice: " << e.path;
        const auto slash = e.path.find('\\');
        // Fatal, because `slash` cuts the string below and `folder` is dereferenced after its own
        // check; a failure ends the test, leaving later entries unchecked.
        ASSERT_NE(slash, std::string::npos) << e.path;
        // For "graphic\dummy.png" the slash is at 7, so the folder is "graphic" and the name, from
        // position 8, is "dummy.png".
        const auto folder = folders.find(e.path.substr(0, slash));
        ASSERT_NE(folder, folders.end()) << e.path;
        EXPECT_EQ(folder->second.count(e.kind), 1u) << e.path;
        const std::string name = e.path.substr(slash + 1);
        EXPECT_EQ(name.find_first_of("\\/"), std::string::npos) << e.path;
        // Needed beside the next check: a name with no dot gives npos, which is greater than 0 and
        // would pass there.
        EXPECT_NE(name.find('.'), std::string::npos) << e.path;
        EXPECT_GT(name.find('.'), 0u) << e.path;
        // "graphic\dummy.png" must come back as "graphic/dummy.png".
        EXPECT_EQ(datatool::slash_path(e.path), folder->first + "/" + name);
    }
}

TEST(DataSetManifest, ListsEveryFileTheGameLoads) {
    const auto manifest = datatool::data_set_manifest();
    std::map<FileKind, int> per_kind;
    // `operator[]` starts a missing kind at 0, so a kind with no entries shows up below as a wrong
    // count.
    for (const ManifestEntry& e : manifest) ++per_kind[e.kind];
    EXPECT_EQ(per_kind[FileKind::kMarker], 1);
    EXPECT_EQ(per_kind[FileKind::kTable], 2);
    EXPECT_EQ(per_kind[FileKind::kMusic], 8);
    EXPECT_EQ(per_kind[FileKind::kSound], 18);
    EXPECT_EQ(per_kind[FileKind::kMask], 2);
    EXPECT_EQ(per_kind[FileKind::kCells], 1);

    // Pictures counted by screen, shared names once: loading 1; common scene 4 x 12 faces and
    // figures + 24 cards + 8 frames; battle 5 panels + 8 bodies + 10 portraits + 3 cursors
    // (dummy included) + 12 cut-ins + 6 banners + 4 poppets + chip + dealer + 8 buttons +
    // 2 centre frames + 4 retry + one icon per lasting card; title 5; stages 4 and the
    // opponents' 2 buttons plain and lit; characters 1 + 4 + 11 + 5; story: the chapter list
    // and its 3 plaques, the staff roll.
    int lasting = 0;
    const SpellCardCatalogue cards;
    // Taken from the catalogue, so the picture total follows when a card becomes lasting or stops
    // being so.
    for (CardId c = 0; c < kCardCount; ++c) lasting += cards.lasting_by_id(c) ? 1 : 0;
    EXPECT_GT(lasting, 0);
    // The fixed terms add up to 184, to which one icon per lasting card is added. Adding or
    // dropping a picture means changing the term of its screen.
    EXPECT_EQ(per_kind[FileKind::kPicture], 1 + 80 + 64 + lasting + 5 + 4 + 4 + 21 + 5);

    // Totals can't tell a misspelt name from a right one, so these samples pin exact paths
    // together with their kinds.
    const struct {
        const char* path;
        FileKind kind;
    } spots[] = {
        {"other\\dummy.dat", FileKind::kMarker},
        {"graphic\\loading.jpg", FileKind::kPicture},
        {"data\\pai_to_char.csv", FileKind::kTable},
        {"data\\yaku.csv", FileKind::kTable},
        {"music\\07_story_staffroll.mp3", FileKind::kMusic},
        {"sound\\panpakapan.wav", FileKind::kSound},
        {"graphic\\face_icon_random_g.bmp", FileKind::kPicture},
        {"graphic\\stand_no_select.png", FileKind::kPicture},
        {"graphic\\frame_story_kurumitaku.png", FileKind::kPicture},
        {"graphic\\mask1_black.bmp", FileKind::kMask},
        {"graphic\\mask1_white.bmp", FileKind::kMask},
        {"graphic\\dummy.png", FileKind::kPicture},
        {"graphic\\battle_bg_status_com.png", FileKind::kPicture},
        {"graphic\\pai_char_all.png", FileKind::kPicture},
        {"graphic\\battle_cutin_elise.png", FileKind::kPicture},
        {"graphic\\battle_cutin_sena.png", FileKind::kPicture},
        {"graphic\\battle_pai_score_number.png", FileKind::kCells},
        {"graphic\\string_dance_poppet_com3.png", FileKind::kPicture},
        {"graphic\\battle_retry_no_f.png", FileKind::kPicture},
        {"graphic\\title_no_cursor.png", FileKind::kPicture},
        {"graphic\\title_free_battle_mode___.png", FileKind::kPicture},
        {"graphic\\title_window_fullscreen___.png", FileKind::kPicture},
        {"graphic\\title_quit___.png", FileKind::kPicture},
        {"graphic\\title_story_mode___.png", FileKind::kPicture},
        {"graphic\\story_plaque_locked.png", FileKind::kPicture},
        {"graphic\\story_staff_roll.png", FileKind::kPicture},
        {"graphic\\stage_select_kurosagikanmae.png", FileKind::kPicture},
        {"graphic\\stage_select_opponents_strong_f.png", FileKind::kPicture},
        {"graphic\\char_select_background.png", FileKind::kPicture},
        {"graphic\\char_select_com3.bmp", FileKind::kPicture},
        {"graphic\\char_select_name_no_select.png", FileKind::kPicture},
        {"graphic\\char_select_name_player.png", FileKind::kPicture},
        {"graphic\\face_icon_cursol_5.png", FileKind::kPicture},
    };
    for (const auto& s : spots) {
        const ManifestEntry* e = find(manifest, s.path);
        ASSERT_NE(e, nullptr) << s.path;
        EXPECT_EQ(e->kind, s.kind) << s.path;
    }
    // No cut-in of its own for the common cards or the player's cards.
    EXPECT_EQ(find(manifest, "graphic\\battle_cutin_no_select.png"), nullptr);
    EXPECT_EQ(find(manifest, "graphic\\battle_cutin_player.png"), nullptr);
    EXPECT_EQ(find(manifest, "graphic\\char_select_name_random.png"), nullptr);
    // Complements the picture total: that fixes how many icons are listed, this that each card's
    // own path is among them. Cards with an empty path are passed over.
    for (CardId c = 0; c < kCardCount; ++c) {
        const std::string icon = SpellCardCatalogue::icon_image_path(c);
        if (!icon.empty()) {
            EXPECT_NE(find(manifest, icon), nullptr) << icon;
        }
    }
    const ManifestEntry* digits = find(manifest, "graphic\\battle_pai_score_number.png");
    ASSERT_NE(digits, nullptr);
    // The sheet's cell layout is part of its entry: 11 cells, each 5 x 5.
    EXPECT_EQ(digits->cells.count, 11);
    EXPECT_EQ(digits->cells.w, 5);
    EXPECT_EQ(digits->cells.h, 5);
}

}  // namespace
}  // namespace mosaiq::test
