// The chapter list's drawing: a plaque per chapter, the chosen one's stage and opponents.
#pragma once

#include <array>
#include <string_view>

#include "view/scene_view.h"
#include "view/screen_rect.h"

namespace view {

inline constexpr int kListedChapters = 5;

inline constexpr std::string_view kChapterListBackground = "graphic\\story_chapters.png";
inline constexpr std::array<std::string_view, 3> kChapterPlaqueFiles{
    "graphic\\story_plaque_plain.png", "graphic\\story_plaque_lit.png",
    "graphic\\story_plaque_locked.png"};

// Where chapter `row` (0..4) lies: its plaque is the click area.
ScreenRect chapter_plaque_rect(int row);

struct ChapterRow {
    std::string_view title;
    std::string_view goal;
    int stage = 0;
    std::array<int, 3> opponents{};   // CharacterIds
    bool open = false;                // cleared, or the next to play
    bool cleared = false;
};

class ChapterListView : public SceneView {
public:
    ChapterListView();
    ~ChapterListView() override;

    bool load() override;
    // The whole list with `cursor` lit and its chapter's stage and opponents beside it.
    virtual bool draw(const std::array<ChapterRow, kListedChapters>& rows, int cursor);
    virtual bool present();

private:
    bool draw_row(const ChapterRow& row, int index, bool lit);
    bool draw_preview(const ChapterRow& row);

    Handle background_ = platform::kInvalidHandle;
    std::array<Handle, 3> plaque_;
};

}  // namespace view
