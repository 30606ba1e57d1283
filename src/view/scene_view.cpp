// The base of every screen view and the common scene's load of the shared images.
#include "view/scene_view.h"

#include "view/image_handles.h"

#include <string>
#include <vector>


namespace view {

namespace {

constexpr int kFullWidth = platform::kScreenWidth;
constexpr int kFullHeight = platform::kScreenHeight;

// Built on the first call, so the tables exist whichever code asks first. Only code in this
// namespace block's file can write to them through here; everyone else gets the const view from
// shared_images.
SharedImages& shared() {
    static SharedImages images;
    return images;
}

// Both edges count as inside, so x equal to the full width passes while -1 does not. Only the
// starting corner is tested: a box may begin on the screen and run past its far edge.
bool on_screen(int x, int y) { return x >= 0 && x <= kFullWidth && y >= 0 && y <= kFullHeight; }

// Tells a view with no data pointer from an empty text: "" has a pointer and passes, a
// default-constructed view does not.
bool missing(std::string_view text) { return text.data() == nullptr; }

// The id indexes the key table unchecked, so it must be below kCharacterImageCount. Prefix
// "face_icon_", id 1 and suffix "_g.bmp" give graphic\face_icon_aoi_g.bmp.
std::string character_file(std::string_view prefix, std::size_t id, std::string_view suffix) {
    std::string name = "graphic\\";
    name += prefix;
    name += kCharacterKeys[id];
    name += suffix;
    return name;
}

std::string stage_file(std::string_view prefix, std::size_t stage) {
    std::string name = "graphic\\";
    name += prefix;
    name += kStageKeys[stage];
    name += ".png";
    return name;
}

// Shrinking the font failed or ran out of sizes: the next text starts from the default again.
bool fail_with_default_font() {
    // The constant false lets a caller restore the font and report failure in one return
    // statement.
    platform::set_font_size(kDefaultFontSize);
    return false;
}

// Bit i stands for layer_[i], so a set of 5 (kLayer1 | kLayer3) selects indices 0 and 2. Higher
// bits have no effect, because the callers' loops stop at kLayerCount.
bool layer_selected(int layers, int i) { return (layers & (1 << i)) != 0; }

}  // namespace

// The arrays have no initialisers of their own. Unless they start out invalid, the first load
// would hand meaningless values to delete_image when it releases the old tables.
SharedImages::SharedImages() {
    face_icon.fill(platform::kInvalidHandle);
    face_icon_grey.fill(platform::kInvalidHandle);
    face_picture.fill(platform::kInvalidHandle);
    standing.fill(platform::kInvalidHandle);
    spell_card.fill(platform::kInvalidHandle);
    story_frame.fill(platform::kInvalidHandle);
    battle_frame.fill(platform::kInvalidHandle);
}

const SharedImages& shared_images() { return shared(); }

SceneView::SceneView() { layer_.fill(platform::kInvalidHandle); }

// Frees what this view owns. The shared images stay, since other views go on drawing them after
// this one is gone.
SceneView::~SceneView() {
    release_handles(layer_);
    if (loading_image_ != platform::kInvalidHandle) platform::delete_image(loading_image_);
    release_all_saved();
}

// Walks the whole array rather than the first saved_count_ entries; this works because unused
// entries hold the invalid handle. Ids handed out earlier stop resolving, and the next save starts
// again from id 0.
void SceneView::release_all_saved() {
    for (auto& region : saved_) {
        if (region.image != platform::kInvalidHandle) platform::delete_image(region.image);
        region = SavedRegion{};
    }
    saved_count_ = 0;
}

// Can be called again on the same view: each handle is released before it is replaced. A false
// return may leave some images loaded; the next load releases them, and the destructor frees the
// view's own.
bool SceneView::load() {
    // The same green that fill_transparent paints, so the two must change together or cleared
    // areas would show as green.
    platform::set_transparent_colour(0, 255, 0);

    // Sets all three handles to invalid first, so if make_image fails partway the remaining layers
    // are not left holding deleted images.
    release_handles(layer_);
    for (auto& layer : layer_) {
        layer = platform::make_image(kFullWidth, kFullHeight);
        if (layer == platform::kInvalidHandle) return false;
    }
    if (!fill_transparent(0, 0, kFullWidth, kFullHeight)) return false;

    platform::set_archive_key(platform::archive_key());
    if (loading_image_ != platform::kInvalidHandle) platform::delete_image(loading_image_);
    loading_image_ = platform::load_image(kLoadingPicture);
    if (loading_image_ == platform::kInvalidHandle) return false;

    // A reload after a window toggle replaces the tables; the old images would only leak.
    auto& images = shared();
    // All seven tables are emptied before any file is read, so a failure further down leaves the
    // later tables invalid rather than holding handles of deleted images.
    release_handles(images.face_icon);
    release_handles(images.face_icon_grey);
    release_handles(images.face_picture);
    release_handles(images.standing);
    release_handles(images.spell_card);
    release_handles(images.story_frame);
    release_handles(images.battle_frame);

    for (std::size_t k = 0; k < kCharacterKeys.size(); ++k) {
        images.face_icon[k] = platform::load_image(character_file("face_icon_", k, ".bmp"));
    }
    for (std::size_t k = 0; k < kCharacterKeys.size(); ++k) {
        images.face_icon_grey[k] = platform::load_image(character_file("face_icon_", k, "_g.bmp"));
    }
    for (std::size_t k = 0; k < kCharacterKeys.size(); ++k) {
        images.face_picture[k] = platform::load_image(character_file("face_graphic_", k, ".png"));
    }
    // Checked only after all three loops, so one missing face file does not keep the other faces
    // from loading, but it does stop the load before the standing pictures.
    if (!all_loaded(images.face_icon) || !all_loaded(images.face_icon_grey) ||
        !all_loaded(images.face_picture)) {
        return false;
    }

    for (std::size_t k = 0; k < kCharacterKeys.size(); ++k) {
        images.standing[k] = platform::load_image(character_file("stand_", k, ".png"));
    }
    if (!all_loaded(images.standing)) return false;

    for (std::size_t c = 0; c < kSpellCardFiles.size(); ++c) {
        images.spell_card[c] = platform::load_image(kSpellCardFiles[c]);
    }
    if (!all_loaded(images.spell_card)) return false;

    for (std::size_t s = 0; s < kStageKeys.size(); ++s) {
        images.story_frame[s] = platform::load_image(stage_file("frame_story_", s));
    }
    for (std::size_t s = 0; s < kStageKeys.size(); ++s) {
        images.battle_frame[s] = platform::load_image(stage_file("frame_battle_", s));
    }
    return all_loaded(images.story_frame) && all_loaded(images.battle_frame);
}

bool SceneView::fill_transparent(int x, int y, int w, int h) {
    if (!on_screen(x, y)) return false;
    return platform::draw_box(x, y, x + w, y + h, platform::colour(0, 255, 0), true) == 0;
}

// Takes two corners, whereas fill_black takes a size: (10, 10, 50, 50) ends at 50 here and at 60
// there.
bool SceneView::fill_black_box(int x1, int y1, int x2, int y2) {
    if (!on_screen(x1, y1)) return false;
    return platform::draw_box(x1, y1, x2, y2, platform::colour(0, 0, 0), true) == 0;
}

bool SceneView::fill_black(int x, int y, int w, int h) {
    if (!on_screen(x, y)) return false;
    return platform::draw_box(x, y, x + w, y + h, platform::colour(0, 0, 0), true) == 0;
}

bool SceneView::draw_scaled(int x, int y, double scale, Handle image, bool transparent) {
    if (!on_screen(x, y) || image == platform::kInvalidHandle) return false;
    int iw = 0;
    int ih = 0;
    if (platform::image_size(image, iw, ih) != 0) return false;
    // The cast drops the fraction: an image 33 wide at scale 0.5 is drawn 16 wide.
    const int dw = static_cast<int>(iw * scale);
    const int dh = static_cast<int>(ih * scale);
    return platform::draw_stretched(x, y, x + dw, y + dh, image, transparent) == 0;
}

bool SceneView::draw_fitted(int x, int y, int w, int h, Handle image, bool transparent) {
    if (!on_screen(x, y) || image == platform::kInvalidHandle) return false;
    int iw = 0;
    int ih = 0;
    // The size checks also protect the divisions below from a zero width or height.
    if (platform::image_size(image, iw, ih) != 0 || iw <= 0 || ih <= 0) return false;
    const double sx = static_cast<double>(w) / iw;
    const double sy = static_cast<double>(h) / ih;
    bool use_sy = false;
    // The first two branches agree with the last: whenever they apply, the smaller ratio is the
    // one chosen. Using the smaller ratio keeps the whole image inside the box.
    if (w > iw && h < ih) {
        use_sy = true;
    } else if (w < iw && h > ih) {
        use_sy = false;
    } else {
        use_sy = sx > sy;
    }
    const double factor = use_sy ? sy : sx;
    const int dw = static_cast<int>(iw * factor);
    const int dh = static_cast<int>(ih * factor);
    // The axis that sets the factor fills the box, and the other is centred. A 100x100 image in a
    // 200x100 box has sx 2 and sy 1, so it stays 100 wide and starts at x + 100 - 50 = x + 50.
    const int left = use_sy ? x + w / 2 - dw / 2 : x;
    const int top = use_sy ? y : y + h / 2 - dh / 2;
    return platform::draw_stretched(left, top, left + dw, top + dh, image, transparent) == 0;
}

bool SceneView::draw_lines(int x, int y, std::string_view text, std::uint32_t colour, int size,
                           int gap, bool right_aligned) {
    if (!on_screen(x, y) || missing(text) || size <= 0) return false;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Empty lines are kept so that they take up height: "a\n\nb" gives three lines, and a text
    // ending in a line feed gets an empty last one. Empty text yields one empty line.
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Must come before the loop, because the right-aligned case measures each line at the current
    // font size.
    if (platform::set_font_size(size) != 0) return false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // With size 20 and gap 4, the third line starts 48 below y.
        const int line_y = y + static_cast<int>(k) * (size + gap);
        const int line_x = right_aligned ? x - platform::text_width(lines[k]) : x;
        platform::draw_text(line_x, line_y, lines[k], colour, 0);
    }
    return platform::set_font_size(kDefaultFontSize) == 0;
}

