// Small data-set fixtures written at test time: a temporary data root, 24-bit BMPs, PCM WAVs.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_files {

// Builds small BMP and WAV files as byte strings and writes them into a temporary folder that a
// test can use as its data root. The put functions append numbers low byte first, as both formats
// need, and the image and sound builders rest on them. TempDataRoot takes the finished bytes and
// owns the folder.
struct Rgb {
    std::uint8_t r, g, b;
};

inline void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An uncompressed bottom-up 24-bit BMP; pixels row by row from the top-left.
inline std::string bmp(int w, int h, const std::vector<Rgb>& pixels) {
    // BMP rows are padded to a multiple of four bytes: a width of 3 gives 9 bytes, rounded up to
    // 12, so three zero bytes follow.
    const int row_bytes = (w * 3 + 3) / 4 * 4;
    const auto image_bytes = static_cast<std::uint32_t>(row_bytes * h);
    std::string out = "BM";
    put32(out, 54 + image_bytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, image_bytes);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            // The index is not checked, so `pixels` must hold at least w * h entries.
            const Rgb& p = pixels[static_cast<std::size_t>(y * w + x)];
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
        }
        out.append(static_cast<std::size_t>(row_bytes - w * 3), '\0');
    }
    return out;
}

inline std::string solid_bmp(int w, int h, Rgb colour) {
    return bmp(w, h, std::vector<Rgb>(static_cast<std::size_t>(w * h), colour));
}

// A mono 16-bit PCM WAV of `ms` milliseconds of a square wave.
inline std::string wav(int ms) {
    const std::uint32_t rate = 22050;
    // Whole samples only: 10 ms gives 220. The product is 32 bits wide, which holds up to 194783
    // ms.
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string out = "RIFF";
    put32(out, 36 + samples * 2);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, samples * 2);
    // Fifty samples high, then fifty low; 0xE000 is -0x2000 as a signed 16-bit value.
    for (std::uint32_t i = 0; i < samples; ++i) put16(out, (i / 50) % 2 == 0 ? 0x2000 : 0xE000);
    return out;
}

// A data root under the temporary folder, removed when the object goes.
class TempDataRoot {
public:
    // The process id keeps test programs running side by side apart. Within one process each name
    // must be used once at a time, as a second object would empty the first one's folder.
    explicit TempDataRoot(const std::string& name)
        : root_(std::filesystem::temp_directory_path() /
                (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempDataRoot() {
        std::error_code ec;
        // The overload with an error code reports file system errors instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    // `path` uses the game's backslashes.
    void write(std::string path, const std::string& bytes) const {
        for (auto& c : path) {
            if (c == '\\') c = '/';
        }
        // The path must be relative: joining an absolute one would replace the root.
        const auto file = root_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void remove(std::string path) const {
        for (auto& c : path) {
            if (c == '\\') c = '/';
        }
        std::filesystem::remove(root_ / path);
    }
    std::string path() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

}  // namespace test_files
