// Canvas: librsvg rendering into a cairo surface, colour keying and the file writers.
#include "canvas.h"

#include "text_util.h"

#include <SDL.h>
#include <SDL_image.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace assetgen {

namespace {

// Draws SVG text into a cairo surface of premultiplied ARGB pixels, rewrites those pixels in place
// and exports them by file extension. The PNG written here has no alpha channel, so opaque pure
// green stands for transparency, and picture colours that would equal it are moved one step to
// 00fe00. The pixel passes change the surface itself, so they must run before the save, and their
// order matters: greyscale spares key pixels that are already there. The two sheet functions work
// from the finished files, which they read back from disk and arrange on new canvases for judging
// by eye.
constexpr std::uint32_t kKey = 0xff00ff00;   // opaque pure green

// Lets unique_ptr drop the SVG handle's reference on each early return in draw_svg.
struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};

}  // namespace

// The context is created from surface_, so the class must declare surface_ before cr_; members are
// initialised in declaration order, not in the order of this list.
Canvas::Canvas(int w, int h)
    : w_(w),
      h_(h),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy),
      cr_(cairo_create(surface_.get()), cairo_destroy) {}

// Maps the source area s of the document onto dst and renders through a clip. The source is src if
// given, otherwise the visible bounds of element_id, otherwise the whole document. Failures are
// reported with `what` as prefix and return false.
bool Canvas::draw_svg(const std::string& svg_text, const std::optional<Rect>& src, const Rect& dst_in,
                      const std::string& what, const std::string& element_id, Clip clip, double radius) {
    Rect dst = dst_in;
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg_text.data()), svg_text.size(), &error));
    if (!handle) {
        std::fprintf(stderr, "%s: SVG error: %s\n", what.c_str(), error ? error->message : "unknown");
        if (error) g_error_free(error);
        return false;
    }
    // Needed before sizes are asked for, since lengths in units such as mm turn into pixels
    // through the dpi.
    rsvg_handle_set_dpi(handle.get(), 96.0);
    gdouble dw = 0, dh = 0;
    // Documents without a usable size in pixels, such as those sized in percent, fall back to the
    // measured extent of their content.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &dw, &dh) || dw <= 0 || dh <= 0) {
        RsvgRectangle ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_element(handle.get(), nullptr, &ink, &logical, nullptr)) {
            std::fprintf(stderr, "%s: SVG has no size\n", what.c_str());
            return false;
        }
        dw = logical.width;
        dh = logical.height;
    }
    Rect s = src.value_or(Rect{0, 0, dw, dh});
    // An explicit src wins over the element's own bounds; element_id then still selects what is
    // rendered.
    if (!element_id.empty() && !src) {
        RsvgRectangle whole{0, 0, dw, dh}, ink{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(handle.get(), element_id.c_str(), &whole, &ink, &logical, &error)) {
            std::fprintf(stderr, "%s: no element %s: %s\n", what.c_str(), element_id.c_str(),
                         error ? error->message : "unknown");
            if (error) g_error_free(error);
            return false;
        }
        s = {ink.x, ink.y, ink.width, ink.height};
        // An element without visible extent counts as drawn, which also keeps the divisions below
        // away from zero.
        if (s.w <= 0 || s.h <= 0) return true;   // nothing visible
        const double k = std::min(dst.w / s.w, dst.h / s.h);
        // Fits the element into the box with its proportions kept, and centres it. A 20 x 10
        // element in a 100 x 100 box at 0,0 gives k = 5 and a dst of 100 x 50 at 0,25.
        dst = {dst.x + (dst.w - s.w * k) / 2, dst.y + (dst.h - s.h * k) / 2, s.w * k, s.h * k};
    }
    const double sx = dst.w / s.w;
    const double sy = dst.h / s.h;
    cairo_t* c = cr_.get();
    cairo_save(c);
    switch (clip) {
        case Clip::kRect:
            // The clips use dst_in, the box the caller asked for, and not the smaller dst of a
            // fitted element.
            cairo_rectangle(c, dst_in.x, dst_in.y, dst_in.w, dst_in.h);
            break;
        case Clip::kNone:
            cairo_rectangle(c, 0, 0, w_, h_);
            break;
        case Clip::kRound: {
            // The radius is capped at half the shorter side: 30 on a 100 x 40 box becomes 20,
            // which makes the short ends half circles.
            const double r = std::min({radius, dst_in.w / 2, dst_in.h / 2});
            const double x = dst_in.x, y = dst_in.y, w = dst_in.w, h = dst_in.h;
            // Starts without a current point, so no line leads into the first arc. The later arcs
            // are joined by straight lines, which form the sides.
            cairo_new_sub_path(c);
            cairo_arc(c, x + w - r, y + r, r, -M_PI / 2, 0);
            cairo_arc(c, x + w - r, y + h - r, r, 0, M_PI / 2);
            cairo_arc(c, x + r, y + h - r, r, M_PI / 2, M_PI);
            cairo_arc(c, x + r, y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(c);
            break;
        }
        case Clip::kEllipse:
            // The unit circle becomes an ellipse through the scaling. The restore brings back the
            // old matrix but keeps the path, because cairo does not save the path with its state.
            cairo_save(c);
            cairo_translate(c, dst_in.x + dst_in.w / 2, dst_in.y + dst_in.h / 2);
            cairo_scale(c, dst_in.w / 2, dst_in.h / 2);
            cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(c);
            break;
    }
    cairo_clip(c);
    // Places the whole document so that s falls on dst. With s = 10,20 50 x 50 and dst = 0,0 100 x
    // 100 the scale is 2 and the document's origin lands at -20,-40; the clip cuts off the rest.
    RsvgRectangle viewport{dst.x - s.x * sx, dst.y - s.y * sy, dw * sx, dh * sy};
    gboolean ok;
    if (element_id.empty()) {
        ok = rsvg_handle_render_document(handle.get(), c, &viewport, &error);
    } else {
        // A layer is rendered at its own place within the document, so the same viewport fits both
        // calls.
        ok = rsvg_handle_render_layer(handle.get(), c, element_id.c_str(), &viewport, &error);
    }
    // Restored before the result is checked, so a failed render does not leave its clip on the
    // context.
    cairo_restore(c);
    if (!ok) {
        std::fprintf(stderr, "%s: SVG render error: %s\n", what.c_str(), error ? error->message : "unknown");
        if (error) g_error_free(error);
        return false;
    }
    return true;
}

