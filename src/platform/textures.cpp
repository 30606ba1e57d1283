// Kept off-screen textures: taken by exact size, the oldest let go first.
#include "platform/textures.h"

#include <algorithm>
#include <utility>

namespace platform {

TexturePtr SpareTextures::take(int w, int h) {
    for (Spare& s : spares_) {
        if (s.texture && s.w == w && s.h == h) {
            s.w = s.h = 0;
            // The moved-from pointer is null, which is what marks the slot as empty for the other
            // methods.
            return std::move(s.texture);
        }
    }
    return nullptr;
}

void SpareTextures::give(TexturePtr texture, int w, int h) {
    const long size = static_cast<long>(w) * h;
    // A refused texture is freed on return, as the parameter owns it.
    if (!texture || w <= 0 || h <= 0 || size > kMaxPixels) return;
    // The place to fill: an empty one, else the one kept longest.
    const auto place = [&] {
        // Ages start at 1, so an empty slot, ranked -1, wins over any kept texture.
        return std::min_element(spares_.begin(), spares_.end(), [](const Spare& a, const Spare& b) {
            return (a.texture ? a.age : -1) < (b.texture ? b.age : -1);
        });
    };
    // The new size alone fits the bound, so the loop runs only while something is kept and oldest
    // is never null. With 600000 pixels kept, giving 500000 makes 1100000, above 1048576, and the
    // oldest goes.
    while (pixels() + size > kMaxPixels) {
        Spare* oldest = nullptr;
        for (Spare& s : spares_) {
            if (s.texture && (oldest == nullptr || s.age < oldest->age)) oldest = &s;
        }
        oldest->texture.reset();
        oldest->w = oldest->h = 0;
    }
    Spare& at = *place();
    // With all slots taken, this assignment frees the oldest texture.
    at.texture = std::move(texture);
    at.w = w;
    at.h = h;
    at.age = ++given_;
}

void SpareTextures::clear() {
    for (Spare& s : spares_) {
        s.texture.reset();
        s.w = s.h = 0;
    }
}

std::size_t SpareTextures::size() const {
    return static_cast<std::size_t>(
        std::count_if(spares_.begin(), spares_.end(), [](const Spare& s) { return s.texture != nullptr; }));
}

long SpareTextures::pixels() const {
    long n = 0;
    for (const Spare& s : spares_) {
        if (s.texture) n += static_cast<long>(s.w) * s.h;
    }
    return n;
}

}  // namespace platform
