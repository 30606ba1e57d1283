// Until the screens exist: shows the loading picture with the title music, ends on cancel,
// and switches window / full screen on Tab.
#include "flow/flow_controller.h"

#include "app/music_manager.h"
#include "app/shell.h"
#include "view/scene_view.h"

namespace flow {

bool FlowController::init() { return true; }

bool FlowController::update(const app::FrameInput& input) {
    app::MusicManager music;
    if (!music.is_playing(app::kMusicTitle) && !music.play(app::kMusicTitle)) return false;
    if (!drawn_) {
        view::SceneView* scene = app::common_scene();
        if (scene == nullptr || !scene->draw_loading_picture()) return false;
        if (platform::present() != 0) return false;
        drawn_ = true;
    }
    if (input.command == app::CommandCode::kCancel || input.mouse.click == 2) return false;
    if (input.command == app::CommandCode::kTab) {
        app::toggle_window_mode();
        return true;
    }
    return true;
}

}  // namespace flow
