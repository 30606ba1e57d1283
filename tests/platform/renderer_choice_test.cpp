// The window's renderer chosen from the setting, the environment and the X server's answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/renderer_choice.h"

namespace {

using platform::Renderer;
using platform::RendererFacts;
using platform::WindowRenderer;

constexpr auto kGpu = WindowRenderer::kGpu;
constexpr auto kSoftware = WindowRenderer::kSoftware;
// Kept apart from an empty string: a variable that is not set and one set to "" are separate
// inputs, and the tables below try both.
const std::optional<std::string> kUnset;

struct Case {
    const char* name;
    RendererFacts facts;
    WindowRenderer expected;
};

// The rows fix an order of precedence. A setting of gpu or software wins outright; under auto a
// non-empty driver name decides next, then Mesa's variable, then an X server that was asked and
// does not render directly; whatever is left gets the GPU. So "opengles2" with Mesa's "1" gives
// kGpu, because the driver is looked at first. Mesa's "0" only withdraws that one reason: without
// DRI the answer is still kSoftware.
TEST(RendererChoice, TheSettingTheEnvironmentAndTheServerDecide) {
    // facts: setting, $SDL_RENDER_DRIVER, $LIBGL_ALWAYS_SOFTWARE, X asked, the server renders
    // directly (DRI3, DRI2 or NV-GLX).
    const std::vector<Case> cases = {
        {"a GPU behind X", {Renderer::kAuto, kUnset, kUnset, true, true}, kGpu},
        {"Xvfb: X without DRI", {Renderer::kAuto, kUnset, kUnset, true, false}, kSoftware},
        {"Wayland or no X: not known", {Renderer::kAuto, kUnset, kUnset, false, false}, kGpu},
        {"Mesa told to draw in software", {Renderer::kAuto, kUnset, "1", true, true}, kSoftware},
        {"... with a word", {Renderer::kAuto, kUnset, "true", false, false}, kSoftware},
        {"... told not to", {Renderer::kAuto, kUnset, "0", true, true}, kGpu},
        {"... told not to in words", {Renderer::kAuto, kUnset, "False", true, true}, kGpu},
        {"... set empty", {Renderer::kAuto, kUnset, "", true, true}, kGpu},
        {"... told not to, without DRI", {Renderer::kAuto, kUnset, "0", true, false}, kSoftware},
        {"the user's GL driver over no DRI", {Renderer::kAuto, "opengl", kUnset, true, false}, kGpu},
        {"the user's GL driver over Mesa's software",
         {Renderer::kAuto, "opengles2", "1", true, true}, kGpu},
        {"the user's software driver", {Renderer::kAuto, "software", kUnset, true, true}, kSoftware},
        {"... in capitals", {Renderer::kAuto, "SOFTWARE", kUnset, true, true}, kSoftware},
        {"an empty driver is no choice", {Renderer::kAuto, "", kUnset, true, false}, kSoftware},
        {"gpu stands without DRI", {Renderer::kGpu, kUnset, "1", true, false}, kGpu},
        {"gpu lets SDL read the user's driver", {Renderer::kGpu, "software", kUnset, true, true}, kGpu},
        {"software stands on a GPU", {Renderer::kSoftware, kUnset, kUnset, true, true}, kSoftware},
        {"software over the user's driver", {Renderer::kSoftware, "opengl", "0", false, false}, kSoftware},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the loop go on, so one run names each row that fails.
        EXPECT_EQ(platform::choose_window_renderer(c.facts), c.expected) << c.name;
    }
}

TEST(RendererChoice, MesasSoftwareVariableReadsAsMesaReadsIt) {
    struct Flag {
        std::optional<std::string> value;
        bool on;
    };
    // Only unset, empty and the words for no turn the flag off; other values turn it on, as "2"
    // shows. The capital "N" checks that case does not matter.
    const std::vector<Flag> flags = {
        {kUnset, false}, {"", false},    {"0", false},   {"false", false}, {"no", false},
        {"N", false},    {"off", false}, {"1", true},    {"true", true},   {"yes", true},
        {"2", true},
    };
    for (const Flag& f : flags) {
        EXPECT_EQ(platform::gl_forced_to_software(f.value), f.on) << f.value.value_or("(unset)");
    }
}

TEST(RendererChoice, NamesReadBackAndOthersAreRefused) {
    for (Renderer r : {Renderer::kAuto, Renderer::kGpu, Renderer::kSoftware}) {
        // Starts at a value other than the expected one, so a parse that returned true without
        // storing its result would fail: for kAuto it starts at kGpu, for the other two at kAuto.
        Renderer back = r == Renderer::kAuto ? Renderer::kGpu : Renderer::kAuto;
        ASSERT_TRUE(platform::parse_renderer(platform::renderer_name(r), back));
        EXPECT_EQ(back, r);
    }
    // Names must match exactly: a capital, a shortened word, a trailing space and a trailing
    // newline are each refused.
    for (const char* bad : {"", "Auto", "opengl", "soft", "gpu ", "software\n"}) {
        // A refused name must not touch the caller's value. Starting from kGpu also catches a
        // parser that falls back to kAuto on bad input.
        Renderer out = Renderer::kGpu;
        EXPECT_FALSE(platform::parse_renderer(bad, out)) << bad;
        EXPECT_EQ(out, Renderer::kGpu) << "left as it was";
    }
}

}  // namespace
