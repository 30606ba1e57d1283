// The base of every screen view: drawing helpers, saved regions, layers, shaking, shared images.
// Its plain instance, the common scene, loads the images all screens share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace view {

using platform::Handle;

inline constexpr int kCharacterImageCount = 12;   // CharacterId 0..11
inline constexpr int kSpellCardImageCount = 24;   // card id 0..23
inline constexpr int kStageCount = 4;

// File-name keys of the characters by CharacterId (0 no choice .. 10 the player, 11 random).
inline constexpr std::array<std::string_view, kCharacterImageCount> kCharacterKeys{
    "no_select", "aoi",   "kurumi", "tsubaki", "rosalie", "shiori",
    "nina",      "honoka", "elise", "orchid",  "player",  "random",
};
// File-name keys of the stages.
inline constexpr std::array<std::string_view, kStageCount> kStageKeys{
    "sakakijinja", "kurosagikanmae", "kurosagikannai", "kurumitaku"};

inline constexpr std::array<std::string_view, kSpellCardImageCount> kSpellCardFiles{
    "graphic\\spel_card_common_reach.png",          "graphic\\spel_card_common_pon.png",
    "graphic\\spel_card_aoi_kourin_san.png",        "graphic\\spel_card_aoi_kourin_shuu.png",
    "graphic\\spel_card_kurumi_silt_drift.png",     "graphic\\spel_card_kurumi_tile_harvest.png",
    "graphic\\spel_card_tsubaki_time_pivot.png",    "graphic\\spel_card_tsubaki_sleeve_trick.png",
    "graphic\\spel_card_rosalie_blood_siphon.png",  "graphic\\spel_card_rosalie_fate_call.png",
    "graphic\\spel_card_shiori_silent_tax.png",     "graphic\\spel_card_shiori_bannounokagi.png",
    "graphic\\spel_card_nina_string_dance.png",     "graphic\\spel_card_nina_puppet_eye.png",
    "graphic\\spel_card_honoka_futaiten.png",       "graphic\\spel_card_honoka_lockdown.png",
    "graphic\\spel_card_elise_catastrophe.png",     "graphic\\spel_card_elise_rainbow_snap.png",
    "graphic\\spel_card_orchid_melancholia.png",    "graphic\\spel_card_orchid_double_horn.png",
    "graphic\\spel_card_orchid_noise_canon.png",    "graphic\\spel_card_orchid_trio_finale.png",
    "graphic\\spel_card_player_doubleup_reach.png", "graphic\\spel_card_player_snatch_reach.png",
};

inline constexpr std::string_view kLoadingPicture = "graphic\\loading.jpg";
inline constexpr std::string_view kMaskBlack = "graphic\\mask1_black.bmp";
inline constexpr std::string_view kMaskWhite = "graphic\\mask1_white.bmp";

// Images shared by all screens, filled by the common scene's load; -1 until loaded.
struct SharedImages {
    std::array<Handle, kCharacterImageCount> face_icon;
    std::array<Handle, kCharacterImageCount> face_icon_grey;
    std::array<Handle, kCharacterImageCount> face_picture;
    std::array<Handle, kCharacterImageCount> standing;
    std::array<Handle, kSpellCardImageCount> spell_card;
    std::array<Handle, kStageCount> story_frame;
    std::array<Handle, kStageCount> battle_frame;

    SharedImages();
};
const SharedImages& shared_images();

struct SavedRegion {
    std::int32_t id = -1;
    Handle image = platform::kInvalidHandle;
};

// Bits of the layer set taken by the layer operations.
inline constexpr int kLayer1 = 1;
inline constexpr int kLayer2 = 2;
inline constexpr int kLayer3 = 4;

enum TextAlign : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

inline constexpr int kDefaultFontSize = 10;

class SceneView {
public:
    static constexpr int kLayerCount = 3;
    static constexpr int kSavedCapacity = 32;

    SceneView();
    virtual ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    // Every view loads its own images; this base version is the common scene's load.
    virtual bool load();

    virtual bool fill_transparent(int x, int y, int w, int h);
    virtual bool fill_black_box(int x1, int y1, int x2, int y2);
    virtual bool fill_black(int x, int y, int w, int h);
    virtual bool draw_scaled(int x, int y, double scale, Handle image, bool transparent);
    // Fits the image into the box keeping its proportions; small images are enlarged.
    virtual bool draw_fitted(int x, int y, int w, int h, Handle image, bool transparent);

    // Texts are UTF-8; a line feed starts a new line, each line size + gap below the last.
    virtual bool draw_text_lines(int x, int y, std::string_view text, std::uint32_t colour,
                                 int size, int gap);
    // Each line ends at x.
    virtual bool draw_text_lines_right(int x, int y, std::string_view text, std::uint32_t colour,
                                       int size, int gap);
    // Picks the font size from the text's CP932 length and the box, shrinking until it fits.
    virtual bool draw_text_in_box(int x, int y, int w, int h, std::string_view text,
                                  std::uint32_t colour, int gap, int align);
    virtual bool draw_text_centred(int x, int y, int w, int h, std::string_view text,
                                   std::uint32_t colour);
    virtual bool draw_text_centred_gap(int x, int y, int w, int h, std::string_view text,
                                       std::uint32_t colour, int gap);
    virtual bool draw_text_left(int x, int y, int w, int h, std::string_view text,
                                std::uint32_t colour);
    virtual bool draw_text_left_gap(int x, int y, int w, int h, std::string_view text,
                                    std::uint32_t colour, int gap);
    virtual bool draw_text_right(int x, int y, int w, int h, std::string_view text,
                                 std::uint32_t colour);
    virtual bool draw_text_right_gap(int x, int y, int w, int h, std::string_view text,
                                     std::uint32_t colour, int gap);

    // Moves each selected layer's picture by (x, y), leaving the screen as it was.
    virtual bool shift_layers(int x, int y, int layers);
    virtual bool draw_loading_picture();
    virtual bool capture_layers(int layers);
    virtual bool draw_layers_and_present(int layers);
    // Shakes the region for `duration` ms, blocking; drawing is confined to the region.
    virtual bool shake_region(int duration, int x, int y, int w, int h, bool black_background);

    // Copies a screen rectangle into a new saved region; its id, or -1.
    virtual int save_region(int x, int y, int w, int h);
    virtual bool draw_saved(int id, int x, int y, bool release);
    virtual bool draw_saved_and_release(int id, int x, int y);
    virtual bool release_saved(int id);
    // Lets go of every saved region at once, as destroying the view does.
    void release_all_saved();

    // A layer outside 0..2 is the invalid handle.
    Handle layer(int i) const {
        if (i < 0 || i >= kLayerCount) return platform::kInvalidHandle;
        return layer_[static_cast<std::size_t>(i)];
    }
    Handle loading_image() const { return loading_image_; }
    int saved_count() const { return saved_count_; }
    // A position outside the table reads as an unused entry (id -1).
    const SavedRegion& saved(int i) const {
        static const SavedRegion kUnused{};
        if (i < 0 || i >= kSavedCapacity) return kUnused;
        return saved_[static_cast<std::size_t>(i)];
    }

protected:
    std::array<Handle, kLayerCount> layer_;
    Handle loading_image_ = platform::kInvalidHandle;
    std::array<SavedRegion, kSavedCapacity> saved_{};
    int saved_count_ = 0;

private:
    bool draw_lines(int x, int y, std::string_view text, std::uint32_t colour, int size, int gap,
                    bool right_aligned);
    int find_saved(int id) const;
};

// The plain instance that lives for the whole run and loads the shared images.
using CommonScene = SceneView;

}  // namespace view
