// Tables of image handles as the views keep them: -1 until loaded, released back to -1.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace view {

inline void release_handle(platform::Handle& h) {
    if (h != platform::kInvalidHandle) platform::delete_image(h);
    h = platform::kInvalidHandle;
}

template <std::size_t N>
void release_handles(std::array<platform::Handle, N>& handles) {
    for (platform::Handle& h : handles) release_handle(h);
}

template <std::size_t N>
bool all_loaded(const std::array<platform::Handle, N>& handles) {
    for (const platform::Handle h : handles) {
        if (h == platform::kInvalidHandle) return false;
    }
    return true;
}

// Loads every file in order, without stopping at a failure (callers check the whole table).
template <std::size_t N>
void load_handles(std::array<platform::Handle, N>& handles,
                 const std::array<std::string_view, N>& files) {
    for (std::size_t i = 0; i < N; ++i) handles[i] = platform::load_image(files[i]);
}

}  // namespace view
