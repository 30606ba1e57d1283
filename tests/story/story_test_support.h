// What the story tests share: the headless platform over the built data set with its tables,
// music and shared pictures, and the frames' input.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/music_manager.h"
#include "audio/sound_effect_manager.h"
#include "data/tile_character_table.h"
#include "input/frame_input.h"
#include "platform/platform.h"
#include "view/scene_view.h"

namespace story_test {

// Brings up the headless platform once per process and gives tests their scripted input and a way
// to ask what was drawn. world() builds the World on first use; its constructor stops at the first
// step that fails and leaves ready false, so a test checks ready before anything else. The draw
// helpers read the platform's record, which covers only what was drawn since it was last cleared.
struct World {
    std::unique_ptr<view::SceneView> common;
    bool ready = false;
    World() {
        platform::Options o;
        o.headless = true;
        o.data_root = MOSAIQ_TEST_DATA_DIR;
        if (!platform::configure(o) || platform::init() != 0) return;
        if (platform::set_font_face("ＭＳ Ｐ明朝") != 0) return;
        common = std::make_unique<view::SceneView>();
        // common is kept for the whole run, while the other three loaders are temporaries, gone by
        // the end of the statement. The chain stops at the first load that fails.
        ready = common->load() && mosaiq::TileCharacterTable{}.load() &&
                audio::MusicManager{}.load_all() && audio::SoundEffectManager{}.load_all();
    }
};

inline World& world() {
    static World w;
    return w;
}

inline input::FrameInput key(input::CommandCode c) {
    input::FrameInput in;
    in.command = c;
    return in;
}

inline input::FrameInput click(int button, int x = 400, int y = 300) {
    input::FrameInput in;
    in.mouse.x = x;
    in.mouse.y = y;
    in.mouse.click = button;
    return in;
}

// The texts drawn since the record was last cleared.
inline std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& d : platform::testing::draws()) {
        if (d.op == "text") out.push_back(d.text);
    }
    return out;
}

// Finds part anywhere in a drawn text, whereas drew_image wants the whole file name.
inline bool drew_text(const std::string& part) {
    for (const std::string& t : texts()) {
        if (t.find(part) != std::string::npos) return true;
    }
    return false;
}

inline bool drew_image(const std::string& file) {
    for (const auto& d : platform::testing::draws()) {
        if (d.image == file) return true;
    }
    return false;
}

}  // namespace story_test
