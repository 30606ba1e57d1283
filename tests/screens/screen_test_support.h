// What the screen tests share: the headless platform over the built data set, mouse records.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "input/frame_input.h"
#include "platform/platform.h"

namespace screen_test {

// Starts the headless platform once for the whole test program, with the game's font face.
inline bool platform_ready() {
    static const bool ready = [] {
        if (!platform::is_initialised()) {
            platform::Options o;
            o.headless = true;
            o.data_root = MOSAIQ_TEST_DATA_DIR;
            if (!platform::configure(o) || platform::init() != 0) return false;
        }
        return platform::set_font_face("ＭＳ Ｐ明朝") == 0;
    }();
    return ready;
}

inline input::MouseRecord mouse_at(int x, int y, int click = input::kClickNone) {
    input::MouseRecord m;
    m.x = x;
    m.y = y;
    m.click = click;
    return m;
}

// A data root holding the given pictures of the built data set but one, mounted while it
// lives; the built data set is mounted again afterwards.
class PartialDataRoot {
public:
    PartialDataRoot(const std::vector<std::string>& files, const std::string& missing) {
        dir_ = std::filesystem::temp_directory_path() /
               ("mosaiq-screen-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_ / "graphic");
        for (const auto& f : files) {
            if (f == missing) continue;
            const std::string name = f.substr(f.find('\\') + 1);
            std::filesystem::copy_file(std::filesystem::path(MOSAIQ_TEST_DATA_DIR) / "graphic" / name,
                                       dir_ / "graphic" / name);
        }
        platform::mount_data_root(dir_.string());
    }
    ~PartialDataRoot() {
        platform::mount_data_root(MOSAIQ_TEST_DATA_DIR);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    PartialDataRoot(const PartialDataRoot&) = delete;
    PartialDataRoot& operator=(const PartialDataRoot&) = delete;

private:
    std::filesystem::path dir_;
};

}  // namespace screen_test
