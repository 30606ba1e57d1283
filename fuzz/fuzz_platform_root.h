// A throw-away data root for the platform fuzz targets: made once per process, removed at exit.
// It lives in memory (/dev/shm) where there is such a folder: the targets write every input
// into it, and on a disk file system truncating and rewriting a file each run costs more than
// everything the loaders do with it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzzroot {

class TempRoot {
public:
    // The asset folders to make inside; a packed data set has none, only zips.
    explicit TempRoot(std::initializer_list<const char*> folders) {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "mosaiq-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
        for (const char* folder : folders) {
            std::filesystem::create_directory(path_ / folder);
        }
    }
    ~TempRoot() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    std::string str() const { return path_.string(); }

    // Replaces `relative` (slash path) with exactly these bytes.
    void write(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(path_ / relative, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }

    void remove(const std::string& relative) const {
        std::error_code ec;
        std::filesystem::remove(path_ / relative, ec);
    }

private:
    std::filesystem::path path_;
};

// One root per process; libFuzzer ends with exit(), which runs the destructor.
inline TempRoot& root() {
    static TempRoot r({"graphic", "sound", "music", "data", "other"});
    return r;
}

// A root holding no loose folders: names missing from a zip end at the first path element
// instead of walking a folder of the same name (each step a system call).
inline TempRoot& packed_root() {
    static TempRoot r({});
    return r;
}

}  // namespace fuzzroot