bool SceneView::draw_text_lines(int x, int y, std::string_view text, std::uint32_t colour,
                                int size, int gap) {
    return draw_lines(x, y, text, colour, size, gap, false);
}

bool SceneView::draw_text_lines_right(int x, int y, std::string_view text, std::uint32_t colour,
                                      int size, int gap) {
    return draw_lines(x, y, text, colour, size, gap, true);
}

bool SceneView::draw_text_in_box(int x, int y, int w, int h, std::string_view text,
                                 std::uint32_t colour, int gap, int align) {
    if (!on_screen(x, y) || missing(text)) return false;
    // Two CP932 bytes make one full-width character: start from the size that would fit them.
    const int m = static_cast<int>(platform::cp932_length(text) / 2);
    int size = h;
    // m is 0 for empty or one-byte text, which then keeps the box height as its size. Twenty CP932
    // bytes in a 200x40 box give m = 10, and 200 / 10 = 20 replaces 40.
    if (m != 0 && static_cast<double>(h) > static_cast<double>(w) / m) size = w / m;
    if (size < 1 || platform::set_font_size(size) != 0) return fail_with_default_font();
    int width = platform::text_width(text);
    // The first size is only an estimate, so the real width is measured again after each one-step
    // reduction. The loop ends at size 0 at the latest, where the text is refused.
    while (width > w) {
        --size;
        if (size < 1 || platform::set_font_size(size) != 0) return fail_with_default_font();
        width = platform::text_width(text);
    }

    int left = 0;
    int top = 0;
    switch (align) {
        // Uses the width and size left after shrinking: text 180 wide at size 20 in a 200x40 box
        // starts at x + 10, y + 10.
        case kAlignCentre:
            left = x + (w - width) / 2;
            top = y + (h - size) / 2;
            break;
        case kAlignLeft:
            left = x;
            top = y - (h - size) / 2;
            break;
        case kAlignRight:
            left = x + w - width;
            top = y - (h - size) / 2;
            break;
        // The font size has already been changed by now, so even an unknown alignment has to
        // restore it.
        default:
            return fail_with_default_font();
    }
    // draw_lines tests the computed corner again, so text whose start falls off the screen is
    // refused although x and y passed above.
    if (!draw_text_lines(left, top, text, colour, size, gap)) return fail_with_default_font();
    return platform::set_font_size(kDefaultFontSize) == 0;
}

