// Images, drawing, masks, text and the back buffer over the SDL renderer.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/platform_internal.h"

namespace platform {

namespace {

// The window is left out on purpose: drawing and read-back need only the renderer and the back
// buffer, and present_now tests for a window itself.
bool ready() {
    const auto& s = state();
    return s.initialised && s.renderer != nullptr && s.back != nullptr;
}

// Compares against the packed 0xRRGGBB form that colour() builds. Alpha plays no part in the
// match.
bool is_key_colour(Uint8 r, Uint8 g, Uint8 b) {
    const std::uint32_t key = state().key_colour;
    return r == ((key >> 16) & 0xFF) && g == ((key >> 8) & 0xFF) && b == (key & 0xFF);
}

}  // namespace

// Aims the renderer at the back buffer and sets its clip for the next draw. False means nothing
// may be drawn now, which callers report as success (0), not as an error. The clip is set on each
// call because present_now, read_back and testing::pixel clear it.
bool target_back() {
    auto& s = state();
    if (s.rehearsals > 0) return false;
    SDL_SetRenderTarget(s.renderer, s.back);
    if (s.mask_active) {
        // The flag has to be tested, not the rectangle: when a light mask covers the whole allowed
        // area, draw_mask sets the flag and leaves the old rectangle in place.
        if (s.allowed_empty) return false;
        SDL_RenderSetClipRect(s.renderer, &s.allowed);
    } else {
        SDL_RenderSetClipRect(s.renderer, nullptr);
    }
    return true;
}

namespace {

// An opaque picture is copied without blending, the same pixels for less work. Turned copies
// keep blending: smoothed, their edges are partly see-through even when the picture is not.
void prepare(const Image& img, bool transparent, bool turned = false) {
    // These settings stay on the texture, and the mode, brightness or sampling may differ at the
    // next draw, so they are set again before each copy. The texture is taken straight from the
    // picture, so texture_of must have succeeded first.
    auto& s = state();
    SDL_Texture* t = img.picture->texture;
    const bool blend = transparent && (turned || !img.picture->opaque);
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, static_cast<Uint8>(s.bright_r), static_cast<Uint8>(s.bright_g),
                           static_cast<Uint8>(s.bright_b));
    SDL_SetTextureScaleMode(t, s.sampling == Sampling::kBilinear ? SDL_ScaleModeLinear
                                                                 : SDL_ScaleModeNearest);
}

// Callers record before they ask target_back, so a draw that a mask or a rehearsal holds back is
// still listed. The brightness in force is kept with the call. For "rotate", x and y are the
// centre rather than the top left corner.
void record_image(const char* op, const Image& img, int x, int y, int w, int h, double angle) {
    const auto& s = state();
    if (!s.recording) return;
    testing::DrawCall c;
    c.op = op;
    c.image = img.file;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.angle = angle;
    c.r = s.bright_r;
    c.g = s.bright_g;
    c.b = s.bright_b;
    record(std::move(c));
}

}  // namespace

int draw_image(int x, int y, Handle image, bool transparent) {
    const Image* img = image_at(image);
    if (!ready() || img == nullptr) return -1;
    // Before the target is set: making an off-screen image's texture moves the target.
    SDL_Texture* texture = texture_of(*img);
    if (texture == nullptr) return -1;
    record_image("image", *img, x, y, img->source.w, img->source.h, 0.0);
    if (!target_back()) return 0;
    prepare(*img, transparent);
    const SDL_Rect dst{x, y, img->source.w, img->source.h};
    return SDL_RenderCopy(state().renderer, texture, &img->source, &dst) == 0 ? 0 : -1;
}

// The right and bottom edges are exclusive: x1 = 10, x2 = 50 covers 40 columns, 10 to 49. Reversed
// or equal edges do not mirror the picture. They are recorded as given, draw nothing and still
// return 0.
int draw_stretched(int x1, int y1, int x2, int y2, Handle image, bool transparent) {
    const Image* img = image_at(image);
    if (!ready() || img == nullptr) return -1;
    SDL_Texture* texture = texture_of(*img);
    if (texture == nullptr) return -1;
    record_image("stretch", *img, x1, y1, x2 - x1, y2 - y1, 0.0);
    if (!target_back()) return 0;
    if (x2 <= x1 || y2 <= y1) return 0;
    prepare(*img, transparent);
    const SDL_Rect dst{x1, y1, x2 - x1, y2 - y1};
    return SDL_RenderCopy(state().renderer, texture, &img->source, &dst) == 0 ? 0 : -1;
}

