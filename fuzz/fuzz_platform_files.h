// Hands each input to the file layer as one file of a zip held in memory. Writing it out as a
// real file and reading it back took half of a run in system calls, and the loaders under test
// see the same bytes through the same calls either way. The zip is stored, not compressed, so
// the file's bytes are the input's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace fuzzfiles {

// The zip is plumbing, not code under test: it is kept out of the coverage counts, so that it
// neither slows a run nor leads the fuzzer.
#define FUZZFILES_PLUMBING __attribute__((no_sanitize("coverage")))

inline constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        t[i] = c;
    }
    return t;
}();

FUZZFILES_PLUMBING inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

FUZZFILES_PLUMBING inline void put16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

FUZZFILES_PLUMBING inline void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// One stored entry, its central record and the end record.
FUZZFILES_PLUMBING inline void stored_zip(std::string& out, std::string_view name,
                                          const std::uint8_t* data, std::size_t size) {
    const std::uint32_t crc = crc32(data, size);
    const auto bytes = static_cast<std::uint32_t>(size);
    const auto name_size = static_cast<std::uint32_t>(name.size());
    out.clear();
    put32(out, 0x04034b50);
    put16(out, 10);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, crc);
    put32(out, bytes);
    put32(out, bytes);
    put16(out, name_size);
    put16(out, 0);
    out.append(name);
    out.append(reinterpret_cast<const char*>(data), size);
    const auto central = static_cast<std::uint32_t>(out.size());
    put32(out, 0x02014b50);
    put16(out, 20);
    put16(out, 10);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, crc);
    put32(out, bytes);
    put32(out, bytes);
    put16(out, name_size);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put32(out, 0);
    put32(out, 0);
    out.append(name);
    const auto central_size = static_cast<std::uint32_t>(out.size()) - central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    put32(out, central_size);
    put32(out, central);
    put16(out, 0);
}

#undef FUZZFILES_PLUMBING

// Makes `folder\name` hold exactly these bytes, replacing what the last input left there.
inline bool put(std::string_view folder, std::string_view name, const std::uint8_t* data,
                std::size_t size) {
    static std::string zip;  // kept: its buffer is reused from run to run
    stored_zip(zip, name, data, size);
    return platform::mount_archive_bytes(folder, zip);
}

}  // namespace fuzzfiles
