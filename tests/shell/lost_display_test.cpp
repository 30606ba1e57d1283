// The X server killed under the game, on each screen, in a window and full screen, drawn in
// software and through GL: the game ends within 2 s with one line on stderr and a non-zero
// status, and never spins on.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.h"
#include "virtual_display.h"
#include "app/shell.h"
#include "flow/flow_controller.h"
#include "match/match_controller.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using testutil::on_path;
using testutil::read_line;
using testutil::VirtualDisplay;

// What the game started for a case is told through its environment.
constexpr const char* kScreenVariable = "MOSAIQ_LOST_DISPLAY_SCREEN";
constexpr const char* kFullScreenVariable = "MOSAIQ_LOST_DISPLAY_FULL_SCREEN";
constexpr const char* kReadyFdVariable = "MOSAIQ_LOST_DISPLAY_READY_FD";
constexpr const char* kRendererVariable = "MOSAIQ_LOST_DISPLAY_RENDERER";
constexpr const char* kGameTest = "LostDisplayGame.DISABLED_PlaysUntilTheDisplayGoes";

enum class Screen { kTitle, kCharacters, kMatch };

struct Case {
    const char* name;
    Screen screen;
    bool full_screen;
    // Auto draws in software on Xvfb, which has no direct rendering; gpu goes through GL.
    platform::Renderer renderer;
};

constexpr auto kAuto = platform::Renderer::kAuto;
constexpr auto kGpu = platform::Renderer::kGpu;
constexpr Case kCases[] = {
    {"TitleInAWindow", Screen::kTitle, false, kAuto},
    {"TitleFullScreen", Screen::kTitle, true, kAuto},
    {"CharactersInAWindow", Screen::kCharacters, false, kAuto},
    {"CharactersFullScreen", Screen::kCharacters, true, kAuto},
    {"MatchInAWindow", Screen::kMatch, false, kAuto},
    {"MatchFullScreen", Screen::kMatch, true, kAuto},
    {"TitleInAWindowOnGl", Screen::kTitle, false, kGpu},
    {"TitleFullScreenOnGl", Screen::kTitle, true, kGpu},
    {"CharactersInAWindowOnGl", Screen::kCharacters, false, kGpu},
    {"CharactersFullScreenOnGl", Screen::kCharacters, true, kGpu},
    {"MatchInAWindowOnGl", Screen::kMatch, false, kGpu},
    {"MatchFullScreenOnGl", Screen::kMatch, true, kGpu},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LostDisplay : public ::testing::TestWithParam<Case> {};

// A game started on a display of its own, up to the screen its case asks for.
struct StartedGame {
    std::unique_ptr<VirtualDisplay> display;
    pid_t pid = -1;
    std::string arrived;   // "ready DRIVER" once on the screen, with SDL's name of the renderer
};

StartedGame start_game(const Case& c, const std::string& err_file) {
    StartedGame out;
    out.display = std::make_unique<VirtualDisplay>();
    if (out.display->name().empty()) return out;
    int ready[2];
    if (pipe(ready) != 0) return out;
    // Everything the child needs is made before the fork: other tests of this program may
    // have left threads, so the child only swaps descriptors and starts the game.
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The tests run on SDL's dummy driver; this game needs the real display. Sound stays
        // on the dummy driver, so a machine without a sound device adds no line of its own.
        if (entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("DISPLAY=") ||
            entry.starts_with("SDL_AUDIODRIVER=") || entry.starts_with("DBUS_SESSION_BUS_ADDRESS="))
            continue;
        env_text.push_back(entry);
    }
    // Without a session bus libdbus forks a helper from SDL_Init while the game's threads run;
    // under the sanitizers such a child can hang on an allocator lock. A desktop has a bus.
    env_text.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/mosaiq-test-bus");
    env_text.push_back("DISPLAY=" + out.display->name());
    env_text.push_back("SDL_AUDIODRIVER=dummy");
    env_text.push_back(std::string(kScreenVariable) + "=" + std::to_string(static_cast<int>(c.screen)));
    env_text.push_back(std::string(kFullScreenVariable) + "=" + (c.full_screen ? "1" : "0"));
    env_text.push_back(std::string(kReadyFdVariable) + "=" + std::to_string(ready[1]));
    env_text.push_back(std::string(kRendererVariable) + "=" + platform::renderer_name(c.renderer));
    out.pid = testutil::start_child_game("lost_display_game", kGameTest, std::move(env_text),
                                         err_file, ready[0]);
    close(ready[1]);
    if (out.pid > 0) out.arrived = read_line(ready[0], std::chrono::seconds(60));
    close(ready[0]);
    return out;
}

