// Output -> hash list kept beside the build, one "hash output" pair per line.
#include "cache.h"

#include "text_util.h"

#include <cstdio>
#include <sstream>

namespace assetgen {

// Keeps a map from output name to content hash, read from a text file and written back whole by
// save. The lookups, record and save share one mutex; load takes no lock, so it must finish before
// other threads use the object.
void Cache::load() {
    auto text = read_text(path_);
    if (!text) return;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first space only, so output names may contain spaces. Lines without a hash
        // are skipped.
        auto space = line.find(' ');
        if (space == std::string::npos || space == 0) continue;
        std::uint64_t h = std::strtoull(line.substr(0, space).c_str(), nullptr, 16);
        entries_[line.substr(space + 1)] = h;
    }
}

bool Cache::save() const {
    std::lock_guard lock(mutex_);
    std::string text;
    char buf[32];
    for (const auto& [out, h] : entries_) {
        std::snprintf(buf, sizeof buf, "%016llx ", static_cast<unsigned long long>(h));
        text += buf;
        text += out;
        text += '\n';
    }
    return write_bytes(path_, text);
}

bool Cache::up_to_date(const std::string& output, std::uint64_t hash) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(output);
    return it != entries_.end() && it->second == hash;
}

void Cache::record(const std::string& output, std::uint64_t hash) {
    std::lock_guard lock(mutex_);
    entries_[output] = hash;
}

}  // namespace assetgen