// A gap of 0 matters only for text with line feeds, whose lines then sit directly below one
// another.
bool SceneView::draw_text_centred(int x, int y, int w, int h, std::string_view text,
                                  std::uint32_t colour) {
    return draw_text_in_box(x, y, w, h, text, colour, 0, kAlignCentre);
}

bool SceneView::draw_text_centred_gap(int x, int y, int w, int h, std::string_view text,
                                      std::uint32_t colour, int gap) {
    return draw_text_in_box(x, y, w, h, text, colour, gap, kAlignCentre);
}

bool SceneView::draw_text_left(int x, int y, int w, int h, std::string_view text,
                               std::uint32_t colour) {
    return draw_text_in_box(x, y, w, h, text, colour, 0, kAlignLeft);
}

bool SceneView::draw_text_left_gap(int x, int y, int w, int h, std::string_view text,
                                   std::uint32_t colour, int gap) {
    return draw_text_in_box(x, y, w, h, text, colour, gap, kAlignLeft);
}

bool SceneView::draw_text_right(int x, int y, int w, int h, std::string_view text,
                                std::uint32_t colour) {
    return draw_text_in_box(x, y, w, h, text, colour, 0, kAlignRight);
}

bool SceneView::draw_text_right_gap(int x, int y, int w, int h, std::string_view text,
                                    std::uint32_t colour, int gap) {
    return draw_text_in_box(x, y, w, h, text, colour, gap, kAlignRight);
}

