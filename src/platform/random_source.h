// The game's random source: the 32-bit Mersenne Twister and uniform draws from it.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Gives the values std::mt19937 gives for the same seed, and draws 0..n the way GCC's
// std::uniform_int_distribution<int> does from it (Lemire's multiply-and-reject), so every
// seed keeps its matches. Written out because the game draws a thousand times a match and
// the library's layers cost more than the draw.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) { seed_with(seed); }

    void seed_with(std::uint32_t seed) {
        words_[0] = seed;
        for (std::uint32_t i = 1; i < kWords; ++i) {
            words_[i] = 1812433253u * (words_[i - 1] ^ (words_[i - 1] >> 30)) + i;
        }
        next_ = kWords;
    }

    std::uint32_t next_word() {
        if (next_ >= kWords) refill();
        std::uint32_t y = words_[next_++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    // Uniform over 0..n; n below 0xFFFFFFFF.
    std::uint32_t up_to(std::uint32_t n) {
        const std::uint32_t range = n + 1;
        std::uint64_t product = std::uint64_t{next_word()} * range;
        auto low = static_cast<std::uint32_t>(product);
        if (low < range) {
            const std::uint32_t threshold = (0u - range) % range;
            while (low < threshold) {
                product = std::uint64_t{next_word()} * range;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

private:
    static constexpr std::uint32_t kWords = 624;
    static constexpr std::uint32_t kShift = 397;

    static std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
        const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
        return far ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908B0DFu : 0u);
    }

    // All 624 words at once; the loops are split where the index would wrap.
    void refill() {
        std::uint32_t k = 0;
        for (; k < kWords - kShift; ++k) {
            words_[k] = twist(words_[k], words_[k + 1], words_[k + kShift]);
        }
        for (; k < kWords - 1; ++k) {
            words_[k] = twist(words_[k], words_[k + 1], words_[k + kShift - kWords]);
        }
        words_[kWords - 1] = twist(words_[kWords - 1], words_[0], words_[kShift - 1]);
        next_ = 0;
    }

    std::array<std::uint32_t, kWords> words_{};
    std::uint32_t next_ = kWords;
};

}  // namespace platform
