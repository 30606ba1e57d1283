// Sound effects (WAV chunks) and music (streamed MP3) over SDL_mixer.
#include <algorithm>
#include <cstdlib>

#include "platform/file_checks.h"
#include "platform/platform_internal.h"
#include "platform/quiet_stderr.h"

namespace platform {

namespace {

// SDL_mixer does not say which track plays, so the last one started is remembered.
Mix_Music* current_music = nullptr;

Sound* sound_at(Handle h) {
    auto& s = state();
    if (h < 0 || static_cast<std::size_t>(h) >= s.sounds.size()) return nullptr;
    Sound& snd = s.sounds[static_cast<std::size_t>(h)];
    return snd.live ? &snd : nullptr;
}

bool try_open() {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool ends_with(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = text[text.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

}  // namespace

bool open_audio() {
    auto& s = state();
    if (s.audio_open) return true;
    s.audio_fallback = false;
    s.silent_music = -1;
    if (s.fail_audio_for_test) return false;
    Mix_Init(MIX_INIT_MP3);
    if (!try_open()) {
        // No sound device: play silently rather than refuse to start.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!try_open()) {
            Mix_Quit();
            return false;
        }
        s.audio_fallback = true;
    }
    Mix_AllocateChannels(32);
    s.audio_open = true;
    apply_volumes();
    return true;
}

bool sound_device_open() { return state().audio_open; }
bool sound_fallback_used() { return state().audio_fallback; }

namespace {

int mixer_level(int percent) { return (percent * MIX_MAX_VOLUME + 50) / 100; }

int music_level() {
    const auto& s = state();
    if (s.muted || (s.focus_mute && !s.focused)) return 0;
    return mixer_level(s.music_volume);
}

int effects_level() {
    const auto& s = state();
    return s.muted ? 0 : mixer_level(s.effects_volume);
}

}  // namespace

void apply_volumes() {
    if (!state().audio_open) return;
    Mix_VolumeMusic(music_level());
    Mix_Volume(-1, effects_level());
}

void set_music_volume(int percent) {
    state().music_volume = std::clamp(percent, 0, 100);
    apply_volumes();
}

void set_effects_volume(int percent) {
    state().effects_volume = std::clamp(percent, 0, 100);
    apply_volumes();
}

void set_muted(bool muted) {
    state().muted = muted;
    apply_volumes();
}

bool muted() { return state().muted; }

void set_focus_mute(bool on) {
    state().focus_mute = on;
    apply_volumes();
}

namespace testing {
void fail_sound_device(bool fail) { state().fail_audio_for_test = fail; }
int applied_music_volume() { return state().audio_open ? Mix_VolumeMusic(-1) : music_level(); }
int applied_effects_volume() { return state().audio_open ? Mix_Volume(-1, -1) : effects_level(); }
}  // namespace testing

void release_audio() {
    auto& s = state();
    release_all_sounds();
    if (s.audio_open) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.audio_open = false;
    }
}

namespace {

bool starts_with(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

// A track is read from its file as it plays, so loading it opens the file and the decoder
// reads only what it needs to know the track: megabytes of music cost nothing at start-up.
// False (with the reason as the last error) when it is missing, empty or broken.
bool music_file_sound(std::string_view path) {
    const std::int64_t size = file_size(path);
    if (size <= 0) {
        set_error((size == 0 ? "empty sound file " : "missing sound ") + std::string(path));
        return false;
    }
    // Only a WAV's chunks need checking before the decoder sees them, and a WAV says so first.
    SDL_RWops* head = open_stream(path);
    char magic[12] = {};
    const bool wav = head != nullptr && SDL_RWread(head, magic, 1, sizeof magic) == sizeof magic &&
                     starts_with(std::string_view(magic, 4), "RIFF") &&
                     starts_with(std::string_view(magic + 8, 4), "WAVE");
    if (head != nullptr) SDL_RWclose(head);
    if (!wav) return true;
    const auto bytes = read_file(path);
    std::string why;
    if (!bytes || !sound_bytes_sound(*bytes, why)) {
        set_error("cannot decode " + std::string(path) + ": " + (bytes ? why : "unreadable"));
        return false;
    }
    return true;
}

}  // namespace

Handle load_sound(std::string_view path, int /*buffers*/) {
    auto& s = state();
    if (!s.audio_open && !s.initialised) return kInvalidHandle;
    const bool music = ends_with(path, ".mp3") || ends_with(path, ".ogg");
    Sound snd;
    if (music) {
        if (!music_file_sound(path)) return kInvalidHandle;
        if (s.audio_open) {
            SDL_RWops* rw = open_stream(path);
            {
                // The MP3 decoder warns on stderr about a cut stream; a track that still plays
                // needs no line, and one that does not gets the game's own.
                const QuietStderr quiet;
                snd.music = rw != nullptr ? Mix_LoadMUS_RW(rw, 1) : nullptr;
            }
            if (snd.music == nullptr) {
                set_error("cannot decode " + std::string(path) + ": " +
                          (rw != nullptr ? Mix_GetError() : "cannot open it"));
                return kInvalidHandle;
            }
        }
    } else {
        auto bytes = read_file(path);
        if (!bytes || bytes->empty()) {
            set_error((bytes ? "empty sound file " : "missing sound ") + std::string(path));
            return kInvalidHandle;
        }
        std::string why;
        if (!effect_bytes_sound(*bytes, why)) {
            set_error("cannot decode " + std::string(path) + ": " + why);
            return kInvalidHandle;
        }
        if (s.audio_open) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            // Closed here, not by the decoder: SDL_mixer loses the stream on some refusals
            // (bytes no decoder recognises) although asked to close it.
            snd.chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 0) : nullptr;
            if (rw != nullptr) SDL_RWclose(rw);
            if (snd.chunk == nullptr) {
                set_error("cannot decode " + std::string(path) + ": " + Mix_GetError());
                return kInvalidHandle;
            }
        }
    }
    // The file is sound, but without a device there is nothing to play it on.
    snd.silent = !s.audio_open;
    snd.is_music = music;
    snd.live = true;
    s.sounds.push_back(snd);
    return static_cast<Handle>(s.sounds.size() - 1);
}

void close_music_streams() {
    auto& s = state();
    if (current_music != nullptr) Mix_HaltMusic();
    for (auto& snd : s.sounds) {
        if (snd.music == nullptr) continue;
        Mix_FreeMusic(snd.music);
        snd = Sound{};
    }
    current_music = nullptr;
}

int play_sound(Handle sound, PlayMode mode) {
    auto& s = state();
    Sound* snd = sound_at(sound);
    if (snd == nullptr) return -1;
    const int loops = mode == PlayMode::kLoop ? -1 : 0;
    if (snd->silent) {
        if (snd->is_music) s.silent_music = sound;
        return 0;
    }
    if (snd->music != nullptr) {
        if (Mix_PlayMusic(snd->music, loops) != 0) return -1;
        current_music = snd->music;
        apply_volumes();
        return 0;
    }
    // Playing from the start: a copy already sounding is cut first.
    stop_sound(sound);
    const int channel = Mix_PlayChannel(-1, snd->chunk, loops);
    if (channel < 0) return -1;
    s.last_channel = channel;
    return 0;
}

int stop_sound(Handle sound) {
    Sound* snd = sound_at(sound);
    if (snd == nullptr) return -1;
    if (snd->silent) {
        if (state().silent_music == sound) state().silent_music = -1;
        return 0;
    }
    if (snd->music != nullptr) {
        if (sound_playing(sound) == 1) Mix_HaltMusic();
        return 0;
    }
    const int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
        if (Mix_Playing(ch) != 0 && Mix_GetChunk(ch) == snd->chunk) Mix_HaltChannel(ch);
    }
    return 0;
}

int sound_playing(Handle sound) {
    Sound* snd = sound_at(sound);
    if (snd == nullptr) return -1;
    // A silent track plays until stopped; a silent effect is over at once.
    if (snd->silent) return snd->is_music && state().silent_music == sound ? 1 : 0;
    if (snd->music != nullptr) {
        return Mix_PlayingMusic() != 0 && current_music == snd->music ? 1 : 0;
    }
    const int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
        if (Mix_Playing(ch) != 0 && Mix_GetChunk(ch) == snd->chunk) return 1;
    }
    return 0;
}

int release_all_sounds() {
    auto& s = state();
    if (s.audio_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& snd : s.sounds) {
        if (snd.chunk != nullptr) Mix_FreeChunk(snd.chunk);
        if (snd.music != nullptr) Mix_FreeMusic(snd.music);
    }
    s.sounds.clear();
    current_music = nullptr;
    s.silent_music = -1;
    s.last_channel = -1;
    return 0;
}

int last_sound_playing() {
    const auto& s = state();
    return s.audio_open && s.last_channel >= 0 && Mix_Playing(s.last_channel) != 0 ? 1 : 0;
}

}  // namespace platform
