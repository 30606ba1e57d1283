// The chapter list's drawing.
#include "view/screens/chapter_list_view.h"

#include "view/image_handles.h"
#include "view/screens/story_scene_view.h"
#include "view/screens/stage_select_view.h"

namespace view {
namespace {

// Paints the chapter list back to front: background, five plaques, the preview of the row under
// the cursor, then the key help. The first failed drawing call ends the pass with false, leaving
// the picture unfinished. The view owns only its background and plaques; stage frames and face
// icons are borrowed from the shared images, so the common scene's load has to come before draw as
// well as this view's own.
constexpr int kPlaqueX = 50;
constexpr int kPlaqueTop = 124;
constexpr int kPlaquePitch = 82;
constexpr int kPlaqueW = 400;
constexpr int kPlaqueH = 64;
constexpr int kPlain = 0, kLit = 1, kLocked = 2;

// The preview's mat in the background picture.
constexpr ScreenRect kPreview{480, 130, 280, 210};

std::uint32_t ink() { return platform::colour(0x4d, 0x3a, 0x6a); }

}  // namespace

ScreenRect chapter_plaque_rect(int row) {
    // An empty rectangle contains no point, so a row off the list can't be hit. Row 4 starts at y
    // = 124 + 82 * 4 = 452 and ends before 516, clear of the key help at 554.
    if (row < 0 || row >= kListedChapters) return {};
    return {kPlaqueX, kPlaqueTop + kPlaquePitch * row, kPlaqueW, kPlaqueH};
}

// The array has no initialiser, and the destructor deletes every handle that isn't the invalid
// one, so it must be filled before anything can fail.
ChapterListView::ChapterListView() { plaque_.fill(platform::kInvalidHandle); }

ChapterListView::~ChapterListView() {
    release_handle(background_);
    release_handles(plaque_);
}

bool ChapterListView::load() {
    platform::set_archive_key(platform::archive_key());
    background_ = platform::load_image(kChapterListBackground);
    load_handles(plaque_, kChapterPlaqueFiles);
    // After a partial failure the images that did load stay held until the destructor releases
    // them.
    return background_ != platform::kInvalidHandle && all_loaded(plaque_);
}

bool ChapterListView::draw_row(const ChapterRow& row, int index, bool lit) {
    const ScreenRect r = chapter_plaque_rect(index);
    // Locked wins over lit, so the cursor on a closed row shows only in the preview. The value
    // indexes plaque_ and must follow the order of kChapterPlaqueFiles.
    const int picture = !row.open ? kLocked : lit ? kLit : kPlain;
    if (platform::draw_image(r.x, r.y, plaque_[static_cast<std::size_t>(picture)], true) != 0) return false;
    if (!row.open) {
        return draw_text_lines(r.x + 22, r.y + 18, "？？？", platform::colour(0xa8, 0xa2, 0xb8), 24, 0);
    }
    if (!draw_text_lines(r.x + 20, r.y + 9, row.title, ink(), 22, 0)) return false;
    const std::string goal = "ノルマ：" + std::string(row.goal);
    if (!draw_text_lines(r.x + 24, r.y + 39, goal, platform::colour(0x7a, 0x5a, 0xa8), 14, 0)) return false;
    if (row.cleared) {
        return draw_text_lines_right(r.x + r.w - 16, r.y + 36, "クリア", platform::colour(0xe8, 0x45, 0x7a), 18, 0);
    }
    return true;
}

bool ChapterListView::draw_preview(const ChapterRow& row) {
    // Tested first, so a closed row needs no valid stage or opponents.
    if (!row.open) {
        return platform::draw_box(kPreview.x, kPreview.y, kPreview.x + kPreview.w, kPreview.y + kPreview.h,
                                  platform::colour(0xd8, 0xd4, 0xe2), true) == 0 &&
               draw_text_centred(kPreview.x, kPreview.y + 80, kPreview.w, 40, "まだ知らない場所",
                                 platform::colour(0xa8, 0xa2, 0xb8));
    }
    if (row.stage < 0 || row.stage >= kStageCount) return false;
    const Handle frame = shared_images().story_frame[static_cast<std::size_t>(row.stage)];
    if (!draw_fitted(kPreview.x, kPreview.y, kPreview.w, kPreview.h, frame, false)) return false;
    if (!draw_text_centred(kPreview.x, kPreview.y + kPreview.h + 8, kPreview.w, 26,
                           kStageNames[static_cast<std::size_t>(row.stage)], ink())) {
        return false;
    }
    // The three opponents of the chapter, with their names under them.
    for (int i = 0; i < 3; ++i) {
        const int c = row.opponents[static_cast<std::size_t>(i)];
        // Id 0, which a default ChapterRow holds, makes the whole draw fail.
        if (c < 1 || c >= kCharacterImageCount) return false;
        // The step of 84 equals the name boxes' width, so they meet without overlapping: icons at
        // x 508, 592, 676, boxes from 490, 574, 658.
        const int x = kPreview.x + 28 + 84 * i;
        const int y = kPreview.y + kPreview.h + 42;
        if (platform::draw_image(x, y, shared_images().face_icon[static_cast<std::size_t>(c)], true) != 0) return false;
        if (!draw_text_centred(x - 18, y + 50, 84, 16, story_name(c), ink())) return false;
    }
    return true;
}

bool ChapterListView::draw(const std::array<ChapterRow, kListedChapters>& rows, int cursor) {
    if (platform::draw_image(0, 0, background_, false) != 0) return false;
    for (int i = 0; i < kListedChapters; ++i) {
        if (!draw_row(rows[static_cast<std::size_t>(i)], i, i == cursor)) return false;
    }
    // A cursor outside 0..4 is no error: no plaque is lit and the preview is skipped.
    if (cursor >= 0 && cursor < kListedChapters && !draw_preview(rows[static_cast<std::size_t>(cursor)])) {
        return false;
    }
    return draw_text_centred(40, 554, 720, 22, "決定：この章をはじめる　　キャンセル：タイトルへ",
                             platform::colour(0x7a, 0x5a, 0xa8));
}

bool ChapterListView::present() {
    platform::present();
    return true;
}

}  // namespace view
