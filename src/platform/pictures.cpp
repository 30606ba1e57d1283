// Image handles over pictures decoded when first drawn, or earlier in a window's idle time.
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>

#include "platform/file_checks.h"
#include "platform/platform_internal.h"
#include "platform/quiet_stderr.h"

namespace platform {

Picture::~Picture() {
    if (texture == nullptr) return;
    auto& s = state();
    // An off-screen image's texture is kept for the next image of its size.
    if (file.empty() && s.renderer != nullptr) {
        s.spare_textures.give(TexturePtr(texture), w, h);
    } else {
        SDL_DestroyTexture(texture);
    }
}

namespace {

bool ready() {
    const auto& s = state();
    return s.initialised && s.renderer != nullptr && s.back != nullptr;
}

Handle store_image(Image img) {
    auto& s = state();
    img.live = true;
    for (std::size_t i = 0; i < s.images.size(); ++i) {
        if (!s.images[i].live && !s.images[i].retired) {
            s.images[i] = std::move(img);
            return static_cast<Handle>(i);
        }
    }
    s.images.push_back(std::move(img));
    return static_cast<Handle>(s.images.size() - 1);
}

int max_side() { return std::clamp(options().max_picture_side, 1, kMaxPictureSide); }

// The bytes of a file the decoder may be given, or nothing (the reason as the last error).
std::optional<std::string> picture_file(std::string_view path, PictureSides& sides) {
    auto bytes = read_file(path);
    if (!bytes) {
        set_error("missing file " + std::string(path));
        return std::nullopt;
    }
    std::string why;
    if (!picture_bytes_sound(*bytes, why, max_side(), &sides)) {
        set_error("cannot decode " + std::string(path) + ": " + why);
        return std::nullopt;
    }
    return bytes;
}

// The decoding itself, for any thread: no error state, no stderr redirection (both are the
// process's); `why` gets the reason it failed.
SDL_Surface* decode_surface(std::string_view bytes, bool see_through_key, std::uint32_t key_colour,
                            int side, std::string& why) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = rw != nullptr ? IMG_Load_RW(rw, 0) : nullptr;
    // Closed here, as for sounds: a decoder that refuses the bytes need not close the stream.
    if (rw != nullptr) SDL_RWclose(rw);
    if (raw == nullptr) {
        why = IMG_GetError();
        return nullptr;
    }
    // Formats without a header check still may not hand the renderer an oversized picture.
    if (raw->w > side || raw->h > side) {
        why = "picture larger than " + std::to_string(side) + " pixels a side";
        SDL_FreeSurface(raw);
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (argb == nullptr || !see_through_key) return argb;
    SDL_LockSurface(argb);
    // Every pixel is looked at: the key is read once, not per pixel.
    const Uint32 key = key_colour & 0x00FFFFFF;
    Uint32 all_alpha = 0xFF000000u;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            Uint32 p = row[x];
            if ((p & 0x00FFFFFF) == key) p &= 0x00FFFFFF;
            row[x] = p;
            all_alpha &= p;
        }
    }
    SDL_UnlockSurface(argb);
    // A picture with nothing to see through draws the same without blending, and far faster.
    // The surface carries it (set either way: a conversion keeps the source's mode).
    const bool opaque = (all_alpha & 0xFF000000u) == 0xFF000000u;
    SDL_SetSurfaceBlendMode(argb, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return argb;
}

bool surface_opaque(SDL_Surface* surface) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(surface, &mode);
    return mode == SDL_BLENDMODE_NONE;
}

SDL_Surface* decode_bytes(std::string_view path, std::string_view bytes, bool see_through_key,
                          std::uint32_t key_colour) {
    std::string why;
    SDL_Surface* surface = nullptr;
    {
        const QuietStderr quiet;
        surface = decode_surface(bytes, see_through_key, key_colour, max_side(), why);
    }
    if (surface == nullptr) set_error("cannot decode " + std::string(path) + ": " + why);
    return surface;
}

std::uint32_t crc32_of(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t big_endian(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3]));
}

