// Rendering of picture recipes and their jobs.
#include "pictures.h"

#include "text_util.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace assetgen {

namespace {

// Turns the recipes from picture_list into jobs, and renders a picture when its job runs.
// add_picture_jobs gives each job its inputs, the text form of the recipe made by describe, and a
// closure that calls render_picture. Rendering fills the variables into each layer's SVG text,
// draws the layers in list order on one canvas and then applies the finish. A layer that fails
// returns early, so save is reached only with a fully composed picture.
bool render_picture(const Picture& p, const Context& ctx, const std::string& path) {
    Canvas canvas(p.w, p.h);
    for (const auto& layer : p.layers) {
        std::string svg = layer.inline_svg;
        std::string what = p.out + " (inline layer)";
        if (!layer.file.empty()) {
            const std::string src = ctx.assets + "/" + layer.file;
            auto text = read_text(src);
            if (!text) {
                std::fprintf(stderr, "%s: cannot read (needed for %s)\n", src.c_str(), p.out.c_str());
                return false;
            }
            svg = *text;
            what = src;
        }
        Vars vars = layer.vars;
        vars.insert(vars.end(), p.vars.begin(), p.vars.end());
        vars.emplace_back("W", std::to_string(p.w));
        vars.emplace_back("H", std::to_string(p.h));
        // With w = 100 this is 97: a rectangle starting at 1.5 ends at 98.5, and its 3-px stroke
        // covers exactly 0 to 100.
        vars.emplace_back("WM3", std::to_string(p.w - 3));   // insets for 1.5-px-centred 3-px outlines
        vars.emplace_back("HM3", std::to_string(p.h - 3));
        svg = substitute(svg, vars);
        // Checked after substitution, so a variable that nobody supplied stops the job instead of
        // being drawn. The message quotes the placeholder through its closing braces, or up to 12
        // characters when it is never closed.
        if (auto open = svg.find("{{"); open != std::string::npos) {
            auto close = svg.find("}}", open);
            std::fprintf(stderr, "%s: %s left unset for %s\n", what.c_str(),
                         svg.substr(open, close == std::string::npos ? 12 : close + 2 - open).c_str(), p.out.c_str());
            return false;
        }
        const Rect dst = layer.dst.value_or(Rect{0, 0, static_cast<double>(p.w), static_cast<double>(p.h)});
        if (!canvas.draw_svg(svg, layer.src, dst, what, layer.element, layer.clip, layer.radius)) return false;
    }
    switch (p.finish) {
        case Finish::kOpaque: canvas.flatten(0xffffff); break;
        case Finish::kKeyed: canvas.key_transparent(); break;
        case Finish::kGrey:
            canvas.key_transparent();
            canvas.greyscale(0.25);
            break;
    }
    return canvas.save(path);
}

// Must cover every field that render_picture reads, apart from the output name used in messages; a
// new field missing here would give two different pictures the same text.
std::string describe(const Picture& p) {
    std::string r = std::to_string(p.w) + "x" + std::to_string(p.h) + " " + std::to_string(static_cast<int>(p.finish));
    auto rect = [](const std::optional<Rect>& o) {
        // The dash keeps an absent rectangle distinct from an explicit 0,0,0,0.
        if (!o) return std::string("-");
        char b[96];
        std::snprintf(b, sizeof b, "%g,%g,%g,%g", o->x, o->y, o->w, o->h);
        return std::string(b);
    };
    for (const auto& [k, v] : p.vars) r += "|" + k + "=" + v;
    for (const auto& l : p.layers) {
        r += "\n" + l.file + " " + rect(l.src) + " " + rect(l.dst) + " " + l.element + " " +
             std::to_string(static_cast<int>(l.clip)) + " " + std::to_string(l.radius) + " " + l.inline_svg;
        for (const auto& [k, v] : l.vars) r += "|" + k + "=" + v;
    }
    return r;
}

}  // namespace

bool add_picture_jobs(std::vector<Job>& jobs, const std::string& assets) {
    std::vector<Picture> pictures;
    if (!picture_list(assets, pictures)) return false;
    std::set<std::string> seen;
    for (auto& p : pictures) {
        // Output paths must be unique, since two jobs would otherwise write the same file. On a
        // duplicate, jobs already appended for earlier pictures stay in the vector.
        if (!seen.insert(p.out).second) {
            std::fprintf(stderr, "mosaiq-assetgen: picture %s listed twice\n", p.out.c_str());
            return false;
        }
        Job j;
        j.output = p.out;
        j.inputs = kPictureTables;
        for (const auto& l : p.layers)
            if (!l.file.empty() && std::find(j.inputs.begin(), j.inputs.end(), l.file) == j.inputs.end())
                j.inputs.push_back(l.file);
        j.recipe = describe(p);
        // Integer division: 400 x 300 gives 1 + 3 = 4, and anything under 40000 pixels costs 1.
        j.cost = 1 + p.w * p.h / 40000;
        j.size = std::to_string(p.w) + " x " + std::to_string(p.h);
        // Captures the picture by value because the local vector is gone by the time the job runs.
        j.run = [p](const Context& c, const std::string& path) { return render_picture(p, c, path); };
        jobs.push_back(std::move(j));
    }
    return true;
}

}  // namespace assetgen
