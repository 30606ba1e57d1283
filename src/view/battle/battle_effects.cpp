// The spell cards' screen effects, made of flashes and shakes of the table; the chips' wipe.
#include <algorithm>
#include <array>

#include "view/battle/battle_assets.h"
#include "view/battle/battle_layout.h"
#include "view/battle/battle_view.h"

namespace view {

using battle::assets;
using battle::valid_seat;

namespace {

// The table area.
constexpr int kTableX = 5;
constexpr int kTableY = 5;
constexpr int kTableW = 640;
constexpr int kTableH = 480;

constexpr int kFlashMs = 100;
constexpr int kRainbowStepMs = 50;

// The reach chips lie centred on y 285 between the left and right seats' rivers.
constexpr int kChipRowY = 285;
constexpr int kChipRowLeft = 155;
constexpr int kChipRowRight = 495;

}  // namespace

bool BattleView::flash_area(int x, int y, int w, int h, std::uint32_t colour, int ms) {
    const int id = save_region(x, y, w, h);
    if (id < 0) return false;
    platform::draw_box(x, y, x + w, y + h, colour, true);
    platform::present();
    platform::wait_ms(ms);
    return draw_saved_and_release(id, x, y);
}

bool BattleView::effect_absorb(int seat) {
    if (!valid_seat(seat)) return false;
    // The face frames lie outside the table, so the lit frame shows through the flash.
    if (!frame_face_icon(seat, true)) return false;
    const bool flashed = flash_table(kFlashRed);
    return frame_face_icon(seat, false) && flashed;
}

bool BattleView::effect_swap(int seat) {
    if (!valid_seat(seat)) return false;
    const ScreenRect a = seat_rows(seat).full_hand;
    return flash_area(a.x, a.y, a.w, a.h, platform::colour(255, 255, 255), kFlashMs);
}

bool BattleView::effect_rainbow(int) {
    const std::array<std::uint32_t, 6> colours{
        platform::colour(255, 0, 0),   platform::colour(255, 160, 0), platform::colour(255, 255, 0),
        platform::colour(0, 200, 0),   platform::colour(0, 80, 255),  platform::colour(160, 0, 255),
    };
    const int id = save_region(kTableX, kTableY, kTableW, kTableH);
    if (id < 0) return false;
    for (const std::uint32_t c : colours) {
        platform::draw_box(kTableX, kTableY, kTableX + kTableW, kTableY + kTableH, c, true);
        platform::present();
        platform::wait_ms(kRainbowStepMs);
    }
    return draw_saved_and_release(id, kTableX, kTableY);
}

bool BattleView::effect_destruction(int duration_ms) {
    if (duration_ms < 0) return false;
    const int flash_ms = std::min(duration_ms, kFlashMs);
    if (!flash_area(kTableX, kTableY, kTableW, kTableH, platform::colour(255, 0, 0), flash_ms)) {
        return false;
    }
    const int shake_ms = duration_ms - flash_ms;
    if (shake_ms <= 0) return true;
    if (!shake_table(shake_ms)) return false;
    // The shake steps in tens of milliseconds; the rest of the time passes on the still table.
    platform::wait_ms(shake_ms % 10);
    return true;
}

bool BattleView::clear_reach_chips() {
    int w = 0, h = 0;
    if (platform::image_size(assets().reach_chip, w, h) != 0) return false;
    // One pixel of margin above and below covers the rounding of the centred chips.
    const int top = kChipRowY - h / 2 - 1;
    return platform::draw_sub_image(kChipRowLeft, top, kChipRowLeft - kTableX, top - kTableY,
                                    kChipRowRight - kChipRowLeft, h + 2,
                                    assets().current_table_background(), false) == 0;
}

}  // namespace view