int draw_rotated(int cx, int cy, double scale, double angle_radians, Handle image,
                 bool transparent) {
    const Image* img = image_at(image);
    if (!ready() || img == nullptr) return -1;
    SDL_Texture* texture = texture_of(*img);
    if (texture == nullptr) return -1;
    // Kept as floats so odd sizes stay centred: a source 33 wide at scale 1.5 gives 49.5, so the
    // left edge is cx - 24.75. The recorded size is cut to whole pixels, 49 here.
    const float w = static_cast<float>(img->source.w * scale);
    const float h = static_cast<float>(img->source.h * scale);
    record_image("rotate", *img, cx, cy, static_cast<int>(w), static_cast<int>(h), angle_radians);
    if (!target_back()) return 0;
    prepare(*img, transparent, true);
    const SDL_FRect dst{static_cast<float>(cx) - w / 2.0f, static_cast<float>(cy) - h / 2.0f, w, h};
    // SDL takes degrees, clockwise, so pi / 2 becomes 90. The null centre passed below makes it
    // turn about the middle of dst, which is (cx, cy).
    const double degrees = angle_radians * 180.0 / M_PI;
    return SDL_RenderCopyExF(state().renderer, texture, &img->source, &dst, degrees,
                             nullptr, SDL_FLIP_NONE) == 0
               ? 0
               : -1;
}

int draw_sub_image(int dx, int dy, int sx, int sy, int w, int h, Handle image, bool transparent) {
    const Image* img = image_at(image);
    if (!ready() || img == nullptr || w <= 0 || h <= 0) return -1;
    SDL_Texture* texture = texture_of(*img);
    if (texture == nullptr) return -1;
    // sx and sy count from this image's own corner, not the texture's, since an image may be only
    // a part of a larger picture.
    SDL_Rect src{img->source.x + sx, img->source.y + sy, w, h};
    // Never read outside this handle's own part of the texture.
    SDL_Rect clipped;
    if (SDL_IntersectRect(&src, &img->source, &clipped) == SDL_FALSE) return -1;
    record_image("sub", *img, dx, dy, w, h, 0.0);
    if (!target_back()) return 0;
    prepare(*img, transparent);
    // The target shifts by what was cut off, so the remaining pixels land where they would have
    // without clipping. With a source starting at x = 64, sx = -8 and w = 16, src spans 56 to 71,
    // clipped starts at 64 with width 8, and the copy goes to dx + 8.
    const SDL_Rect dst{dx + (clipped.x - src.x), dy + (clipped.y - src.y), clipped.w, clipped.h};
    return SDL_RenderCopy(state().renderer, texture, &clipped, &dst) == 0 ? 0 : -1;
}

void set_sampling(Sampling mode) { state().sampling = mode; }

// Takes effect at the next image draw, when prepare reads it; pixels already in the back buffer do
// not change. 255 leaves a channel as it is and 0 makes it black. Boxes ignore it.
void set_brightness(int r, int g, int b) {
    auto& s = state();
    s.bright_r = std::clamp(r, 0, 255);
    s.bright_g = std::clamp(g, 0, 255);
    s.bright_b = std::clamp(b, 0, 255);
}

// Packs as 0xRRGGBB with the top byte zero. Clamping first stops one channel from spilling into
// another: colour(300, -5, 16) gives 0xFF0010.
std::uint32_t colour(int r, int g, int b) {
    return (static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 8) |
           static_cast<std::uint32_t>(std::clamp(b, 0, 255));
}

void set_transparent_colour(int r, int g, int b) { state().key_colour = colour(r, g, b); }

