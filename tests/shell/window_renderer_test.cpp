// A window on an X server without direct rendering draws with SDL's software renderer and
// loads no GL at all, unless the setting, the command line or the user's SDL says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "app/shell.h"
#include "platform/platform.h"
#include "virtual_display.h"

namespace {

constexpr const char* kOptionVariable = "MOSAIQ_WINDOW_RENDERER_OPTION";
constexpr const char* kReportFdVariable = "MOSAIQ_WINDOW_RENDERER_FD";
constexpr const char* kGameTest = "WindowRendererGame.DISABLED_OpensAWindowAndTells";

struct Case {
    const char* name;
    const char* option;     // --renderer of the run; "" none
    const char* settings;   // settings.ini's text; "" no file
    std::vector<std::string> environment;
    const char* driver;     // SDL's name of the renderer made
    bool gl_loaded;
};

const Case kCases[] = {
    {"AutoOnXvfbIsSoftware", "", "", {}, "software", false},
    {"SoftwareAsked", "software", "", {}, "software", false},
    {"GpuAsked", "gpu", "", {}, "opengl", true},
    {"GpuFromTheSettingsFile", "", "renderer = gpu\n", {}, "opengl", true},
    {"TheCommandLineOverTheFile", "software", "renderer = gpu\n", {}, "software", false},
    {"TheUsersSdlDriverOverAuto", "", "", {"SDL_RENDER_DRIVER=opengl"}, "opengl", true},
    {"TheUsersSoftwareDriver", "", "", {"SDL_RENDER_DRIVER=software"}, "software", false},
    {"MesaToldToDrawInSoftware", "", "", {"LIBGL_ALWAYS_SOFTWARE=1"}, "software", false},
    {"ADamagedValueIsAuto", "", "renderer = fast\n", {}, "software", false},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WindowRenderer : public ::testing::TestWithParam<Case> {};

TEST_P(WindowRenderer, IsTheOneChosen) {
    const Case& c = GetParam();
    if (!testutil::on_path("Xvfb")) GTEST_SKIP() << "needs Xvfb (package xvfb)";
    testutil::TempDir home;
    if (*c.settings != '\0') home.write("mosaiq/settings.ini", c.settings);
    const std::string err_file = home.str() + "/stderr.txt";
    testutil::VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const char* name : {"SDL_VIDEODRIVER=", "DISPLAY=", "SDL_AUDIODRIVER=", "SDL_RENDER_DRIVER=",
                                 "LIBGL_ALWAYS_SOFTWARE=", "SDL_FRAMEBUFFER_ACCELERATION=",
                                 "XDG_CONFIG_HOME=", "DBUS_SESSION_BUS_ADDRESS="}) {
            drop = drop || entry.starts_with(name);
        }
        if (!drop) env_text.push_back(entry);
    }
    env_text.push_back("DISPLAY=" + display.name());
    env_text.push_back("SDL_AUDIODRIVER=dummy");
    env_text.push_back("XDG_CONFIG_HOME=" + home.str());
    // Without a session bus libdbus forks a helper from SDL_Init while the game's threads run;
    // under the sanitizers such a child can hang on an allocator lock. A desktop has a bus.
    env_text.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + home.str() + "/no-bus");
    env_text.push_back(std::string(kOptionVariable) + "=" + c.option);
    env_text.push_back(std::string(kReportFdVariable) + "=" + std::to_string(report[1]));
    for (const std::string& extra : c.environment) env_text.push_back(extra);
    const pid_t game = testutil::start_child_game("window_renderer_game", kGameTest,
                                                  std::move(env_text), err_file, report[0]);
    ASSERT_GT(game, 0);
    close(report[1]);
    const std::string told = testutil::read_line(report[0], std::chrono::seconds(60));
    close(report[0]);
    int raw = 0;
    waitpid(game, &raw, 0);
    std::ifstream in(err_file);
    std::stringstream err;
    err << in.rdbuf();
    ASSERT_FALSE(told.empty()) << "the game told nothing: " << err.str();
    EXPECT_EQ(told, std::string(c.driver) + (c.gl_loaded ? " gl" : " no-gl")) << err.str();
    ASSERT_TRUE(WIFEXITED(raw)) << err.str();
    EXPECT_EQ(WEXITSTATUS(raw), 0) << err.str();
    if (std::strstr(c.settings, "fast") != nullptr) {
        EXPECT_NE(err.str().find("settings.ini:1: renderer needs auto, gpu or software, not 'fast'"),
                  std::string::npos)
            << err.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, WindowRenderer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Whether a GL library (Mesa's, LLVM under llvmpipe, a DRI driver) is mapped into the process.
bool gl_loaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        for (const char* part : {"/libGL", "/libEGL", "/libLLVM", "_dri.so", "/libgallium"}) {
            if (line.find(part) != std::string::npos) return true;
        }
    }
    return false;
}

// Not a test of its own: the game each case above starts in a process of its own, which tells
// the case which renderer its window got, after a few frames shown.
TEST(WindowRendererGame, DISABLED_OpensAWindowAndTells) {
    const char* option = std::getenv(kOptionVariable);
    const char* fd_text = std::getenv(kReportFdVariable);
    ASSERT_TRUE(option != nullptr && fd_text != nullptr) << "started by the WindowRenderer cases only";
    const int report_fd = std::atoi(fd_text);
    app::ProgramOptions options;
    options.data_root = MOSAIQ_TEST_DATA_DIR;
    options.mute = true;
    options.no_keep_records = true;
    options.frames = 12;
    if (*option != '\0') {
        platform::Renderer renderer = platform::Renderer::kAuto;
        ASSERT_TRUE(platform::parse_renderer(option, renderer)) << option;
        options.renderer = renderer;
    }
    bool gl_loaded_at_frame = false;
    app::set_frame_hook([&](long frame) {
        if (frame != 10) return;
        gl_loaded_at_frame = gl_loaded();
        const std::string line =
            platform::testing::renderer_driver() + (gl_loaded_at_frame ? " gl" : " no-gl") + "\n";
        [[maybe_unused]] const ssize_t n = write(report_fd, line.data(), line.size());
    });
    EXPECT_EQ(app::run_game(options, nullptr), app::kExitNormal);
    app::set_frame_hook(nullptr);
    // Mesa's drivers leave blocks behind in libraries SDL has unloaded by now, which the leak
    // checker can neither name nor be told to pass over: such a run ends here. A run without
    // GL goes through every exit-time check.
    if (gl_loaded_at_frame && !::testing::Test::HasFailure()) std::_Exit(0);
}

}  // namespace