// Whether a worker may decode these (already sound) bytes: the decoders must have nothing to
// say, since only the main thread can keep their messages off stderr. JPEG's decoder is silent;
// libpng warns about damaged chunks, so every chunk's check sum must hold.
bool quiet_to_decode(std::string_view b) {
    if (b.size() >= 2 && static_cast<std::uint8_t>(b[0]) == 0xFF && static_cast<std::uint8_t>(b[1]) == 0xD8) {
        return true;
    }
    if (b.size() < 8 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return false;
    for (std::size_t at = 8; at + 12 <= b.size();) {
        const std::uint32_t length = big_endian(b, at);
        if (length > b.size() - at - 12) return false;
        if (crc32_of(b.substr(at + 4, 4 + length)) != big_endian(b, at + 8 + length)) return false;
        if (b.substr(at + 4, 4) == "IEND") return true;
        at += 12 + length;
    }
    return false;
}

DecodedAhead decode_on_worker(const std::string& path, std::uint32_t key_colour, int side) {
    DecodedAhead out;
    const auto bytes = read_file(path);
    std::string why;
    PictureSides sides;
    if (!bytes || !picture_bytes_sound(*bytes, why, side, &sides) || !quiet_to_decode(*bytes)) {
        return out;
    }
    SurfacePtr surface(decode_surface(*bytes, true, key_colour, side, why));
    if (surface == nullptr || surface->w != sides.w || surface->h != sides.h) return out;
    out.surface = std::move(surface);
    out.w = sides.w;
    out.h = sides.h;
    return out;
}

// The picture a worker decoded ahead for this file, or null (also when it was decoded for
// another data set or key colour).
PicturePtr take_decoded_ahead(std::string_view path) {
    auto& s = state();
    const auto it = s.ahead.find(path);
    if (it == s.ahead.end()) return nullptr;
    DecodedAhead done = it->second.get();
    s.ahead.erase(it);
    if (done.surface == nullptr || s.ahead_generation != mount_generation() ||
        s.ahead_key_colour != s.key_colour) {
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->file = std::string(path);
    picture->key_colour = s.key_colour;
    picture->w = done.w;
    picture->h = done.h;
    picture->decoded = std::move(done.surface);
    ++s.taken_ahead;
    return picture;
}

// An off-screen image's texture, cleared to the see-through key colour.
bool make_target(Picture& p) {
    auto& s = state();
    p.texture = s.spare_textures.take(p.w, p.h).release();
    if (p.texture == nullptr) {
        p.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, p.w, p.h);
        if (p.texture != nullptr) ++s.off_screen_textures_made;
    }
    if (p.texture == nullptr) {
        p.failure = std::string("cannot make an off-screen image: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderTarget(s.renderer, p.texture);
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s.renderer, 0, 255, 0, 0);
    SDL_RenderClear(s.renderer);
    SDL_SetRenderTarget(s.renderer, s.back);
    return true;
}

// Decodes the picture into its texture and lets its file's bytes go; false when it fails.
bool realise(Picture& p) {
    if (p.texture != nullptr) return true;
    if (!p.failure.empty()) return false;
    if (p.file.empty()) return make_target(p);
    const auto start = std::chrono::steady_clock::now();
    const bool ahead = p.decoded != nullptr;
    SDL_Surface* surface = ahead ? p.decoded.release() : decode_bytes(p.file, p.bytes, true, p.key_colour);
    if (surface != nullptr && (surface->w != p.w || surface->h != p.h)) {
        set_error("cannot decode " + p.file + ": the picture is not the size its header says");
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (surface != nullptr) {
        p.opaque = surface_opaque(surface);
        p.texture = SDL_CreateTextureFromSurface(state().renderer, surface);
        if (p.texture == nullptr) set_error("cannot load " + p.file + ": " + SDL_GetError());
        SDL_FreeSurface(surface);
    }
    std::string().swap(p.bytes);
    if (p.texture == nullptr) {
        p.failure = last_error();
        return false;
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    if (ahead) return true;   // its upload alone says little about decoding
    // What the next idle decoding may expect to cost, from what the pictures so far cost.
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double& rate = state().decode_ns_per_pixel;
    rate = 0.75 * rate + 0.25 * ns / (static_cast<double>(p.w) * p.h);
    return true;
}

// Drops what no longer waits for decoding (drawn, failed or released) from the idle queue:
// headless nothing drains it, and every match loads a hundred pictures it may never draw.
void forget_settled() {
    auto& queue = state().undecoded;
    constexpr std::size_t kLooked = 256;
    if (queue.size() < kLooked) return;
    std::erase_if(queue, [](const std::weak_ptr<Picture>& entry) {
        const PicturePtr p = entry.lock();
        return !p || p->texture != nullptr || !p->failure.empty();
    });
}

}  // namespace

Image* image_at(Handle h) {
    auto& s = state();
    if (h < 0 || static_cast<std::size_t>(h) >= s.images.size()) return nullptr;
    Image& img = s.images[static_cast<std::size_t>(h)];
    return img.live ? &img : nullptr;
}

SDL_Texture* texture_of(const Image& image) {
    Picture& p = *image.picture;
    if (realise(p)) return p.texture;
    set_error(p.failure);
    return nullptr;
}

bool decode_undecoded(double budget_ms, double stretch_ms) {
    auto& s = state();
    bool decoded = false;
    const auto start = std::chrono::steady_clock::now();
    while (!s.undecoded.empty()) {
        const PicturePtr next = s.undecoded.front().lock();
        if (!next || next->texture != nullptr || !next->failure.empty()) {
            s.undecoded.pop_front();
            continue;
        }
        const double spent =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double cost = s.decode_ns_per_pixel * next->w * next->h / 1e6;
        // A large picture may never fit; the first one of a wait may run over by the stretch.
        const bool over = spent + cost > budget_ms;
        if (over && (decoded || cost > budget_ms + stretch_ms)) break;
        s.undecoded.pop_front();
        // A picture that fails is told when a screen draws it, as when decoded there.
        const std::string error = s.error;
        realise(*next);
        s.error = error;
        decoded = true;
    }
    return decoded;
}

SDL_Surface* decode(std::string_view path, bool see_through_key) {
    PictureSides sides;
    const auto bytes = picture_file(path, sides);
    if (!bytes) return nullptr;
    return decode_bytes(path, *bytes, see_through_key, state().key_colour);
}

int load_image(std::string_view path) {
    if (!ready()) return kInvalidHandle;
    auto& s = state();
    Image img;
    img.file = std::string(path);
    // Loaded pictures are never drawn into, so one decoding can serve every handle of a file
    // (the battle screen alone asks for the same cut-in picture many times).
    auto cached = s.loaded_pictures.find(path);
    // A file gone since is still reported as missing.
    if (cached != s.loaded_pictures.end() &&
        cached->second.mount_generation == mount_generation() && file_exists(path)) {
        img.picture = cached->second.picture.lock();
    }
    if (!img.picture) {
        img.picture = take_decoded_ahead(path);
        if (img.picture) {
            s.loaded_pictures.insert_or_assign(img.file, State::LoadedPicture{mount_generation(), img.picture});
            s.undecoded.push_back(img.picture);
        }
    }
    if (!img.picture) {
        // The file is read and its header checked now, so a missing or broken picture is
        // told by the load; only the decoding waits.
        PictureSides sides;
        auto bytes = picture_file(path, sides);
        if (!bytes) return kInvalidHandle;
        img.picture = std::make_shared<Picture>();
        img.picture->file = img.file;
        img.picture->bytes = std::move(*bytes);
        img.picture->key_colour = s.key_colour;
        img.picture->w = sides.w;
        img.picture->h = sides.h;
        s.loaded_pictures.insert_or_assign(img.file, State::LoadedPicture{mount_generation(), img.picture});
        forget_settled();
        s.undecoded.push_back(img.picture);
    }
    img.source = SDL_Rect{0, 0, img.picture->w, img.picture->h};
    return store_image(std::move(img));
}

void decode_ahead(std::initializer_list<std::string_view> paths) {
    auto& s = state();
    s.ahead.clear();   // waits for any earlier ones
    s.ahead_generation = mount_generation();
    s.ahead_key_colour = s.key_colour;
    // The decoders start here, once, rather than on the workers at the same time.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    for (const std::string_view path : paths) {
        s.ahead.insert_or_assign(std::string(path),
                                 std::async(std::launch::async, decode_on_worker, std::string(path),
                                            s.key_colour, max_side()));
    }
}

int load_split_image(std::string_view path, int count, int columns, int rows, int w, int h,
                     std::vector<Handle>& out) {
    out.assign(static_cast<std::size_t>(std::max(count, 0)), kInvalidHandle);
    if (!ready() || count <= 0 || columns <= 0 || rows <= 0 || w <= 0 || h <= 0 ||
        count > columns * rows) {
        return -1;
    }
    const Handle whole = load_image(path);
    if (whole == kInvalidHandle) return -1;
    const PicturePtr picture = image_at(whole)->picture;
    delete_image(whole);
    if (columns * w > picture->w || rows * h > picture->h) {
        set_error(std::string(path) + " is smaller than its cells");
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        Image cell;
        cell.picture = picture;
        cell.source = SDL_Rect{(i % columns) * w, (i / columns) * h, w, h};
        cell.file = std::string(path);
        out[static_cast<std::size_t>(i)] = store_image(std::move(cell));
    }
    return 0;
}

Handle derive_image(int x, int y, int w, int h, Handle source) {
    const Image* src = image_at(source);
    if (src == nullptr || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > src->source.w ||
        y + h > src->source.h) {
        return kInvalidHandle;
    }
    Image sub = *src;
    sub.source = SDL_Rect{src->source.x + x, src->source.y + y, w, h};
    sub.target = false;
    return store_image(std::move(sub));
}

Handle make_image(int w, int h) {
    if (!ready() || w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        return kInvalidHandle;
    }
    // Its texture is made when it is first drawn or copied into: the common scene's three
    // layers take 6 MB that no screen may ever use.
    Image img;
    img.picture = std::make_shared<Picture>();
    img.picture->w = w;
    img.picture->h = h;
    img.source = SDL_Rect{0, 0, w, h};
    img.target = true;
    return store_image(std::move(img));
}

int copy_screen(int x1, int y1, int x2, int y2, Handle image) {
    auto& s = state();
    Image* img = image_at(image);
    if (!ready() || img == nullptr || !img->target || x2 <= x1 || y2 <= y1) return -1;
    if (texture_of(*img) == nullptr) return -1;
    if (s.rehearsals > 0) return 0;
    SDL_Rect src{x1, y1, x2 - x1, y2 - y1};
    SDL_Rect dst{img->source.x, img->source.y, std::min(src.w, img->source.w),
                 std::min(src.h, img->source.h)};
    src.w = dst.w;
    src.h = dst.h;
    SDL_SetRenderTarget(s.renderer, img->picture->texture);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_SetTextureColorMod(s.back, 255, 255, 255);
    const int rc = SDL_RenderCopy(s.renderer, s.back, &src, &dst);
    SDL_SetRenderTarget(s.renderer, s.back);
    return rc == 0 ? 0 : -1;
}

int delete_image(Handle image) {
    Image* img = image_at(image);
    if (img == nullptr) return -1;
    *img = Image{};
    return 0;
}

int image_size(Handle image, int& w, int& h) {
    const Image* img = image_at(image);
    if (img == nullptr) return -1;
    w = img->source.w;
    h = img->source.h;
    return 0;
}

namespace testing {

long pictures_decoded_ahead() { return state().taken_ahead; }
long off_screen_textures_made() { return state().off_screen_textures_made; }
std::size_t spare_textures() { return state().spare_textures.size(); }

bool copied_unblended(Handle image) {
    const Image* img = image_at(image);
    return img != nullptr && texture_of(*img) != nullptr && img->picture->opaque;
}

}  // namespace testing

}  // namespace platform
