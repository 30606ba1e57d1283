// Parsing of the line-based sound and music recipes ("key=value" words after a command).
#pragma once

#include "audio.h"

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct RecipeLine {
    std::size_t number = 0;                      // 1-based line in the source
    std::string command;                         // first word
    std::vector<std::string> words;              // remaining words without '='
    std::map<std::string, std::string> keys;     // key=value words
};

// Splits into lines, drops comments (# to the end) and blank lines.
std::vector<RecipeLine> parse_recipe(const std::string& text);

// Reads the tone parameters of `line` over `tone`; false with `error` set on a bad value.
bool apply_tone_keys(const RecipeLine& line, Tone& tone, std::string& error);

bool parse_double(const std::string& text, double& out);

}  // namespace assetgen