bool SceneView::shift_layers(int x, int y, int layers) {
    // Without the saved screen the screen could not be put back.
    const int id = save_region(x, y, kFullWidth, kFullHeight);
    if (id < 0) return false;
    // The screen serves as scratch space: each layer is drawn at its offset over a cleared area,
    // then the whole screen is copied back into that layer. Clearing inside the loop keeps one
    // layer's picture out of the next.
    for (int i = 0; i < kLayerCount; ++i) {
        if (!layer_selected(layers, i)) continue;
        const Handle layer = layer_[static_cast<std::size_t>(i)];
        fill_transparent(x, y, kFullWidth, kFullHeight);
        platform::draw_image(x, y, layer, true);
        platform::copy_screen(0, 0, kFullWidth, kFullHeight, layer);
    }
    // Releasing the region along with the redraw frees its place, so repeated shifts do not use up
    // the saved table.
    draw_saved_and_release(id, x, y);
    return true;
}

bool SceneView::draw_loading_picture() {
    return platform::draw_image(0, 0, loading_image_, true) == 0;
}

// The counterpart of draw_layers_and_present. A failed copy is remembered but the other selected
// layers are still copied; an empty set succeeds without copying.
bool SceneView::capture_layers(int layers) {
    bool ok = true;
    for (int i = 0; i < kLayerCount; ++i) {
        if (!layer_selected(layers, i)) continue;
        if (platform::copy_screen(0, 0, kFullWidth, kFullHeight, layer_[static_cast<std::size_t>(i)]) != 0) {
            ok = false;
        }
    }
    return ok;
}

bool SceneView::draw_layers_and_present(int layers) {
    bool ok = true;
    // Ascending order puts higher layers on top, and transparent drawing lets lower ones show
    // through.
    for (int i = 0; i < kLayerCount; ++i) {
        if (!layer_selected(layers, i)) continue;
        if (platform::draw_image(0, 0, layer_[static_cast<std::size_t>(i)], true) != 0) ok = false;
    }
    // Presents even after a failed draw or with no layer selected, so the frame still reaches the
    // display.
    if (platform::present() != 0) ok = false;
    return ok;
}

