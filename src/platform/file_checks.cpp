// Header walks for PNG, BMP, JPEG and WAV.
#include "platform/file_checks.h"

#include <cstdint>

namespace platform {

namespace {

// The caller must know that four bytes exist from `at`, since string_view indexing checks no
// range. Each byte passes through unsigned char first, or one of 0x80 and up would be
// sign-extended into the higher bits. Bytes 00 00 01 02 give 258.
std::uint32_t be32(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

std::uint32_t be16(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1]));
}

std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

// Sides come in as 64 bits so that a PNG side above the int range stays large and positive and
// fails the upper bound instead of wrapping. After the check both fit an int, as max_side is one.
// `sides` is written only on success.
bool side_ok(std::int64_t w, std::int64_t h, int max_side, std::string& why,
             PictureSides* sides) {
    if (w <= 0 || h <= 0 || w > max_side || h > max_side) {
        why = "picture size " + std::to_string(w) + " x " + std::to_string(h) +
              " is outside 1.." + std::to_string(max_side);
        return false;
    }
    if (sides != nullptr) *sides = PictureSides{static_cast<int>(w), static_cast<int>(h)};
    return true;
}

std::uint32_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

// Steps from chunk to chunk: 4 bytes of length, 4 of type, the data, then a 4-byte checksum that
// is not verified. The caller has already matched the 8-byte signature.
bool png_sound(std::string_view b, int max_side, std::string& why, PictureSides* sides) {
    std::size_t at = 8;
    bool first = true;
    while (at + 12 <= b.size()) {
        const std::uint32_t length = be32(b, at);
        const std::string_view type = b.substr(at + 4, 4);
        // The loop condition keeps this subtraction from wrapping. With 100 bytes and `at` at 8, a
        // length of up to 80 passes.
        if (length > b.size() - at - 12) {
            why = "broken PNG chunks (a chunk runs past the end of the file)";
            return false;
        }
        if (first) {
            // Width and height are the first 8 data bytes, so a shorter header chunk would put the
            // reads below outside its data.
            if (type != "IHDR" || length < 8) {
                why = "broken PNG chunks (no header chunk)";
                return false;
            }
            if (!side_ok(be32(b, at + 8), be32(b, at + 12), max_side, why, sides)) return false;
            first = false;
        }
        if (type == "IEND") return true;
        at += 12 + length;
    }
    why = "broken PNG chunks (the file ends before its end chunk)";
    return false;
}

bool bmp_sound(std::string_view b, int max_side, std::string& why, PictureSides* sides) {
    // The height field ends at byte 26, the last one read before the size check.
    if (b.size() < 26) {
        why = "BMP header cut short";
        return false;
    }
    const auto w = static_cast<std::int32_t>(le32(b, 18));
    // The sign is dropped in 64 bits below, because the lowest 32-bit value has no positive 32-bit
    // counterpart.
    const auto h = static_cast<std::int32_t>(le32(b, 22));
    // A negative height means rows top-down.
    const std::int64_t height = h < 0 ? -static_cast<std::int64_t>(h) : h;
    if (!side_ok(w, height, max_side, why, sides)) return false;
    // Uncompressed rows (plain or with colour masks) must all be in the file: pictures are
    // decoded when first drawn, so a cut file has to be caught when it is loaded.
    constexpr std::uint32_t kInfoHeaderSize = 40;
    // Shorter headers, and files that end before the compression field does at byte 34, pass on
    // their sides alone.
    if (b.size() < 34 || le32(b, 14) < kInfoHeaderSize) return true;
    const std::uint32_t bits = le16(b, 28);
    const std::uint32_t compression = le32(b, 30);
    if (bits == 0 || (compression != 0 && compression != 3)) return true;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes. The width is known to be positive here.
    const std::uint64_t row = (static_cast<std::uint64_t>(w) * bits + 31) / 32 * 4;
    if (le32(b, 10) + row * static_cast<std::uint64_t>(height) > b.size()) {
        why = "BMP pixel rows cut short";
        return false;
    }
    return true;
}

bool jpeg_sound(std::string_view b, int max_side, std::string& why, PictureSides* sides) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) {
            why = "broken JPEG markers";
            return false;
        }
        const auto marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        // These markers stand alone with no length field, so only their two bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const std::uint32_t length = be16(b, at + 2);
        // A segment's length counts its own two bytes but not the marker, so less than 2 is
        // impossible.
        if (length < 2 || at + 2 + length > b.size()) {
            why = "broken JPEG markers (a segment runs past the end of the file)";
            return false;
        }
        // C4, C8 and CC lie in the frame range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            if (length < 7) {
                why = "broken JPEG frame header";
                return false;
            }
            // Height is stored before width. The first frame header decides the answer, and
            // nothing after it is read.
            return side_ok(be16(b, at + 7), be16(b, at + 5), max_side, why, sides);
        }
        if (marker == 0xDA) break;   // scan data before any frame header
        at += 2 + length;
    }
    why = "JPEG without a frame header";
    return false;
}

}  // namespace

bool picture_bytes_sound(std::string_view b, std::string& why, int max_side,
                         PictureSides* sides) {
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        return png_sound(b, max_side, why, sides);
    }
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return bmp_sound(b, max_side, why, sides);
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
        static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF) {
        return jpeg_sound(b, max_side, why, sides);
    }
    // The decoder takes a dozen more formats by their content, and several trust their own
    // headers (a GIMP picture claiming gigabytes is allocated before a pixel is read; the SVG
    // reader loses memory on broken pictures). The data set holds only these three.
    why = "not a PNG, BMP or JPEG picture";
    return false;
}

// Anything that is not RIFF/WAVE passes untouched, so true does not mean the bytes are a WAV;
// effect_bytes_sound adds that demand.
bool sound_bytes_sound(std::string_view b, std::string& why) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return true;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t length = le32(b, at + 4);
        if (length > b.size() - at - 8) {
            why = "broken WAV chunks (a chunk runs past the end of the file)";
            return false;
        }
        // Chunks start on even offsets: a 5-byte chunk takes 8 + 5 + 1 = 14 bytes. If the last pad
        // byte is absent, `at` ends past the file and the loop simply stops.
        at += 8 + length + (length & 1);
    }
    return true;
}

bool effect_bytes_sound(std::string_view b, std::string& why) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        why = "not a WAV file";
        return false;
    }
    return sound_bytes_sound(b, why);
}

}  // namespace platform
