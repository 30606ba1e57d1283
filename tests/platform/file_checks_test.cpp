// Header checks that keep malformed pictures and sounds away from the system decoders.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_checks.h"

namespace {

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
std::string chunk(const std::string& type, const std::string& data, std::uint32_t length) {
    return be32(length) + type + data + be32(0);
}
std::string png(std::uint32_t w, std::uint32_t h, const std::string& middle) {
    const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr, 13) + middle +
           chunk("IEND", "", 0);
}
std::string jpeg(std::uint16_t w, std::uint16_t h) {
    std::string sof = std::string("\xFF\xC0\x00\x11\x08", 5);
    sof += static_cast<char>(h >> 8);
    sof += static_cast<char>(h);
    sof += static_cast<char>(w >> 8);
    sof += static_cast<char>(w);
    sof += std::string(10, '\x01');
    return std::string("\xFF\xD8", 2) + sof + std::string("\xFF\xD9", 2);
}
std::string bmp(std::int32_t w, std::int32_t h) {
    std::string b = "BM" + std::string(16, '\0');
    b += le32(static_cast<std::uint32_t>(w)) + le32(static_cast<std::uint32_t>(h));
    return b + std::string(30, '\0');
}

// An uncompressed BMP (a 40-byte information header) of `bits` per pixel whose pixel rows,
// each padded to 4 bytes, lack the last `missing` rows.
std::string bmp_rows(std::int32_t w, std::int32_t h, std::uint16_t bits, int missing,
                     std::uint32_t compression = 0) {
    const std::uint32_t row = (static_cast<std::uint32_t>(w) * bits + 31) / 32 * 4;
    const std::uint32_t rows = static_cast<std::uint32_t>(h < 0 ? -h : h) - static_cast<std::uint32_t>(missing);
    std::string b = "BM" + le32(54 + row * rows) + le32(0) + le32(54) + le32(40);
    b += le32(static_cast<std::uint32_t>(w)) + le32(static_cast<std::uint32_t>(h));
    b += std::string{1, 0, static_cast<char>(bits), static_cast<char>(bits >> 8)};
    b += le32(compression) + std::string(20, '\0');
    return b + std::string(row * rows, '\x7F');
}

TEST(FileChecks, Pictures) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        const char* why_part;
    };
    const std::vector<Case> cases = {
        {"plain PNG", png(16, 16, chunk("IDAT", "xx", 2)), true, ""},
        // A chunk claiming more than the file holds made the PNG reader loop for ever.
        {"PNG chunk past the end", png(16, 16, chunk("bKGD", "", 13828102)), false, "runs past"},
        {"PNG without its end", png(16, 16, "").substr(0, 33), false, "ends before"},
        {"PNG too tall", png(54, 64923, ""), false, "outside"},
        {"PNG zero wide", png(0, 4, ""), false, "outside"},
        {"PNG first chunk not IHDR", std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IEND", "", 0),
         false, "header"},
        {"plain JPEG", jpeg(800, 600), true, ""},
        {"JPEG too tall", jpeg(54, 64923), false, "outside"},
        {"JPEG segment past the end", std::string("\xFF\xD8\xFF\xE0\x7F\xFF", 6), false, "past"},
        {"JPEG without a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), false, "frame"},
        {"plain BMP", bmp(48, -48), true, ""},
        {"BMP huge width", bmp(2000000000, 4), false, "outside"},
        {"BMP cut short", std::string("BM\x01\x02", 4), false, "short"},
        // Pictures are decoded when first drawn: a file missing rows must fail its load.
        {"BMP with all its rows", bmp_rows(5, 3, 24, 0), true, ""},
        {"BMP missing its last row", bmp_rows(5, 3, 24, 1), false, "rows cut short"},
        {"BMP of colour masks missing rows", bmp_rows(4, -4, 32, 2, 3), false, "rows cut short"},
        {"run-length BMP, rows not counted", bmp_rows(4, 4, 8, 4, 1), true, ""},
        // Other formats never reach the decoder: several of its readers trust their headers.
        {"GIF", "GIF89a", false, "not a PNG"},
        {"GIMP picture claiming gigabytes", std::string("gimp xcf file\0\0\0\x01\0\0\0\x01", 21),
         false, "not a PNG"},
        {"empty", "", false, "not a PNG"},
        {"PNG signature cut short", std::string("\x89PNG\r\n", 6), false, "not a PNG"},
        // The system SVG reader loses memory on broken pictures.
        {"SVG", "<?xml version=\"1.0\"?>\n<svg width=\"4\" height=\"4\"/>", false, "not a PNG"},
        {"SVG tag after other bytes", std::string("SD<svg\0\0", 8), false, "not a PNG"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(platform::picture_bytes_sound(c.bytes, why), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_NE(why.find(c.why_part), std::string::npos) << c.name << ": " << why;
        }
    }
}

// A lower limit holds for every format and for either side, and the limit itself passes.
TEST(FileChecks, PictureSideLimitCanBeLowered) {
    const struct {
        const char* name;
        std::string bytes;
    } at_limit[] = {{"PNG", png(100, 7, chunk("IDAT", "xx", 2))},
                    {"JPEG", jpeg(7, 100)},
                    {"BMP", bmp(7, -100)}};
    for (const auto& c : at_limit) {
        std::string why;
        EXPECT_TRUE(platform::picture_bytes_sound(c.bytes, why, 100)) << c.name << ": " << why;
        EXPECT_FALSE(platform::picture_bytes_sound(c.bytes, why, 99)) << c.name;
        EXPECT_NE(why.find("outside 1..99"), std::string::npos) << c.name << ": " << why;
    }
}

TEST(FileChecks, Sounds) {
    const std::string fmt = "fmt " + le32(16) + std::string(16, '\x01');
    const std::string good = "RIFF" + le32(36 + 8) + "WAVE" + fmt + "data" + le32(4) + "abcd";
    std::string why;
    EXPECT_TRUE(platform::sound_bytes_sound(good, why));
    // A data chunk claiming gigabytes made the decoder allocate them.
    const std::string huge = "RIFF" + le32(36) + "WAVE" + fmt + "data" + le32(3600000000u) + "ab";
    EXPECT_FALSE(platform::sound_bytes_sound(huge, why));
    EXPECT_NE(why.find("past the end"), std::string::npos);
    EXPECT_TRUE(platform::sound_bytes_sound("ID3 mp3 data", why)) << "MP3 goes to its decoder";
    // Effects are WAV files only; the effect decoder lost memory on a cut FLAC stream.
    EXPECT_TRUE(platform::effect_bytes_sound(good, why));
    EXPECT_FALSE(platform::effect_bytes_sound(huge, why));
    EXPECT_FALSE(platform::effect_bytes_sound(std::string("fLaC\0\0\0WAVE\x01", 13), why));
    EXPECT_NE(why.find("not a WAV"), std::string::npos);
    EXPECT_FALSE(platform::effect_bytes_sound("ID3 mp3 data", why));
}

}  // namespace
