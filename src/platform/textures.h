// Owned SDL textures, and the off-screen textures kept for reuse.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <memory>

namespace platform {

struct TextureFree {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureFree>;

// Textures of off-screen images let go of, kept for the next image of the same size. A saved
// area of the table is made and dropped at every step a panel shows; making its texture costs
// more than clearing a kept one. Holds a few, within a bound of pixels; clear it before the
// renderer goes.
class SpareTextures {
public:
    static constexpr std::size_t kCount = 4;
    static constexpr long kMaxPixels = 1024L * 1024;   // all of them together: 4 MB

    // A kept texture of w x h, or null; it is no longer kept.
    TexturePtr take(int w, int h);
    // Keeps `texture` (w x h), letting go of the oldest kept ones to stay within the bounds;
    // one too large to keep is freed at once.
    void give(TexturePtr texture, int w, int h);
    void clear();
    std::size_t size() const;
    long pixels() const;

private:
    struct Spare {
        TexturePtr texture;
        int w = 0, h = 0;
        long age = 0;   // when it was given
    };
    std::array<Spare, kCount> spares_{};
    long given_ = 0;
};

}  // namespace platform
