// One output file of the data set and the recipe that makes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Context {
    std::string assets;   // source folder (assets/)
    std::string out;      // data root being generated
};

struct Job {
    std::string output;               // path under the data root, forward slashes
    std::vector<std::string> inputs;  // source files under assets/ whose content the output depends on
    std::string recipe;               // parameters that are not in a file (sizes, texts, colours)
    int cost = 1;                     // rough relative run time, to start the slow jobs first
    std::function<bool(const Context&, const std::string& path)> run;  // writes `path`
    std::string size = {};            // "W x H" for pictures, for the listing
};

void add_table_jobs(std::vector<Job>& jobs);
// Reads assets/characters.csv for the per-character colours and names.
bool add_picture_jobs(std::vector<Job>& jobs, const std::string& assets);
void add_effect_jobs(std::vector<Job>& jobs);
void add_music_jobs(std::vector<Job>& jobs);

}  // namespace assetgen
