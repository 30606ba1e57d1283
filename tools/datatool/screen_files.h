// Pictures of the title, stage and character screens, until those screens hold them.
#pragma once

#include <array>
#include <string_view>

namespace mosaiq::datatool::screen_files {

inline constexpr std::string_view kTitleBackground = "graphic\\title_no_cursor.png";
// One complete title picture per highlighted item; the names end in three underscores.
inline constexpr std::array<std::string_view, 4> kTitleItems{
    "graphic\\title_free_battle_mode___.png",
    "graphic\\title_window_fullscreen___.png",
    "graphic\\title_quit___.png",
    "graphic\\title_story_mode___.png",
};

// The map with one stage highlighted, by stage 0..3.
inline constexpr std::array<std::string_view, 4> kStagePictures{
    "graphic\\stage_select_sakakijinja.png",
    "graphic\\stage_select_kurosagikanmae.png",
    "graphic\\stage_select_kurosagikannai.png",
    "graphic\\stage_select_kurumitaku.png",
};

inline constexpr std::string_view kCharacterBackground = "graphic\\char_select_background.png";
inline constexpr std::array<std::string_view, 4> kSeatLabels{
    "graphic\\char_select_player.bmp",
    "graphic\\char_select_com1.bmp",
    "graphic\\char_select_com2.bmp",
    "graphic\\char_select_com3.bmp",
};
// Name pictures by CharacterId 0..11; random (11) shows the no-choice picture.
inline constexpr std::array<std::string_view, 12> kCharacterNames{
    "graphic\\char_select_name_no_select.png", "graphic\\char_select_name_aoi.png",
    "graphic\\char_select_name_kurumi.png",    "graphic\\char_select_name_tsubaki.png",
    "graphic\\char_select_name_rosalie.png",   "graphic\\char_select_name_shiori.png",
    "graphic\\char_select_name_nina.png",      "graphic\\char_select_name_honoka.png",
    "graphic\\char_select_name_elise.png",     "graphic\\char_select_name_orchid.png",
    "graphic\\char_select_name_player.png",    "graphic\\char_select_name_no_select.png",
};
// The grid cursor's five animation frames.
inline constexpr std::array<std::string_view, 5> kCursorFrames{
    "graphic\\face_icon_cursol_1.png", "graphic\\face_icon_cursol_2.png",
    "graphic\\face_icon_cursol_3.png", "graphic\\face_icon_cursol_4.png",
    "graphic\\face_icon_cursol_5.png",
};

}  // namespace mosaiq::datatool::screen_files
