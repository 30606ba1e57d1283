// A display that goes away under the window: one line, then the program ends at once.
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#if MOSAIQ_WITH_X11
#include <X11/Xlib.h>
#endif

#include "platform/platform.h"

namespace platform {

namespace {

std::function<void(const std::string&)>& last_words() {
    static std::function<void(const std::string&)> words;
    return words;
}

// Ends the process without exit-time destructors: every one of them would talk to the display
// that is gone, and SDL waits for ever for an answer from a dead X server.
[[noreturn]] void end_for_lost_display(const std::string& why) {
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (last_words()) {
            last_words()(why);
        } else {
            const std::string line = "mosaiq: " + why + '\n';
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
        }
    }
    std::_Exit(kExitDisplayLost);
}

#if MOSAIQ_WITH_X11
// Xlib calls this when the connection breaks and ends the program itself if it returns.
int x_connection_broken(Display* display) {
    const char* name = display != nullptr ? XDisplayString(display) : nullptr;
    end_for_lost_display(std::string("lost the display") + (name != nullptr ? std::string(" ") + name : "") +
                         " (the X server went away); the game ends");
}
#endif

}  // namespace

void on_display_lost(std::function<void(const std::string& why)> words) {
    last_words() = std::move(words);
}

void watch_for_display_loss() {
#if MOSAIQ_WITH_X11
    XSetIOErrorHandler(x_connection_broken);
#endif
}

}  // namespace platform