// Returns the raw premultiplied value. The coordinates are not checked and must lie inside the
// canvas.
std::uint32_t Canvas::pixel(int x, int y) const {
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels.
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
}

namespace {

// Hands f a reference to each pixel, so f edits in place. The flush finishes pending cairo drawing
// before the memory is touched, and mark_dirty tells cairo that the pixels changed behind its
// back.
template <typename F>
void for_each_pixel(cairo_surface_t* s, F f) {
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) f(row[x]);
    }
    cairo_surface_mark_dirty(s);
}

// Recovers the straight colour and drops the alpha. Channel 64 at alpha 128 gives (64 * 255 + 64)
// / 128 = 128. Alpha 0 holds no colour and would divide by zero, so it becomes black.
std::uint32_t unpremultiply_opaque(std::uint32_t p) {
    const unsigned a = p >> 24;
    if (a == 0) return 0xff000000;
    auto ch = [&](int shift) {
        unsigned v = (p >> shift) & 0xff;
        return std::min(255u, (v * 255 + a / 2) / a);
    };
    return 0xff000000 | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

}  // namespace

// Turns soft edges into a hard mask: alpha 127 becomes the key, alpha 128 becomes fully opaque.
// The colour is unpremultiplied first, or half-transparent edge pixels would come out too dark.
void Canvas::key_transparent() {
    for_each_pixel(surface_.get(), [](std::uint32_t& p) {
        if ((p >> 24) < 128) {
            p = kKey;
        } else {
            p = unpremultiply_opaque(p);
            // Compared after unpremultiplying, because a translucent green may become pure green
            // only at that point.
            if (p == kKey) p = 0xff00fe00;
        }
    });
}

