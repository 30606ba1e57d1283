// The process-wide handle tables behind the music and sound-effect managers.
#pragma once

#include <array>

#include "app/music_manager.h"
#include "app/sound_effect_manager.h"
#include "platform/platform.h"

namespace app {

inline constexpr int kSoundBufferCount = 3;

std::array<platform::Handle, kMusicTrackCount>& music_handles();
std::array<platform::Handle, kSoundEffectCount>& effect_handles();

// Releasing every platform sound leaves both tables without a valid handle.
bool release_all_sound_handles();

}  // namespace app
