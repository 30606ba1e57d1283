// Writes a stored (uncompressed) zip archive, enough for the archive tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testutil {

// The table-free form of the zip CRC-32, working on one bit at a time. The register starts at all
// ones and is inverted at the end, so empty data gives 0.
inline std::uint32_t crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is mixed in only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out, central;
    // Zip fields are little-endian whatever the host is: 0x0102 is written as the bytes 02 01.
    auto u16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    auto u32 = [&](std::string& s, std::uint32_t v) {
        u16(s, static_cast<std::uint16_t>(v & 0xFFFF));
        u16(s, static_cast<std::uint16_t>(v >> 16));
    };
    for (const auto& [name, data] : files) {
        // Taken before the local header is written, because the central directory entry must point
        // at the start of that header.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        u32(out, 0x04034b50);
        u16(out, 10); u16(out, 0); u16(out, 0); u16(out, 0); u16(out, 0);
        // Both the compressed and the uncompressed size are the plain data size, since method 0
        // stores the bytes as they are.
        u32(out, crc); u32(out, size); u32(out, size);
        u16(out, static_cast<std::uint16_t>(name.size())); u16(out, 0);
        out += name;
        out += data;
        u32(central, 0x02014b50);
        u16(central, 20); u16(central, 10); u16(central, 0); u16(central, 0);
        u16(central, 0); u16(central, 0);
        u32(central, crc); u32(central, size); u32(central, size);
        u16(central, static_cast<std::uint16_t>(name.size()));
        u16(central, 0); u16(central, 0); u16(central, 0); u16(central, 0);
        u32(central, 0); u32(central, offset);
        central += name;
    }
    // Taken before the directory is appended; the end record needs this offset to lead a reader
    // back to it.
    const auto central_offset = static_cast<std::uint32_t>(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0); u16(out, 0);
    u16(out, static_cast<std::uint16_t>(files.size()));
    u16(out, static_cast<std::uint16_t>(files.size()));
    u32(out, static_cast<std::uint32_t>(central.size()));
    u32(out, central_offset);
    u16(out, 0);
    return out;
}

}  // namespace testutil
