// A story scene's drawing: the stage's story frame, who is on stage, the speaker and the line.
#pragma once

#include <string_view>

#include "view/scene_view.h"

namespace view {

inline constexpr int kNarration = 0;   // a line nobody speaks

// One page of a scene. `speaker` is a CharacterId (0 narration); `name` replaces the
// character's own name where one of a group speaks. Texts break lines at "\n".
struct StoryLine {
    int speaker = kNarration;
    std::string_view name;
    std::string_view text;
};

// Who stands on the stage while a page shows: CharacterIds, 0 for an empty place.
struct StoryCast {
    int left = 0;
    int right = 0;
};

// Where the text goes: the light box of the story frame.
inline constexpr int kStoryBoxX = 20;
inline constexpr int kStoryBoxY = 380;
inline constexpr int kStoryBoxW = 760;
inline constexpr int kStoryBoxH = 200;

// The character's name as a scene shows it; empty for no character.
std::string_view story_name(int character);

class StorySceneView : public SceneView {
public:
    // The frames and standing pictures are the shared ones: nothing of its own to load.
    bool load() override;

    // The whole page: frame of `stage`, the cast (the speaker lit, the other dimmed), the
    // chapter's title when given, the speaker's name and the text, and the keys' prompt.
    virtual bool draw_page(int stage, const StoryLine& line, const StoryCast& cast,
                           std::string_view title, std::string_view prompt);
    virtual bool present();
};

}  // namespace view
