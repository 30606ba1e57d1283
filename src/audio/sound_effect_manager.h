// Access by index to the process-wide table of the eighteen sound effects.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace audio {

enum SoundEffect : int {
    kEffectPon = 0,
    kEffectRon = 1,
    kEffectReach = 2,
    kEffectSpell = 3,
    kEffectYaku = 4,
    kEffectSpellRefused = 5,
    kEffectTileClose = 6,
    kEffectTileOpen = 7,
    kEffectDiscard = 8,
    kEffectDraw = 9,
    kEffectReachChip = 10,
    kEffectScoreCount = 11,
    kEffectSpellEffect = 12,
    kEffectSpellGet = 13,
    kEffectSiphon = 14,
    kEffectCatastrophe = 15,
    kEffectRainbow = 16,
    kEffectFanfare = 17,
};
inline constexpr int kSoundEffectCount = 18;

inline constexpr std::array<std::string_view, kSoundEffectCount> kSoundEffectFiles{
    "sound\\exist_pon.wav",       "sound\\exist_ron.wav",      "sound\\exist_reach.wav",
    "sound\\exist_spel.wav",      "sound\\exist_yaku.wav",     "sound\\not_select_spel.wav",
    "sound\\pai_close.wav",       "sound\\pai_open.wav",       "sound\\pai_sute.wav",
    "sound\\pai_tsumo.wav",       "sound\\reach_chip.wav",     "sound\\score_calc.wav",
    "sound\\spel_effect.wav",     "sound\\spel_get.wav",       "sound\\spel_siphon.wav",
    "sound\\spel_catastrophe.wav", "sound\\spel_rainbow.wav",  "sound\\panpakapan.wav",
};

// Holds no state: every instance sees the same process-wide handles.
class SoundEffectManager {
public:
    virtual ~SoundEffectManager() = default;

    // True when all eighteen effects loaded; a failed one keeps an invalid handle.
    virtual bool load_all();
    // One line per file the last load_all could not load, in the platform's words.
    static const std::vector<std::string>& load_problems();
    // The effect's file failed to load: it plays and stops as silence.
    static bool load_failed(int effect);
    // Releases every sound handle of the platform, music included.
    virtual bool release_all();
    // Plays the effect once from its beginning without waiting for it.
    virtual bool play(int effect);
    virtual bool stop(int effect);
    // Whether the sound the platform last started on its own is playing.
    virtual bool is_last_playing();

    static platform::Handle handle(int effect);
};

}  // namespace audio
