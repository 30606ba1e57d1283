// Rendered texts kept for drawing again: a bounded cache that lets go of the least recently used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/textures.h"

namespace platform {

struct CachedText {
    TexturePtr texture;
    int w = 0, h = 0;
};

// Each entry owns its texture: dropped from the cache, it is freed. Clear it before the
// renderer that made the textures goes.
class TextCache {
public:
    explicit TextCache(std::size_t limit) : limit_(limit < 1 ? 1 : limit) {}

    // The text held under `key`, now the most recently used; null when none is.
    const CachedText* find(std::string_view key);
    // Holds `text` under `key` (replacing what was there) as the most recently used, letting
    // go of the least recently used beyond the limit.
    const CachedText& add(std::string key, CachedText text);
    void clear();
    std::size_t size() const { return entries_.size(); }
    std::size_t limit() const { return limit_; }

private:
    using Order = std::list<std::string>;
    struct Entry {
        CachedText text;
        Order::iterator place;
    };
    std::size_t limit_;
    Order order_;   // least recently used first
    std::map<std::string, Entry, std::less<>> entries_;
};

// The key of a text as drawn: its size, colours and characters.
std::string text_key(std::string_view utf8, int size, std::uint32_t colour, std::uint32_t edge);

}  // namespace platform
