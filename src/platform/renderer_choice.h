// Which of SDL's renderers a window draws with, decided from facts gathered beforehand.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

// What the choice is made from: the setting, the environment, and the X server's answer.
struct RendererFacts {
    Renderer setting = Renderer::kAuto;
    std::optional<std::string> render_driver;    // $SDL_RENDER_DRIVER
    std::optional<std::string> always_software;  // $LIBGL_ALWAYS_SOFTWARE
    bool x_display = false;       // the window is on an X server that could be asked
    // That server offers direct rendering: DRI3 or DRI2 (Mesa), NV-GLX (NVIDIA's driver).
    bool server_renders_directly = false;
};

enum class WindowRenderer {
    kGpu,       // SDL's accelerated renderer (the user's SDL_RENDER_DRIVER if set), else software
    kSoftware,  // SDL's software renderer on the window's own surface: no GL at all
};

// True when Mesa is told to draw in software: set, and not "0" or a word for no.
bool gl_forced_to_software(const std::optional<std::string>& value);
WindowRenderer choose_window_renderer(const RendererFacts& facts);

}  // namespace platform
