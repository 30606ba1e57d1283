// mosaiq-battle-preview [--data DIR] FILE.png: the battle screen of a sample hand, for a person
// to check the layout; also writes FILE_table.png without the centre panel.
#include <cstdio>
#include <string>

#include "view/battle/battle_preview.h"

int main(int argc, char** argv) {
    std::string data = "data";
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (out.empty() && !arg.empty() && arg[0] != '-') {
            out = arg;
        } else {
            std::fprintf(stderr, "mosaiq-battle-preview: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: mosaiq-battle-preview [--data DIR] FILE.png\n");
        return 2;
    }
    std::string error;
    if (!view::render_battle_preview(data, out, error)) {
        std::fprintf(stderr, "mosaiq-battle-preview: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
