// Data-root lookup.
#include "platform/data_root.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef MOSAIQ_INSTALL_DATA_RELATIVE
#define MOSAIQ_INSTALL_DATA_RELATIVE "../share/mosaiq"
#endif

namespace platform {

namespace fs = std::filesystem;

namespace {

// The /proc link gives the real binary even when started through a symlink; argv0 is the fallback,
// taken relative to the working directory.
fs::path executable_dir(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 != nullptr) self = fs::absolute(argv0, ec);
    // A successful fs::absolute clears the earlier error, so this holds only when both lookups
    // failed or argv0 was null.
    if (ec) return {};
    return self.parent_path();
}

}  // namespace

std::vector<std::string> data_root_candidates(const std::string& explicit_root,
                                              const char* argv0) {
    if (!explicit_root.empty()) return {explicit_root};
    std::vector<std::string> out;
    // An empty variable counts as unset; a set one is the sole candidate, like an explicit root.
    if (const char* env = std::getenv("MOSAIQ_DATA"); env != nullptr && *env != '\0') {
        return {env};
    }
    const fs::path dir = executable_dir(argv0);
    if (!dir.empty()) {
        out.push_back((dir / "data").string());
        // Installed: bin/mosaiq beside share/mosaiq, found wherever the prefix was moved.
        out.push_back((dir / MOSAIQ_INSTALL_DATA_RELATIVE).lexically_normal().string());
    }
#ifdef MOSAIQ_INSTALL_DATA_DIR
    out.push_back(MOSAIQ_INSTALL_DATA_DIR);
#endif
    return out;
}

std::string find_data_root(const std::string& explicit_root, const char* argv0,
                           std::string* tried) {
    const auto candidates = data_root_candidates(explicit_root, argv0);
    std::string list;
    for (const auto& c : candidates) {
        std::error_code ec;
        // With the error code, an unreadable path is passed over instead of throwing.
        if (fs::is_directory(c, ec)) return c;
        if (!list.empty()) list += ", ";
        list += c;
    }
    // Written only on failure; on success the caller's string is left unchanged.
    if (tried != nullptr) *tried = list;
    return {};
}

}  // namespace platform