bool SceneView::shake_region(int duration, int x, int y, int w, int h, bool black_background) {
    const int id = save_region(x, y, w, h);
    if (id < 0) return false;
    // Every way out must lift the mask: left in place it would confine all later drawing.
    const auto fail = [&] {
        platform::delete_mask_screen();
        release_saved(id);
        return false;
    };
    // The mask does not exist yet if this fails, so only the saved region has to be given back.
    if (platform::create_mask_screen() != 0) {
        release_saved(id);
        return false;
    }
    const Handle black = platform::load_mask(kMaskBlack);
    const Handle white = platform::load_mask(kMaskWhite);
    if (black == platform::kInvalidHandle || white == platform::kInvalidHandle) return fail();
    // White goes over the whole screen first and black over the region second; in the opposite
    // order the white would cover the region's mask.
    if (platform::draw_mask(0, 0, kFullWidth, kFullHeight, white) != 0) return fail();
    if (platform::draw_mask(x, y, x + w, y + h, black) != 0) return fail();

    int sx = 1;
    int sy = 1;
    // One step per 10 ms wait: 255 gives 25 steps, and anything below 10 skips straight to the
    // final redraw.
    for (int step = 0; step < duration / 10; ++step) {
        const int dx = platform::random(9) + 1;
        const int dy = platform::random(9) + 1;
        if (platform::random(1) == 1) sx = -1;
        if (platform::random(1) == 1) sy = -1;
        // Repaints what the previous step's offset picture left behind. The uncovered edges then
        // show either black or the unmoved picture.
        const bool background = black_background ? fill_black_box(0, 0, kFullWidth, kFullHeight)
                                                 : draw_saved(id, x, y, false);
        if (!background) return fail();
        if (!draw_saved(id, x + dx * sx, y + dy * sy, false)) return fail();
        platform::present();
        platform::wait_ms(10);
    }
    // Puts the picture back at its true position; this has to happen before the region is
    // released.
    draw_saved(id, x, y, false);
    platform::present();
    release_saved(id);
    platform::delete_mask_screen();
    return true;
}

// Returns a position in saved_, not an id. Positions move when an earlier region is released, so
// callers look them up afresh instead of keeping them.
int SceneView::find_saved(int id) const {
    for (int i = 0; i < saved_count_; ++i) {
        if (saved_[static_cast<std::size_t>(i)].id == id) return i;
    }
    return -1;
}

int SceneView::save_region(int x, int y, int w, int h) {
    if (saved_count_ >= kSavedCapacity) return -1;
    int id = -1;
    // Picks the lowest id not in use. With 0, 1 and 2 held, releasing 1 makes the next save return
    // 1 again, so an id must not be used after its release.
    for (int candidate = 0; candidate < kSavedCapacity; ++candidate) {
        if (find_saved(candidate) < 0) {
            id = candidate;
            break;
        }
    }
    if (id < 0) return -1;
    const Handle image = platform::make_image(w, h);
    if (image == platform::kInvalidHandle) return -1;
    if (platform::copy_screen(x, y, x + w, y + h, image) != 0) {
        // The image is not in the table yet, so nothing else would ever free it.
        platform::delete_image(image);
        return -1;
    }
    saved_[static_cast<std::size_t>(saved_count_)] = SavedRegion{id, image};
    ++saved_count_;
    return id;
}

bool SceneView::draw_saved(int id, int x, int y, bool release) {
    const int i = find_saved(id);
    if (i < 0) return false;
    // Drawn without transparency so that green pixels are restored too. If drawing fails the
    // region is kept, even when release was asked for.
    if (platform::draw_image(x, y, saved_[static_cast<std::size_t>(i)].image, false) != 0) return false;
    if (release) return release_saved(id);
    return true;
}

bool SceneView::draw_saved_and_release(int id, int x, int y) { return draw_saved(id, x, y, true); }

bool SceneView::release_saved(int id) {
    const int i = find_saved(id);
    if (i < 0) return false;
    // On failure the entry stays, so the id remains usable and the release can be tried again.
    if (platform::delete_image(saved_[static_cast<std::size_t>(i)].image) != 0) return false;
    // Closes the gap in order, keeping used entries below saved_count_, where find_saved looks and
    // save_region appends.
    for (int p = i; p + 1 < saved_count_; ++p) {
        saved_[static_cast<std::size_t>(p)] = saved_[static_cast<std::size_t>(p + 1)];
    }
    --saved_count_;
    // The last entry was copied down, so its old place still holds the same handle. Without this
    // reset release_all_saved, which scans the full array, could delete that image twice.
    saved_[static_cast<std::size_t>(saved_count_)] = SavedRegion{};
    return true;
}

}  // namespace view
