// The story: five chapters (stage, music, opponents, the scene before the match), the ending
// and the staff roll.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "view/screens/story_scene_view.h"

namespace flow {

inline constexpr int kChapterCount = 5;   // battle_kind 0..4, in order

struct Chapter {
    std::string_view title;            // shown over the scene's first page and in the list
    std::string_view goal;             // the quota in short, for the chapter list
    int stage = 0;                     // 0..3
    int track = 0;                     // the scene's music
    std::array<int, 3> opponents{};    // CharacterIds of seats 1..3
    std::span<const view::StoryLine> scene;
};

// Chapter 0..4; any other number gives chapter 0.
const Chapter& chapter(int number);
bool valid_chapter(int number);

// The ending's scene and where it plays.
inline constexpr int kEndingStage = 3;
inline constexpr std::string_view kEndingTitle = "エピローグ";
std::span<const view::StoryLine> ending_scene();

// The staff roll, one entry a line; an empty entry is a gap, one starting with "―" a heading.
std::span<const std::string_view> staff_roll();

}  // namespace flow
