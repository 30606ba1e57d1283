// Whether each file of a data set exists and decodes the way the game reads it.
#pragma once

#include <string>
#include <vector>

#include "data_set_manifest.h"

namespace mosaiq::datatool {

struct FileProblem {
    std::string file;      // forward-slash path under the data root
    std::string message;
};

// Checks the files of the mounted data root in list order. Tables are left to their loaders.
// Starts the platform headless for the decoders and shuts it down afterwards; false with
// `error` set when the platform cannot start, so no file could be judged.
bool check_data_files(const std::vector<ManifestEntry>& files, std::vector<FileProblem>& problems,
                      std::string& error);

}  // namespace mosaiq::datatool
