// Remembers the content hash each output was last generated from.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace assetgen {

class Cache {
public:
    explicit Cache(std::string path) : path_(std::move(path)) {}
    void load();
    bool save() const;
    bool up_to_date(const std::string& output, std::uint64_t hash) const;
    void record(const std::string& output, std::uint64_t hash);

private:
    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> entries_;
};

}  // namespace assetgen
