// Routes the seats' sound effects to the effect manager in use.
#include "players/seat_sounds.h"

namespace players {
namespace {
audio::SoundEffectManager* g_manager = nullptr;
}  // namespace

bool play_effect(int effect) {
    if (g_manager != nullptr) return g_manager->play(effect);
    audio::SoundEffectManager shared;
    return shared.play(effect);
}

void set_sound_effect_manager(audio::SoundEffectManager* manager) { g_manager = manager; }

}  // namespace players
