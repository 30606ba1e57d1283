// Hands each input to the file layer as one file of a zip held in memory. Writing it out as a
// real file and reading it back took half of a run in system calls, and the loaders under test
// see the same bytes through the same calls either way. The zip is stored, not compressed, so
// the file's bytes are the input's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

FUZZFILES_PLUMBING inline char* put16(char* at, std::uint32_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>((v >> 8) & 0xFF);
    return at + 2;
}

FUZZFILES_PLUMBING inline char* put32(char* at, std::uint32_t v) {
    return put16(put16(at, v & 0xFFFF), v >> 16);
}

FUZZFILES_PLUMBING inline char* put(char* at, const void* bytes, std::size_t size) {
    if (size > 0) std::memcpy(at, bytes, size);
    return at + size;
}

// One stored entry, its central record and the end record. The string is sized once and
// written in place: growing it byte by byte cost more than the rest of a short run.
FUZZFILES_PLUMBING inline void stored_zip(std::string& out, std::string_view name,
                                          const std::uint8_t* data, std::size_t size) {
    const std::uint32_t crc = crc32(data, size);
    const auto bytes = static_cast<std::uint32_t>(size);
    const auto name_size = static_cast<std::uint32_t>(name.size());
    const std::uint32_t local_size = 30 + name_size + bytes;
    const std::uint32_t central_size = 46 + name_size;
    out.resize(local_size + central_size + 22);
    char* at = out.data();
    at = put32(at, 0x04034b50);
    for (const std::uint32_t v : {10, 0, 0, 0, 0}) at = put16(at, v);
    for (const std::uint32_t v : {crc, bytes, bytes}) at = put32(at, v);
    at = put16(put16(at, name_size), 0);
    at = put(put(at, name.data(), name.size()), data, size);
    at = put32(at, 0x02014b50);
    for (const std::uint32_t v : {20, 10, 0, 0, 0, 0}) at = put16(at, v);
    for (const std::uint32_t v : {crc, bytes, bytes}) at = put32(at, v);
    for (const std::uint32_t v : {name_size, 0u, 0u, 0u, 0u}) at = put16(at, v);
    at = put32(put32(at, 0), 0);
    at = put(at, name.data(), name.size());
    at = put32(at, 0x06054b50);
    for (const std::uint32_t v : {0, 0, 1, 1}) at = put16(at, v);
    at = put32(put32(at, central_size), local_size);
    put16(at, 0);
}

#undef FUZZFILES_PLUMBING

// Makes `folder\name` hold exactly these bytes, replacing what the last input left there.
inline bool put(std::string_view folder, std::string_view name, const std::uint8_t* data,
                std::size_t size) {
    // The zip reader turns each entry's time into local time, and without TZ the C library
    // looks at /etc/localtime again (a system call) every time. The zone stays the same.
    static const bool zone_named = setenv("TZ", ":/etc/localtime", 0) == 0;
    (void)zone_named;
    static std::string zip;  // kept: its buffer is reused from run to run
    stored_zip(zip, name, data, size);
    return platform::mount_archive_bytes(folder, zip);
}

}  // namespace fuzzfiles
