// Image handles over pictures decoded when first drawn, or earlier in a window's idle time.
#include <SDL_image.h>

#include <algorithm>
#include <chrono>

#include "platform/file_checks.h"
#include "platform/platform_internal.h"
#include "platform/quiet_stderr.h"

namespace platform {

Picture::~Picture() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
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

SDL_Surface* decode_bytes(std::string_view path, std::string_view bytes, bool see_through_key,
                          std::uint32_t key_colour) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = nullptr;
    {
        const QuietStderr quiet;
        raw = rw != nullptr ? IMG_Load_RW(rw, 0) : nullptr;
    }
    // Closed here, as for sounds: a decoder that refuses the bytes need not close the stream.
    if (rw != nullptr) SDL_RWclose(rw);
    if (raw == nullptr) {
        set_error("cannot decode " + std::string(path) + ": " + IMG_GetError());
        return nullptr;
    }
    // Formats without a header check still may not hand the renderer an oversized picture.
    if (raw->w > max_side() || raw->h > max_side()) {
        set_error("cannot decode " + std::string(path) + ": picture larger than " +
                  std::to_string(max_side()) + " pixels a side");
        SDL_FreeSurface(raw);
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (argb == nullptr || !see_through_key) return argb;
    SDL_LockSurface(argb);
    // Every pixel is looked at: the key is read once, not per pixel.
    const Uint32 key = key_colour & 0x00FFFFFF;
    for (int y = 0; y < argb->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 p = row[x];
            if ((p & 0x00FFFFFF) == key) row[x] = p & 0x00FFFFFF;
        }
    }
    SDL_UnlockSurface(argb);
    return argb;
}

// An off-screen image's texture, cleared to the see-through key colour.
bool make_target(Picture& p) {
    auto& s = state();
    p.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  p.w, p.h);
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
    SDL_Surface* surface = decode_bytes(p.file, p.bytes, true, p.key_colour);
    if (surface != nullptr && (surface->w != p.w || surface->h != p.h)) {
        set_error("cannot decode " + p.file + ": the picture is not the size its header says");
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (surface != nullptr) {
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

}  // namespace platform
