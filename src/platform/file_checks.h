// Checks of picture and sound files before they reach the decoders: some malformed headers
// hang or overrun the system libraries (a PNG chunk longer than the file loops libpng for
// ever; a picture side of 32768 or more overruns the renderer; a WAV data chunk can claim
// gigabytes). Each check says why it refused.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// A picture's size as its header gives it.
struct PictureSides {
    int w = 0;
    int h = 0;
};

// True when the bytes may go to the picture decoder: a PNG, BMP or JPEG whose header holds
// together, whose pixel data the file holds (PNG chunks, an uncompressed BMP's rows) and whose
// sides are at most `max_side`; any other format is refused. `sides`, when given, gets the
// size the header declares.
bool picture_bytes_sound(std::string_view bytes, std::string& why,
                         int max_side = kMaxPictureSide, PictureSides* sides = nullptr);
// True when the bytes may go to the sound decoder.
bool sound_bytes_sound(std::string_view bytes, std::string& why);
// The same for a sound effect, which must be a WAV file: the effect decoder also takes other
// formats by their content, and loses memory on some broken ones (a cut FLAC stream).
bool effect_bytes_sound(std::string_view bytes, std::string& why);

}  // namespace platform
