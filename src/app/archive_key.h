// The asset archive key, set again before every batch of asset loads.
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view kArchiveKey = "Kiwi_Box";

}  // namespace app
