// Checks of picture and sound files before they reach the decoders: some malformed headers
// hang or overrun the system libraries (a PNG chunk longer than the file loops libpng for
// ever; a picture side of 32768 or more overruns the renderer; a WAV data chunk can claim
// gigabytes). Each check says why it refused.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// True when the bytes may go to the picture decoder: a PNG, BMP or JPEG whose header holds
// together and whose sides are at most `max_side`; any other format is refused.
bool picture_bytes_sound(std::string_view bytes, std::string& why,
                         int max_side = kMaxPictureSide);
// True when the bytes may go to the sound decoder.
bool sound_bytes_sound(std::string_view bytes, std::string& why);
// The same for a sound effect, which must be a WAV file: the effect decoder also takes other
// formats by their content, and loses memory on some broken ones (a cut FLAC stream).
bool effect_bytes_sound(std::string_view bytes, std::string& why);

}  // namespace platform
