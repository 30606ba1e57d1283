// The X server killed under the game, on each screen, in a window and full screen: the game
// ends within 2 s with one line on stderr and a non-zero status, and never spins on.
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
#include "app/shell.h"
#include "flow/flow_controller.h"
#include "match/match_controller.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the game started for a case is told through its environment.
constexpr const char* kScreenVariable = "MOSAIQ_LOST_DISPLAY_SCREEN";
constexpr const char* kFullScreenVariable = "MOSAIQ_LOST_DISPLAY_FULL_SCREEN";
constexpr const char* kReadyFdVariable = "MOSAIQ_LOST_DISPLAY_READY_FD";
constexpr const char* kGameTest = "LostDisplayGame.DISABLED_PlaysUntilTheDisplayGoes";

enum class Screen { kTitle, kCharacters, kMatch };

struct Case {
    const char* name;
    Screen screen;
    bool full_screen;
};

constexpr Case kCases[] = {
    {"TitleInAWindow", Screen::kTitle, false},
    {"TitleFullScreen", Screen::kTitle, true},
    {"CharactersInAWindow", Screen::kCharacters, false},
    {"CharactersFullScreen", Screen::kCharacters, true},
    {"MatchInAWindow", Screen::kMatch, false},
    {"MatchFullScreen", Screen::kMatch, true},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits up to `limit` for the pipe to give a line; "" when nothing came.
std::string read_line(int fd, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::string line;
    char c = 0;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (poll(&p, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0) continue;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

// A virtual X server on a display number it picks itself.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 3);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        const std::string number = read_line(fds[0], std::chrono::seconds(20));
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() { kill_server(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }
    // As a crash does it: no goodbye to the clients.
    void kill_server() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

class LostDisplay : public ::testing::TestWithParam<Case> {};

// A game started on a display of its own, up to the screen its case asks for.
struct StartedGame {
    std::unique_ptr<VirtualDisplay> display;
    pid_t pid = -1;
    std::string arrived;   // "ready" once on the screen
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
            entry.starts_with("SDL_AUDIODRIVER="))
            continue;
        env_text.push_back(entry);
    }
    env_text.push_back("DISPLAY=" + out.display->name());
    env_text.push_back("SDL_AUDIODRIVER=dummy");
    env_text.push_back(std::string(kScreenVariable) + "=" + std::to_string(static_cast<int>(c.screen)));
    env_text.push_back(std::string(kFullScreenVariable) + "=" + (c.full_screen ? "1" : "0"));
    env_text.push_back(std::string(kReadyFdVariable) + "=" + std::to_string(ready[1]));
    std::vector<char*> env;
    for (std::string& entry : env_text) env.push_back(entry.data());
    env.push_back(nullptr);
    std::string program = "lost_display_game";
    std::string filter = std::string("--gtest_filter=") + kGameTest;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    const int err_fd = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (err_fd < 0 || null < 0) return out;
    out.pid = fork();
    if (out.pid == 0) {
        close(ready[0]);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err_fd, 2);
        execve("/proc/self/exe", argv, env.data());
        _exit(127);
    }
    close(err_fd);
    close(null);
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
        if (started.arrived == "ready") break;
        kill(started.pid, SIGKILL);
        waitpid(started.pid, nullptr, 0);
        stalled += slurp(err_file);
    }
    VirtualDisplay& display = *started.display;
    const pid_t game = started.pid;
    const std::string arrived = started.arrived;
    if (arrived != "ready") FAIL() << "the game never reached the screen: " << stalled;

    int raw = 0;
    double seconds = -1;
    bool gone = false;
    if (arrived == "ready") {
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
    ASSERT_TRUE(screen_text != nullptr && full_text != nullptr && fd_text != nullptr)
        << "started by the LostDisplay cases only";
    const auto screen = static_cast<Screen>(std::atoi(screen_text));
    const bool full_screen = std::strcmp(full_text, "1") == 0;
    const int ready_fd = std::atoi(fd_text);

    app::ProgramOptions options;
    options.data_root = MOSAIQ_TEST_DATA_DIR;
    options.seed = 3;
    options.mute = true;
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
            [[maybe_unused]] const ssize_t n = write(ready_fd, "ready\n", 6);
        }
    });
    app::run_game(options, nullptr);
    ADD_FAILURE() << "the game ended by itself";
}

}  // namespace