int draw_box(int x1, int y1, int x2, int y2, std::uint32_t c, bool filled) {
    auto& s = state();
    if (!ready()) return -1;
    if (s.recording) {
        testing::DrawCall call;
        call.op = "box";
        call.x = x1;
        call.y = y1;
        call.w = x2 - x1;
        call.h = y2 - y1;
        call.r = static_cast<int>((c >> 16) & 0xFF);
        call.g = static_cast<int>((c >> 8) & 0xFF);
        call.b = static_cast<int>(c & 0xFF);
        call.filled = filled;
        record(std::move(call));
    }
    if (!target_back()) return 0;
    if (x2 <= x1 || y2 <= y1) return 0;
    const Uint8 r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // The key colour is written see-through, so a copy of this area keeps its transparency.
    const Uint8 a = is_key_colour(r, g, b) ? 0 : 255;
    // Blending must be off for the alpha to be stored. With it on, a box in the key colour, alpha
    // 0, would leave the old pixels untouched.
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, r, g, b, a);
    const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    return (filled ? SDL_RenderFillRect(s.renderer, &rect) : SDL_RenderDrawRect(s.renderer, &rect)) == 0
               ? 0
               : -1;
}

// ---- mask ----

int create_mask_screen() {
    auto& s = state();
    if (!ready()) return -1;
    s.mask_active = true;
    // Starts with the whole screen allowed, so dark masks within the screen change nothing until a
    // light one has closed it.
    s.allowed = SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
    s.allowed_empty = false;
    return 0;
}

int delete_mask_screen() {
    auto& s = state();
    s.mask_active = false;
    s.allowed_empty = false;
    s.allowed = SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
    if (s.renderer != nullptr) SDL_RenderSetClipRect(s.renderer, nullptr);
    s.masks.clear();   // mask handles live only as long as the mask screen
    return 0;
}

Handle load_mask(std::string_view path) {
    auto& s = state();
    if (!ready()) return kInvalidHandle;
    // Only light or dark matters: the mask confines drawing to rectangles. The colours are
    // all it reads, so the key colour's see-through pass is skipped.
    SDL_Surface* surface = decode(path, false);
    if (surface == nullptr) return kInvalidHandle;
    // 64 bits are needed: a white picture of 4000 by 4000 sums to 12,240,000,000, past the 32-bit
    // range.
    std::uint64_t sum = 0;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    }
    SDL_UnlockSurface(surface);
    const std::uint64_t pixels = static_cast<std::uint64_t>(surface->w) * surface->h;
    SDL_FreeSurface(surface);
    Mask m;
    // Dark means the average channel value is below 128. One black and one white pixel sum to 765,
    // and 765 / 6 is 127, so an even mix counts as dark. An empty picture is tested first, which
    // avoids dividing by zero.
    m.black = pixels == 0 || sum / (3 * pixels) < 128;
    m.live = true;
    s.masks.push_back(m);
    // The handle is the index in the list, which draw_mask checks against the list's size.
    return static_cast<Handle>(s.masks.size() - 1);
}

