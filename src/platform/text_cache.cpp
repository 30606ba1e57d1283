// The rendered-text cache: lookups move an entry to the back, additions drop from the front.
#include "platform/text_cache.h"

#include <iterator>
#include <utility>

namespace platform {

const CachedText* TextCache::find(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    // Splicing relinks the list node without copying the key, so the iterator kept in the entry
    // stays valid.
    order_.splice(order_.end(), order_, it->second.place);
    return &it->second.text;
}

const CachedText& TextCache::add(std::string key, CachedText text) {
    // Dropping the old entry first means replacing a key in a full cache evicts no other.
    if (const auto it = entries_.find(key); it != entries_.end()) {
        order_.erase(it->second.place);
        entries_.erase(it);
    }
    while (entries_.size() >= limit_) {
        // The key is read from the list front, so the pop comes second.
        entries_.erase(order_.front());
        order_.pop_front();
    }
    order_.push_back(key);
    const auto place = std::prev(order_.end());
    Entry& entry = entries_[std::move(key)];
    entry.text = std::move(text);
    entry.place = place;
    return entry.text;
}

void TextCache::clear() {
    entries_.clear();
    order_.clear();
}

std::string text_key(std::string_view utf8, int size, std::uint32_t colour, std::uint32_t edge) {
    // Text goes last, so colons in it stay unambiguous: 12, 255, 0 and a:b give 12:255:0:a:b.
    std::string key = std::to_string(size) + ':' + std::to_string(colour) + ':' +
                      std::to_string(edge) + ':';
    key += utf8;
    return key;
}

}  // namespace platform
