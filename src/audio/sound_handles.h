// The process-wide handle tables behind the music and sound-effect managers.
#pragma once

#include <array>

#include "audio/music_manager.h"
#include "audio/sound_effect_manager.h"
#include "platform/platform.h"

namespace audio {

inline constexpr int kSoundBufferCount = 3;

std::array<platform::Handle, kMusicTrackCount>& music_handles();
std::array<platform::Handle, kSoundEffectCount>& effect_handles();

// Releasing every platform sound leaves both tables without a valid handle.
bool release_all_sound_handles();

}  // namespace audio