// Dark masks open an area and light ones close it, but a single rectangle is all that is kept.
// After a light mask over the whole screen, a dark one from (100, 100) to (200, 200) allows just
// that square; a second from (300, 100) to (400, 200) widens it to x 100 to 400, the gap included.
int draw_mask(int x1, int y1, int x2, int y2, Handle mask) {
    auto& s = state();
    if (!s.mask_active || mask < 0 || static_cast<std::size_t>(mask) >= s.masks.size() ||
        !s.masks[static_cast<std::size_t>(mask)].live) {
        return -1;
    }
    const SDL_Rect r{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
    if (s.masks[static_cast<std::size_t>(mask)].black) {
        if (s.allowed_empty) {
            s.allowed = r;
        } else {
            SDL_UnionRect(&s.allowed, &r, &s.allowed);
        }
        s.allowed_empty = r.w == 0 || r.h == 0;
    } else {
        SDL_Rect covered;
        // A light mask counts only when it covers the entire allowed area. One that covers part of
        // it changes nothing, as a rectangle cannot hold a hole.
        if (SDL_IntersectRect(&s.allowed, &r, &covered) == SDL_TRUE &&
            SDL_RectEquals(&covered, &s.allowed) == SDL_TRUE) {
            s.allowed_empty = true;
        }
    }
    return 0;
}

// ---- present and read-back ----

void present_now() {
    auto& s = state();
    // Cleared before the checks, so a request that cannot be shown is dropped rather than retried
    // by every flush.
    s.present_pending = false;
    if (!ready() || s.window == nullptr) return;
    // The window's own size: asked with no render target set, or the target's size comes back.
    SDL_SetRenderTarget(s.renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
    s.output_w = ow;
    s.output_h = oh;
    // Largest 4:3 rectangle that fits, centred: the rest of the window is black.
    int w = ow, h = ow * kScreenHeight / kScreenWidth;
    // The full width is tried first, then the full height if that is too tall. In a 1920 by 1080
    // window the first try gives a height of 1440, so h becomes 1080 and w 1440, with 240 black
    // columns on each side.
    if (h > oh) {
        h = oh;
        w = oh * kScreenWidth / kScreenHeight;
    }
    s.letterbox = SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    // Whole multiples stay sharp (high-DPI screens, large windows); other sizes are smoothed.
    const bool exact =
        w % kScreenWidth == 0 && h % kScreenHeight == 0 && w / kScreenWidth == h / kScreenHeight;
    SDL_SetTextureScaleMode(s.back, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(s.back, 255, 255, 255);
    SDL_RenderCopy(s.renderer, s.back, nullptr, &s.letterbox);
    SDL_RenderPresent(s.renderer);
    ++s.shown_frames;
    SDL_SetRenderTarget(s.renderer, s.back);
    // Read after SDL_RenderPresent returns, so any time spent waiting for the display counts
    // towards the slot.
    s.last_present_slot = refresh_slot(precise_ms());
}

// The call is recorded even when there is no window or a rehearsal is under way, though nothing is
// then shown or left pending.
int present() {
    auto& s = state();
    if (!ready()) return -1;
    if (s.recording) {
        testing::DrawCall c;
        c.op = "present";
        record(std::move(c));
    }
    if (s.window == nullptr || s.rehearsals > 0) return 0;
    // At most one frame shown per display refresh; a present that comes sooner is shown by
    // the message pump or a wait once the refresh has passed, so the screen is never stale.
    s.present_pending = true;
    flush_present_if_due();
    return 0;
}

// Several presents within one refresh merge into one. No copy of the back buffer is taken at
// present(), so a delayed frame also shows whatever was drawn in the meantime.
void flush_present_if_due() {
    auto& s = state();
    if (s.present_pending && refresh_slot(precise_ms()) > s.last_present_slot) {
        present_now();
    }
}

namespace {

// The caller owns the surface and must free it. The clip is left off afterwards; the next
// target_back puts the mask's clip back.
SDL_Surface* read_back() {
    auto& s = state();
    if (!ready()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_SetRenderTarget(s.renderer, s.back);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                             out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace

bool save_screenshot(const std::string& png_path) {
    SDL_Surface* shot = read_back();
    if (shot == nullptr) return false;
    // Opaque output: see-through pixels of the back buffer show their colour, as on screen.
    SDL_LockSurface(shot);
    for (int y = 0; y < shot->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(shot);
    const bool ok = IMG_SavePNG(shot, png_path.c_str()) == 0;
    if (!ok) set_error("cannot write " + png_path + ": " + IMG_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

namespace testing {

long shown_frames() { return state().shown_frames; }
int refresh_rate() { return state().refresh_hz; }

// Returns 0 for a point off the screen or a failed read as well, which looks the same as black.
// Alpha is dropped, so a box in the key colour reads as that colour.
std::uint32_t pixel(int x, int y) {
    auto& s = state();
    if (!ready() || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
    SDL_SetRenderTarget(s.renderer, s.back);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    const SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    if (SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return 0;
    return p & 0x00FFFFFF;
}

}  // namespace testing

void release_graphics() {
    auto& s = state();
    release_text();
    // Handles held across a restart must not name the next run's images.
    for (auto& img : s.images) {
        img = Image{};
        img.retired = true;
    }
    s.masks.clear();
    s.mask_active = false;
    s.loaded_pictures.clear();
    s.undecoded.clear();
    s.ahead.clear();   // waits for the workers still decoding
    s.spare_textures.clear();   // after the images, which hand theirs to it
}

}  // namespace platform
