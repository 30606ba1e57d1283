// An RGBA picture being composed: SVG layers rendered with librsvg, then keyed and written.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Shape the layer is confined to inside its destination rectangle.
enum class Clip { kRect, kRound, kEllipse, kNone };   // kNone: only the canvas edge

class Canvas {
public:
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surface_.get(); }

    // Renders an SVG document so that its source rectangle `src` (document units; whole
    // document when absent) fills `dst`. With `element_id` ("#motif") only that element is
    // drawn, its ink box fitted into `dst` keeping its proportions.
    bool draw_svg(const std::string& svg_text, const std::optional<Rect>& src, const Rect& dst,
                  const std::string& what, const std::string& element_id = {}, Clip clip = Clip::kRect,
                  double radius = 0);
    // Pixels less than half covered become the transparent key (0, 255, 0); the rest opaque.
    void key_transparent();
    // Composites everything over one colour (opaque pictures).
    void flatten(std::uint32_t rgb);
    // Turns the opaque pixels grey, keeping the key.
    void greyscale(double lighten);
    // Pure green is reserved for the key: nudge any opaque pixel that happens to be (0, 255, 0).
    void reserve_key(bool keep_key);

    bool save_png(const std::string& path) const;
    bool save_bmp(const std::string& path) const;
    bool save_jpg(const std::string& path, int quality) const;
    // Writes by the extension of `path`.
    bool save(const std::string& path) const;

    std::uint32_t pixel(int x, int y) const;   // 0xAARRGGBB, premultiplied as cairo keeps it

private:
    int w_, h_;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr_;
};

// Every picture at its own size on one sheet, with its file name, for reviewing the art.
bool write_contact_sheet(const std::string& data_root, const std::vector<std::string>& pictures,
                         const std::string& sheet_path);

// A mock battle screen composed from the generated pictures the way the game places them.
bool write_review_sheet(const std::string& data_root, const std::string& sheet_path);

}  // namespace assetgen
