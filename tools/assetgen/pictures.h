// A picture recipe: SVG layers (templates from assets/ with {{VARS}}, or inline SVG) composed on
// one canvas, then finished as an opaque picture or one keyed with pure green.
#pragma once

#include "canvas.h"
#include "job.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

using Vars = std::vector<std::pair<std::string, std::string>>;

struct Layer {
    std::string file;              // template under assets/ (empty: use inline_svg)
    std::string inline_svg;
    std::optional<Rect> src;       // document rectangle to show; whole document when absent
    std::optional<Rect> dst;       // canvas rectangle; whole canvas when absent
    std::string element;           // "#id": only that element, fitted into dst
    Clip clip = Clip::kRect;
    double radius = 0;
    Vars vars;                     // on top of the picture's vars
};

enum class Finish {
    kOpaque,   // flattened over white, no pixel is the key colour
    kKeyed,    // uncovered pixels become pure green (0, 255, 0)
    kGrey,     // keyed, then the opaque pixels turned grey
};

struct Picture {
    std::string out;   // "graphic/x.png"
    int w = 0, h = 0;
    Finish finish = Finish::kOpaque;
    std::vector<Layer> layers;
    Vars vars;
};

// The source tables every picture depends on.
inline const std::vector<std::string> kPictureTables = {"characters.csv", "cards.csv", "stages.csv"};

// Every picture of the data set; false (after a message naming file and line) on a bad table.
bool picture_list(const std::string& assets, std::vector<Picture>& out);

}  // namespace assetgen