// Puts the colour behind the picture. The blend is built on a second surface, since the background
// has to be painted first and the picture over it.
void Canvas::flatten(std::uint32_t rgb) {
    cairo_surface_t* s = surface_.get();
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    cairo_t* c = cairo_create(tmp);
    cairo_set_source_rgb(c, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    cairo_paint(c);
    cairo_set_source_surface(c, s, 0, 0);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_t* back = cairo_create(s);
    // SOURCE replaces the old pixels, alpha included, instead of blending the result over them.
    cairo_set_operator(back, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(back, tmp, 0, 0);
    cairo_paint(back);
    cairo_destroy(back);
    cairo_surface_destroy(tmp);
    // The surface is now opaque throughout, so no pixel means transparency and pure green in it
    // must be moved off the key.
    reserve_key(false);
}

void Canvas::greyscale(double lighten) {
    for_each_pixel(surface_.get(), [lighten](std::uint32_t& p) {
        // Without this the key would turn into an ordinary grey and the transparent areas would be
        // lost.
        if (p == kKey) return;
        const double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        double y = 0.299 * r + 0.587 * g + 0.114 * b;
        // Moves the brightness towards white by the given share: 100 with lighten 0.5 becomes
        // 177.5, stored as 177.
        y = y + (255.0 - y) * lighten;
        const unsigned v = static_cast<unsigned>(std::clamp(y, 0.0, 255.0));
        p = (p & 0xff000000) | (v << 16) | (v << 8) | v;
    });
}

// Compares the colour bits without regard to alpha. With keep_key, opaque key pixels stay as
// transparency marks; without it they are moved to 00fe00 too.
void Canvas::reserve_key(bool keep_key) {
    for_each_pixel(surface_.get(), [keep_key](std::uint32_t& p) {
        if ((p | 0xff000000) == kKey && !(keep_key && p == kKey)) p = (p & 0xff000000) | 0x00fe00;
    });
}

bool Canvas::save_png(const std::string& path) const {
    // An RGB24 copy so the PNG carries no alpha channel: transparency is the green key.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w_, h_);
    cairo_t* c = cairo_create(rgb);
    cairo_set_source_surface(c, surface_.get(), 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    const bool ok = cairo_surface_write_to_png(rgb, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(rgb);
    return ok;
}

bool Canvas::save_bmp(const std::string& path) const {
    // 24-bit bottom-up BMP, rows padded to 4 bytes.
    const int row = (w_ * 3 + 3) & ~3;
    // Rows are rounded up to a multiple of 4: a width of 5 needs 15 bytes and takes 16.
    const std::uint32_t image_size = static_cast<std::uint32_t>(row * h_);
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Zero filling supplies
    // the row padding and the header fields not set below, such as "no compression".
    std::string b(54 + image_size, '\0');
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        b[at] = static_cast<char>(v & 0xff);
        b[at + 1] = static_cast<char>((v >> 8) & 0xff);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xffff);
        put16(at + 2, v >> 16);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w_));
    put32(22, static_cast<std::uint32_t>(h_));
    put16(26, 1);
    put16(28, 24);
    put32(34, image_size);
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < h_; ++y) {
        // A positive height in the header means that the last row comes first, so y = 0 goes to
        // the end of the file.
        std::size_t at = 54 + static_cast<std::size_t>(h_ - 1 - y) * row;
        for (int x = 0; x < w_; ++x) {
            std::uint32_t p = unpremultiply_opaque(pixel(x, y) | 0);
            if ((pixel(x, y) >> 24) == 0) p = 0xff000000;
            // BMP stores blue, green, red, which is the pixel value from its lowest byte up.
            b[at++] = static_cast<char>(p & 0xff);
            b[at++] = static_cast<char>((p >> 8) & 0xff);
            b[at++] = static_cast<char>((p >> 16) & 0xff);
        }
    }
    return write_bytes(path, b);
}

