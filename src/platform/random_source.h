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
        // Self-play seeds twice with one seed (the settings, then the match): the seeded words
        // and their first refill are still there, and seeding costs as much as a refill.
        if (kept_ && seed == seed_) {
            next_ = refilled_ ? kWords : 0;
            end_ = refilled_ ? 2 * kWords : 0;
            tempered_[end_] = 0;
            return;
        }
        std::uint32_t word = seed;   // the chain stays in a register
        words_[0] = word;
        for (std::uint32_t i = 1; i < kWords; ++i) {
            word = 1812433253u * (word ^ (word >> 30)) + i;
            words_[i] = word;
        }
        seed_ = seed;
        kept_ = true;
        refilled_ = false;
        next_ = 0;
        end_ = 0;   // buffer 0 holds the seeded words, which are refilled before the first draw
        tempered_[0] = 0;
    }

    std::uint32_t next_word() {
        if (next_ >= end_) refill();
        return tempered_[next_++];
    }

    // Uniform over 0..n; n below 0xFFFFFFFF. Inline only the draw that needs no refill and no
    // second word: nearly every one.
    std::uint32_t up_to(std::uint32_t n) {
        std::uint32_t value = 0;
        return up_to_at_once(n, value) ? value : up_to_slowly(n + 1);
    }

    // up_to(n) into `value` when the next word alone gives it, with no refill; else false and
    // nothing drawn, for up_to to draw.
    bool up_to_at_once(std::uint32_t n, std::uint32_t& value) {
        const std::uint32_t range = n + 1;
        // Past the live words stands a 0, which no range takes at once: no bounds check.
        const std::uint64_t product = std::uint64_t{tempered_[next_]} * range;
        if (static_cast<std::uint32_t>(product) < range) return false;
        ++next_;
        value = static_cast<std::uint32_t>(product >> 32);
        return true;
    }

private:
    static constexpr std::uint32_t kWords = 624;
    static constexpr std::uint32_t kShift = 397;

    static std::uint32_t temper(std::uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    // Lemire's multiply-and-reject from the next word on.
    [[gnu::noinline]] std::uint32_t up_to_slowly(std::uint32_t range) {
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

    static std::uint32_t twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t far) {
        const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
        // Branch-free, so it vectorises: the low bit spread over the word selects the matrix.
        const auto low_bit = static_cast<std::uint32_t>(static_cast<std::int32_t>(y << 31) >> 31);
        return far ^ (y >> 1) ^ (low_bit & 0x9908B0DFu);
    }

    // All 624 words at once, into the other buffer: the same words as the standard's refill
    // in place, where the last third reads words already renewed. The loops are split there.
    [[gnu::noinline]] void refill() {
        // Before the first draw the live buffer is 0 with nothing left in it (end_ 0).
        const std::uint32_t from_at = end_ == kWords ? 0 : end_ == 0 ? 0 : kWords;
        const std::uint32_t to_at = from_at == 0 ? kWords : 0;
        if (to_at == 0) kept_ = false;   // the seeded words are overwritten
        const std::uint32_t* from = words_.data() + from_at;
        std::uint32_t* to = words_.data() + to_at;
        // Each word tempered as it is made (the loops vectorise), off the path of each draw.
        std::uint32_t* out = tempered_.data() + to_at;
        std::uint32_t k = 0;
        for (; k < kWords - kShift; ++k) {
            to[k] = twist(from[k], from[k + 1], from[k + kShift]);
            out[k] = temper(to[k]);
        }
        for (; k < kWords - 1; ++k) {
            to[k] = twist(from[k], from[k + 1], to[k + kShift - kWords]);
            out[k] = temper(to[k]);
        }
        to[kWords - 1] = twist(from[kWords - 1], to[0], to[kShift - 1]);
        out[kWords - 1] = temper(to[kWords - 1]);
        if (from_at == 0 && kept_) refilled_ = true;   // buffer 1: the seed's first refill
        next_ = to_at;
        end_ = to_at + kWords;
        tempered_[end_] = 0;   // buffer 1 is used up when buffer 0 is live
    }

    // Two buffers of 624 words, the live one words_[next_ .. end_). Buffer 0 holds the words
    // seed_ gave while kept_; buffer 1 their first refill while refilled_ too. tempered_ holds
    // what each refilled word draws, at the same index, and 0 at end_ (one word more for that).
    std::array<std::uint32_t, 2 * kWords> words_{};
    std::array<std::uint32_t, 2 * kWords + 1> tempered_{};
    std::uint32_t next_ = 0;
    std::uint32_t end_ = 0;
    std::uint32_t seed_ = 0;
    bool kept_ = false;
    bool refilled_ = false;
};

}  // namespace platform