TEST_P(LostDisplay, TheGameEndsPromptlyWithOneLineAndAFailureStatus) {
    const Case& c = GetParam();
    if (!on_path("Xvfb")) GTEST_SKIP() << "needs Xvfb (package xvfb)";
    testutil::TempDir scratch;
    const std::string err_file = scratch.str() + "/stderr.txt";
    // What is tested starts once the game stands on its screen. On a loaded machine a start
    // (a sanitized build, a fresh server) has now and then stalled before it got there: such a
    // start is ended and made again, at most three times.
    StartedGame started;
    std::string stalled;
    for (int attempt = 0; attempt < 3; ++attempt) {
        started = start_game(c, err_file);
        ASSERT_TRUE(started.display && !started.display->name().empty()) << "Xvfb did not start";
        ASSERT_GT(started.pid, 0);
        if (started.arrived.starts_with("ready ")) break;
        kill(started.pid, SIGKILL);
        waitpid(started.pid, nullptr, 0);
        stalled += slurp(err_file);
    }
    VirtualDisplay& display = *started.display;
    const pid_t game = started.pid;
    const std::string arrived = started.arrived;
    if (!arrived.starts_with("ready ")) FAIL() << "the game never reached the screen: " << stalled;
    const std::string driver = arrived.substr(6);
    if (c.renderer == kAuto) {
        EXPECT_EQ(driver, "software");
    } else {
        EXPECT_NE(driver, "software") << "drawn through GL";
    }

    int raw = 0;
    double seconds = -1;
    bool gone = false;
    {
        display.kill_server();
        const auto killed = Clock::now();
        // Long enough to tell a slow end from one that never comes.
        while (Clock::now() - killed < std::chrono::seconds(10)) {
            if (waitpid(game, &raw, WNOHANG) == game) {
                gone = true;
                break;
            }
            usleep(2000);
        }
        seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    }
    if (!gone) {
        kill(game, SIGKILL);
        waitpid(game, &raw, 0);
    }
    const std::string err = slurp(err_file);
    std::printf("%s: status %d, ended %.3f s after the server was killed\n", c.name,
                WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, seconds);
    ASSERT_TRUE(gone) << "still running 10 s after the server went away: " << err;
    EXPECT_LT(seconds, 2.0);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw) << ": " << err;
    EXPECT_EQ(WEXITSTATUS(raw), platform::kExitDisplayLost);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("lost the display " + display.name()), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAndMode, LostDisplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

bool on_screen(Screen screen, const flow::FlowController& flow) {
    switch (screen) {
        case Screen::kTitle:
            return flow.mode() == flow::kModeTitle;
        case Screen::kCharacters:
            return flow.mode() == flow::kModeCharacterSelect;
        case Screen::kMatch:
            return flow.mode() == flow::kModeMatch && flow.match() != nullptr &&
                   flow.match()->state() != match::kSetup;
    }
    return false;
}

// Not a test of its own: the game each case above starts in a process of its own, which tells
// the case when it stands on the screen asked for (switched to full screen as Alt+Enter does).
TEST(LostDisplayGame, DISABLED_PlaysUntilTheDisplayGoes) {
    const char* screen_text = std::getenv(kScreenVariable);
    const char* full_text = std::getenv(kFullScreenVariable);
    const char* fd_text = std::getenv(kReadyFdVariable);
    const char* renderer_text = std::getenv(kRendererVariable);
    ASSERT_TRUE(screen_text != nullptr && full_text != nullptr && fd_text != nullptr &&
                renderer_text != nullptr)
        << "started by the LostDisplay cases only";
    const auto screen = static_cast<Screen>(std::atoi(screen_text));
    const bool full_screen = std::strcmp(full_text, "1") == 0;
    const int ready_fd = std::atoi(fd_text);

    app::ProgramOptions options;
    options.data_root = MOSAIQ_TEST_DATA_DIR;
    options.seed = 3;
    options.mute = true;
    platform::Renderer renderer = platform::Renderer::kAuto;
    ASSERT_TRUE(platform::parse_renderer(renderer_text, renderer)) << renderer_text;
    options.renderer = renderer;
    // The built-in player walks the menus at a person's pace; on the title it would leave at
    // once, so there nobody plays.
    options.autoplay = screen != Screen::kTitle;
    options.matches = 1000;
    long arrived_at = -1;
    app::set_frame_hook([&](long frame) {
        // Some frames on the screen first, so that it is drawn and shown.
        constexpr long kSettleFrames = 20;
        if (arrived_at < 0) {
            const flow::FlowController* flow = app::current_flow();
            if (flow == nullptr || !on_screen(screen, *flow)) return;
            arrived_at = frame;
            if (full_screen) {
                ASSERT_EQ(platform::set_window_mode(false), 0) << platform::last_error();
            }
        } else if (frame == arrived_at + kSettleFrames) {
            const std::string line = "ready " + platform::testing::renderer_driver() + "\n";
            [[maybe_unused]] const ssize_t n = write(ready_fd, line.data(), line.size());
        }
    });
    app::run_game(options, nullptr);
    ADD_FAILURE() << "the game ended by itself";
}

}  // namespace