bool Canvas::save_jpg(const std::string& path, int quality) const {
    cairo_surface_flush(surface_.get());
    // The SDL surface borrows cairo's memory without copying, so freeing it leaves the canvas
    // intact, and the canvas must outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(surface_.get()), w_, h_, 32,
        cairo_image_surface_get_stride(surface_.get()), SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
    if (!ok) std::fprintf(stderr, "%s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// The extension is compared exactly, in lower case and with its dot; other spellings end in the
// error message.
bool Canvas::save(const std::string& path) const {
    const auto ext = std::filesystem::path(path).extension().string();
    if (ext == ".png") return save_png(path);
    if (ext == ".bmp") return save_bmp(path);
    if (ext == ".jpg") return save_jpg(path, 90);
    std::fprintf(stderr, "%s: no writer for this extension\n", path.c_str());
    return false;
}

namespace {

// Reads a generated picture back; with `keyed` pure green becomes transparent.
cairo_surface_t* load_back(const std::string& path, bool keyed) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "%s: cannot read back: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    cairo_surface_flush(img);
    for (int y = 0; y < argb->h; ++y) {
        auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(img) + y * cairo_image_surface_get_stride(img));
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<unsigned char*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // Alpha is forced to 255 and then set to 0 for the key. At these two values
            // premultiplied and straight colour are the same, so no conversion is needed for
            // cairo.
            const std::uint32_t p = src[x] | 0xff000000;
            dst[x] = keyed && p == kKey ? 0 : p;
        }
    }
    cairo_surface_mark_dirty(img);
    SDL_FreeSurface(argb);
    return img;
}

}  // namespace

