// Fuzzes image decoding into the back buffer: arbitrary bytes as a picture of the data set.
// Run with ASAN_OPTIONS=allocator_may_return_null=1:log_path=...: the decoders ask for what a
// header claims and must cope when malloc says no, and decode() silences stderr around them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_platform_files.h"
#include "platform/platform.h"

namespace {

bool started() {
    static const bool ok = [] {
        platform::Options options;
        options.headless = true;
        // Up to 4096 a side: a bigger picture runs the same code over more memory, and every
        // decoded picture over 128 KB is fresh pages from the sanitizer's allocator, zeroed
        // and faulted in (three copies a decode). Mutated headers asked for sides of 5,000 to
        // 8,000 often enough that this took two thirds of a run.
        options.max_picture_side = 4096;
        return platform::configure(options) && platform::init() == 0;
    }();
    return ok;
}

// The score digits sheet: 11 cells of 5 x 5 in one row.
constexpr int kCells = 11;
constexpr int kCell = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!started()) __builtin_trap();
    // The decoder goes by content, not name; the names still vary as a data set's do.
    constexpr const char* kFiles[] = {"x.png", "x.bmp", "x.jpg"};
    constexpr const char* kPaths[] = {"graphic\\x.png", "graphic\\x.bmp", "graphic\\x.jpg"};
    const std::size_t pick = size > 0 ? data[0] % 3 : 0;
    if (!fuzzfiles::put("graphic", kFiles[pick], data, size)) __builtin_trap();
    const char* path = kPaths[pick];

    // Decoding is nearly all of a run's time, so each input goes through one of the three
    // loaders: the size picks it, as a trailing byte changes no picture.
    const std::size_t loader = size % 3;

    const platform::Handle image =
        loader == 0 ? platform::load_image(path) : platform::kInvalidHandle;
    if (image != platform::kInvalidHandle) {
        int w = 0, h = 0;
        if (platform::image_size(image, w, h) != 0 || w <= 0 || h <= 0) __builtin_trap();
        platform::draw_image(0, 0, image, true);
        platform::draw_image(platform::kScreenWidth - 1, -h / 2, image, false);
        platform::draw_sub_image(10, 10, w / 2, h / 2, w, h, image, true);
        platform::draw_stretched(0, 0, 64, 64, image, true);
        if (platform::delete_image(image) != 0) __builtin_trap();
        if (platform::image_size(image, w, h) != -1) __builtin_trap();
    }

    std::vector<platform::Handle> cells;
    if (loader == 1 &&
        platform::load_split_image(path, kCells, kCells, 1, kCell, kCell, cells) == 0) {
        if (cells.size() != kCells) __builtin_trap();
        for (const platform::Handle cell : cells) {
            int w = 0, h = 0;
            if (platform::image_size(cell, w, h) != 0 || w != kCell || h != kCell) __builtin_trap();
            platform::draw_image(cell * 3 % platform::kScreenWidth, 0, cell, true);
        }
    }
    for (const platform::Handle cell : cells) platform::delete_image(cell);

    if (loader == 2) {
        platform::create_mask_screen();
        const platform::Handle mask = platform::load_mask(path);
        if (mask != platform::kInvalidHandle) platform::draw_mask(0, 0, 100, 100, mask);
        platform::delete_mask_screen();
    }
    return 0;
}
