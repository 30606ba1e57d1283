// The sound effects the seats start, through the shared effect manager or a test's stand-in.
#pragma once

#include "audio/sound_effect_manager.h"

namespace players {

// Starts the effect once; true when it started. A missing effect stays silent: the seats
// never let a failed sound undo or fail the change they have made to the record.
bool play_effect(int effect);

// The manager the seats play through; nullptr restores the shared one. The caller keeps
// `manager` alive while it is set.
void set_sound_effect_manager(audio::SoundEffectManager* manager);

}  // namespace players