// Writes three pictures: the battle screen at sheet_path, then "-select" and "-zoom" beside it. A
// picture that cannot be loaded leaves a gap and does not fail the call; a failed save ends it
// with false.
bool write_review_sheet(const std::string& data_root, const std::string& sheet_path) {
    // A mock of the battle screen built the way the game draws it, magnified, to judge the tiles,
    // panels and icons together.
    auto g = [&](const std::string& name) { return load_back(data_root + "/graphic/" + name, true); };
    Canvas sheet(800, 600);
    cairo_t* c = sheet.cr();
    // Takes ownership of img and destroys it after painting, so a surface can be passed once. With
    // cx set, the picture's centre goes to cx, cy and x, y are ignored; otherwise x, y is its top
    // left corner.
    auto put = [&](cairo_surface_t* img, double x, double y, double angle = 0, double cx = -1, double cy = -1) {
        if (!img) return;
        cairo_save(c);
        if (angle != 0 || cx >= 0) {
            const double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
            cairo_translate(c, cx, cy);
            cairo_rotate(c, angle);
            cairo_translate(c, -w / 2, -h / 2);
            cairo_set_source_surface(c, img, 0, 0);
        } else {
            cairo_set_source_surface(c, img, x, y);
        }
        cairo_paint(c);
        cairo_restore(c);
        cairo_surface_destroy(img);
    };
    put(g("frame_battle_sakakijinja.png"), 0, 0);
    put(g("battle_bg_main.png"), 5, 5);
    put(g("battle_bg_player.png"), 5, 490);
    put(g("battle_bg_status_1p.png"), 5, 490);
    put(g("battle_bg_status_com.png"), 728, 255);
    put(g("battle_bg_status_com.png"), 689, 5);
    put(g("battle_bg_status_com.png"), 650, 255);
    put(g("battle_bg_sub.png"), 650, 490);
    const char* keys[] = {"all", "aoi", "kurumi", "tsubaki", "rosalie", "shiori", "nina", "honoka", "elise", "orchid"};
    // Loaded once and kept for the whole loop. It is painted directly instead of through put,
    // which would destroy it after the first tile.
    cairo_surface_t* digits = g("battle_pai_score_number.png");
    const int values[] = {0, 5, 6, 7, 9, 8, 7, 10, 12, 11};
    for (int i = 0; i < 10; ++i) {
        // Seat 0 hand tiles: body, portrait centred at (x + 19, y + 33), value at (x + 1, y + 12).
        const int x = 129 + 38 * i, y = 425;
        put(g("pai_head.png"), x, y);
        put(g(std::string("pai_char_") + keys[i] + ".png"), 0, 0, 0, x + 19, y + 33);
        const int v = values[i];
        // The first tile carries no number, so values[0] is just a placeholder that keeps the
        // indexes aligned with keys.
        if (i > 0 && digits) {
            cairo_save(c);
            if (v >= 10) {
                cairo_rectangle(c, x + 1, y + 12, 4, 5);
                cairo_clip(c);
                // The strip holds digits 5 px apart, and shifting it left brings the wanted one
                // under the clip. For 12 the shift is 5 for the "1", then 10 for the "2".
                cairo_set_source_surface(c, digits, x + 1 - 5 * (v / 10), y + 12);
                cairo_paint(c);
                // Clips can only shrink by intersection, so the first digit's clip has to be
                // removed before the second one is set.
                cairo_reset_clip(c);
                cairo_rectangle(c, x + 5, y + 12, 5, 5);
                cairo_clip(c);
                cairo_set_source_surface(c, digits, x + 5 - 5 * (v % 10), y + 12);
            } else {
                cairo_rectangle(c, x + 1, y + 12, 5, 5);
                cairo_clip(c);
                cairo_set_source_surface(c, digits, x + 1 - 5 * v, y + 12);
            }
            cairo_paint(c);
            cairo_restore(c);
        }
        // River of seat 0 (lying tiles) and seat 2's hand from behind.
        put(g("pai_head_rota_reverse.png"), 167 + 38 * (i % 8), 327 + 42 * (i / 8));
        put(g(std::string("pai_char_") + keys[i] + ".png"), 0, 0, 0, 167 + 38 * (i % 8) + 19, 327 + 42 * (i / 8) + 23);
        if (i < 9) put(g("pai_tail.png"), 433 - 38 * i, 13);
        if (i < 9) put(g("pai_head_left.png"), 623, 291 - 30 * i);
        if (i < 9) put(g("pai_tail_rota_side.png"), 13, 111 + 30 * i);
    }
    if (digits) cairo_surface_destroy(digits);
    put(g("pai_cursor_head.png"), 129 + 38 * 3, 435);
    put(g("face_icon_aoi.bmp"), 14, 492);
    put(g("face_icon_kurumi.bmp"), 737, 263);
    put(g("face_icon_tsubaki.bmp"), 698, 13);
    put(g("face_icon_rosalie.bmp"), 659, 263);
    put(g("battle_dealer_icon.png"), 19, 571);
    put(g("spel_icon_rosalie_blood_siphon.png"), 70, 493);
    put(g("spel_icon_elise_rainbow_snap.png"), 729, 384);
    put(g("battle_reach_chip.png"), 0, 0, 0, 312, 285);
    put(g("battle_reach_chip.png"), 0, 0, 0, 338, 285);
    const char* row[] = {"common_reach", "aoi_kourin_san", "tsubaki_time_pivot", "nina_string_dance", "elise_catastrophe", "player_snatch_reach"};
    for (int k = 0; k < 6; ++k) put(g(std::string("spel_card_") + row[k] + ".png"), 146 + 62 * k, k == 2 ? 495 : 510);
    put(g("spel_card_orchid_trio_finale.png"), 0, 0, 0, 310, 215);
    put(g("spel_card_honoka_lockdown.png"), 0, 0, 0, 340, 215);
    const char* buttons[] = {"next_f", "agari", "pon", "reach"};
    for (int k = 0; k < 4; ++k) put(g(std::string("battle_button_") + buttons[k] + ".png"), 580, 495 + 25 * k);
    put(g("string_dance_poppet_com2.png"), 440 - 38 * 2, 7);
    make_parent_dirs(sheet_path);
    if (!sheet.save_png(sheet_path)) return false;

    // The character screen: grid, cursor, and the four seats' portrait, name and card panel.
    Canvas select(800, 600);
    // The lambda put captured c by reference, so this assignment redirects it to the new canvas.
    c = select.cr();
    put(g("char_select_background.png"), 0, 0);
    // Indexes into icon below, so the two lists must stay in step; 0 marks an empty cell and
    // appears twice.
    const int grid[3][4] = {{1, 3, 4, 6}, {2, 5, 8, 9}, {0, 7, 11, 0}};
    const char* icon[] = {"no_select", "aoi", "kurumi", "tsubaki", "rosalie", "shiori", "nina", "honoka", "elise", "orchid", "player", "random"};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 4; ++col) {
            const int id = grid[r][col];
            // These ids show the "_g" variant of their icon, so both states can be compared on one
            // screen.
            const bool taken = id == 1 || id == 3 || id == 4 || id == 5 || id == 9;
            put(g(std::string("face_icon_") + icon[id] + (taken ? "_g.bmp" : ".bmp")), 301 + 50 * col, 246 + 50 * r);
        }
    put(g("face_icon_cursol_3.png"), 301 + 50 * 2 - 1, 246 + 50 * 1 - 1);
    struct SeatPlace {
        int px, py, nx, ny, cx, cy;
        const char* key;
    };
    const SeatPlace seats[] = {{310, 415, 450, 415, 495, 412, "elise"}, {515, 210, 655, 210, 495, 9, "nina"},
                               {355, 5, 310, 5, 0, 9, "orchid"}, {150, 210, 105, 210, 0, 412, "honoka"}};
    for (const auto& st : seats) {
        put(g(std::string("face_graphic_") + st.key + ".png"), st.px, st.py);
        put(g(std::string("char_select_name_") + st.key + ".png"), st.nx, st.ny);
    }
    put(g("spel_card_elise_catastrophe.png"), 495 + 30, 412);
    put(g("spel_card_elise_rainbow_snap.png"), 495 + 30, 412 + 100);
    put(g("spel_card_orchid_melancholia.png"), 0 + 15, 9);
    put(g("spel_card_orchid_double_horn.png"), 0 + 77, 9 + 51);
    put(g("spel_card_orchid_noise_canon.png"), 0 + 15, 9 + 100);
    std::string select_path = sheet_path;
    // Inserts before the last four characters: "sheet.png" becomes "sheet-select.png". The path
    // must therefore end in a dot and three letters.
    select_path.insert(select_path.size() - 4, "-select");
    if (!select.save_png(select_path)) return false;

    // The small pictures at four times their size.
    Canvas zoom(1600, 1000);
    // Redirects the drawing again, this time for big, which also reads c by reference.
    c = zoom.cr();
    cairo_set_source_rgb(c, 0.3, 0.3, 0.34);
    cairo_paint(c);
    double zx = 8, zy = 8, row_h = 0;
    auto big = [&](const std::string& name) {
        cairo_surface_t* img = g(name);
        if (!img) return;
        const double w = cairo_image_surface_get_width(img) * 4.0, h = cairo_image_surface_get_height(img) * 4.0;
        // Starts a new row when the picture would cross the right margin; the row advances by the
        // tallest picture in it. A 50 px wide picture takes 200 px and moves zx from 8 to 216.
        if (zx + w > 1592) {
            zx = 8;
            zy += row_h + 8;
            row_h = 0;
        }
        cairo_save(c);
        cairo_translate(c, zx, zy);
        cairo_scale(c, 4, 4);
        cairo_set_source_surface(c, img, 0, 0);
        // The filter belongs to the source pattern, which each set_source_surface call creates
        // anew, so it must be set after that call. NEAREST keeps the enlarged pixels sharp.
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
        cairo_paint(c);
        cairo_restore(c);
        cairo_surface_destroy(img);
        zx += w + 8;
        row_h = std::max(row_h, h);
    };
    for (const char* k : icon) big(std::string("face_icon_") + k + ".bmp");
    big("face_icon_aoi_g.bmp");
    for (const char* k : keys) big(std::string("pai_char_") + k + ".png");
    for (const char* k : {"tile_harvest", "blood_siphon", "silent_tax", "string_dance", "lockdown", "rainbow_snap"}) {
        // The owner is part of the icon's file name, so a new entry in the list above needs its
        // case here; otherwise it falls to "elise".
        const std::string owner = std::string(k) == "tile_harvest" ? "kurumi" : std::string(k) == "blood_siphon" ? "rosalie"
                                : std::string(k) == "silent_tax" ? "shiori" : std::string(k) == "string_dance" ? "nina"
                                : std::string(k) == "lockdown" ? "honoka" : "elise";
        big("spel_icon_" + owner + "_" + k + ".png");
    }
    for (const char* k : {"pai_head.png", "pai_head_rota_reverse.png", "pai_head_rota_side.png", "pai_tail.png",
                          "pai_tail_rota_side.png", "pai_head_left.png", "battle_pai_score_number.png",
                          "battle_dealer_icon.png", "battle_reach_chip.png", "battle_button_pon_f.png",
                          "string_dance_poppet_player.png", "face_icon_cursol_3.png"})
        big(k);
    std::string zoom_path = sheet_path;
    zoom_path.insert(zoom_path.size() - 4, "-zoom");
    return zoom.save_png(zoom_path);
}

