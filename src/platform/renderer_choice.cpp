// The window's renderer: the GPU's, or SDL's software one where GL would be software anyway.
#include "platform/renderer_choice.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if MOSAIQ_WITH_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

#include "platform/platform_internal.h"

namespace platform {

namespace {

constexpr std::array<std::string_view, 3> kRendererNames{"auto", "gpu", "software"};

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
}

// Whether the X server under the window lets GL clients draw on its GPU: Mesa's drivers go
// through DRI3 or DRI2, NVIDIA's own through NV-GLX. Without any of them every GL client
// draws in software (Xvfb, a remote display, a server without a GPU driver).
void ask_x_server(SDL_Window* window, RendererFacts& facts) {
#if MOSAIQ_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr) {
        return;
    }
    Display* display = info.info.x11.display;
    facts.x_display = true;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        if (XQueryExtension(display, extension, &opcode, &event, &error) != 0) {
            facts.server_renders_directly = true;
            return;
        }
    }
#else
    (void)window;
    (void)facts;
#endif
}

bool user_driver(const RendererFacts& facts) {
    return facts.render_driver && !facts.render_driver->empty();
}

int software_driver_index() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) {
            return i;
        }
    }
    return -1;
}

// The window's surface is then a plain X image: without the hint SDL would back it with a
// GL texture and load the GL library after all. A user's own variable still wins.
SDL_Renderer* create_software(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, software_driver_index(),
                              SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

bool parse_renderer(std::string_view text, Renderer& out) {
    for (std::size_t i = 0; i < kRendererNames.size(); ++i) {
        if (text == kRendererNames[i]) {
            out = static_cast<Renderer>(i);
            return true;
        }
    }
    return false;
}

const char* renderer_name(Renderer renderer) {
    const auto i = static_cast<std::size_t>(renderer);
    return i < kRendererNames.size() ? kRendererNames[i].data() : "auto";
}

bool gl_forced_to_software(const std::optional<std::string>& value) {
    if (!value || value->empty()) return false;
    for (std::string_view no : {"0", "false", "no", "n", "off"}) {
        if (same_word(*value, no)) return false;
    }
    return true;
}

WindowRenderer choose_window_renderer(const RendererFacts& facts) {
    switch (facts.setting) {
        case Renderer::kGpu:
            return WindowRenderer::kGpu;
        case Renderer::kSoftware:
            return WindowRenderer::kSoftware;
        case Renderer::kAuto:
            break;
    }
    // The user's own choice of SDL's driver stands.
    if (user_driver(facts)) {
        return same_word(*facts.render_driver, "software") ? WindowRenderer::kSoftware
                                                           : WindowRenderer::kGpu;
    }
    if (gl_forced_to_software(facts.always_software)) return WindowRenderer::kSoftware;
    // Not knowing is no reason to leave the GPU.
    if (facts.x_display && !facts.server_renders_directly) return WindowRenderer::kSoftware;
    return WindowRenderer::kGpu;
}

SDL_Renderer* create_window_renderer(SDL_Window* window, Renderer setting) {
    RendererFacts facts;
    facts.setting = setting;
    facts.render_driver = env("SDL_RENDER_DRIVER");
    facts.always_software = env("LIBGL_ALWAYS_SOFTWARE");
    // The server is asked only when its answer decides.
    if (setting == Renderer::kAuto && !user_driver(facts) && !gl_forced_to_software(facts.always_software)) {
        ask_x_server(window, facts);
    }
    if (choose_window_renderer(facts) == WindowRenderer::kSoftware) {
        if (SDL_Renderer* renderer = create_software(window)) return renderer;
    }
    if (SDL_Renderer* renderer = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC)) {
        return renderer;
    }
    return create_software(window);
}

namespace testing {

std::string renderer_driver() {
    SDL_RendererInfo info;
    if (state().renderer == nullptr || SDL_GetRendererInfo(state().renderer, &info) != 0) return {};
    return info.name;
}

}  // namespace testing

}  // namespace platform