// Unlike the review sheet, this one stops with false at the first picture that cannot be read. The
// key is not made transparent, so green areas show as they are in the files.
bool write_contact_sheet(const std::string& data_root, const std::vector<std::string>& pictures,
                         const std::string& sheet_path) {
    struct Item {
        std::string name;
        cairo_surface_t* image;
        int w, h;
    };
    std::vector<Item> items;
    SDL_SetMainReady();
    for (const auto& name : pictures) {
        const std::string path = data_root + "/" + name;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            std::fprintf(stderr, "%s: cannot read back: %s\n", path.c_str(), IMG_GetError());
            return false;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!argb) return false;
        // RGB24 ignores the top byte of a pixel, so the rows can be copied without looking at
        // alpha.
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, argb->w, argb->h);
        cairo_surface_flush(img);
        // Copied row by row because SDL's pitch and cairo's stride may differ.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(cairo_image_surface_get_data(img) + y * cairo_image_surface_get_stride(img),
                        static_cast<unsigned char*>(argb->pixels) + y * argb->pitch,
                        static_cast<std::size_t>(argb->w) * 4);
        cairo_surface_mark_dirty(img);
        // Drops the first directory for the caption. Without a slash, npos + 1 wraps to 0 and the
        // name stays whole.
        items.push_back({name.substr(name.find('/') + 1), img, argb->w, argb->h});
        SDL_FreeSurface(argb);
    }
    // Shelf packing: tallest first, 2400 px wide shelves, a caption line under each picture.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes instead of items, so place can be filled by item number. The stable sort keeps
    // pictures of equal height in the order given.
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return items[a].h > items[b].h; });
    const int sheet_w = 2420, pad = 10, caption = 14;
    struct Place {
        int x, y;
    };
    std::vector<Place> place(items.size());
    int x = pad, y = pad, shelf_h = 0;
    for (auto i : order) {
        // Narrow pictures still take 90 px, to give their caption some room.
        const int cell_w = std::max(items[i].w, 90);
        // A cell of 2400 px just fits an empty shelf: 10 + 2400 + 10 = 2420.
        if (x + cell_w + pad > sheet_w) {
            x = pad;
            y += shelf_h + caption + pad;
            shelf_h = 0;
        }
        place[i] = {x, y};
        x += cell_w + pad;
        shelf_h = std::max(shelf_h, items[i].h);
    }
    // The last shelf is not closed inside the loop, so its height and caption are added here.
    const int sheet_h = y + shelf_h + caption + pad;
    Canvas sheet(sheet_w, sheet_h);
    cairo_t* c = sheet.cr();
    cairo_set_source_rgb(c, 0.35, 0.35, 0.38);
    cairo_paint(c);
    cairo_select_font_face(c, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 9);
    for (std::size_t i = 0; i < items.size(); ++i) {
        cairo_set_source_surface(c, items[i].image, place[i].x, place[i].y);
        cairo_paint(c);
        // The picture was the source until now, so the text colour has to be set again for each
        // caption.
        cairo_set_source_rgb(c, 1, 1, 1);
        // Text is placed by its baseline, 10 px below the picture and within the 14 px caption
        // line.
        cairo_move_to(c, place[i].x, place[i].y + items[i].h + 10);
        cairo_show_text(c, items[i].name.c_str());
        cairo_surface_destroy(items[i].image);
    }
    make_parent_dirs(sheet_path);
    return sheet.save_png(sheet_path);
}

}  // namespace assetgen
