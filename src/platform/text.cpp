// Text: the font file for a face, fonts by size, and texts rendered once and drawn from the cache.
#include <fontconfig/fontconfig.h>

#include <future>

#include "platform/platform_internal.h"

namespace platform {

namespace {

// Finds a font file through fontconfig, opens it once per size and turns each text into a texture
// that later draws reuse. look_up_font_face may start the search on another thread; set_font_face
// collects that result or searches itself, and until it has succeeded there is no font to measure
// or draw with. draw_text then goes through text_texture, which asks the cache first and font() on
// a miss. Fonts, textures, current size and the pending search all live in the shared state().
bool ready() {
    const auto& s = state();
    return s.initialised && s.renderer != nullptr && s.back != nullptr;
}


// Tries the chosen IPA face, then IPAMincho, then any Japanese serif, and returns the first
// acceptable file, or an empty string when none fits.
std::string find_font_file(std::string_view face) {
    // The game names a Windows Mincho face; IPA's proportional Mincho stands in for it.
    std::string pattern_text = "IPAPMincho";
    if (face.find("Gothic") != std::string_view::npos || face.find("ゴシック") != std::string_view::npos) {
        pattern_text = "IPAPGothic";
    }
    if (FcInit() == FcFalse) return {};
    std::string found;
    for (const std::string& name : {pattern_text, std::string("IPAMincho"), std::string("serif:lang=ja")}) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
        if (pat == nullptr) continue;
        // Both substitutions have to be applied to the pattern before FcFontMatch. It returns the
        // nearest font installed, not necessarily the one named, hence the character check below.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetString(match, FC_FAMILY, 0, &family);
            const std::string fam = family != nullptr ? reinterpret_cast<const char*>(family) : "";
            // A font that cannot show Japanese is no stand-in.
            FcCharSet* cs = nullptr;
            const bool japanese = FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch &&
                                  FcCharSetHasChar(cs, 0x660E) == FcTrue;
            // The file name belongs to the match, so it is copied before FcPatternDestroy frees
            // it.
            if (japanese) found = reinterpret_cast<const char*>(file);
        }
        if (match != nullptr) FcPatternDestroy(match);
        FcPatternDestroy(pat);
        if (!found.empty()) break;
    }
    return found;
}

// Opens each size on first use and keeps it in s.fonts, which owns it: callers must not close it.
// A failed open is not remembered, so the next call tries again.
TTF_Font* font(int size) {
    auto& s = state();
    if (s.font_file.empty() || size <= 0 || size > 400) return nullptr;
    auto it = s.fonts.find(size);
    if (it != s.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(s.font_file.c_str(), size);
    if (f == nullptr) return nullptr;
    s.fonts[size] = f;
    return f;
}

// The result belongs to s.texts, so do not hold it across set_font_face or release_text, which
// clear the cache. Colours are 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
const CachedText* text_texture(std::string_view utf8, int size, std::uint32_t colour,
                               std::uint32_t edge) {
    auto& s = state();
    std::string key = text_key(utf8, size, colour, edge);
    if (const CachedText* held = s.texts.find(key)) return held;
    TTF_Font* f = font(size);
    if (f == nullptr) return nullptr;
    const SDL_Color body{static_cast<Uint8>((colour >> 16) & 0xFF),
                         static_cast<Uint8>((colour >> 8) & 0xFF), static_cast<Uint8>(colour & 0xFF), 255};
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    const std::string text(utf8);
    SurfacePtr composed(TTF_RenderUTF8_Blended(f, text.c_str(), body));
    if (!composed) return nullptr;
    // An edge colour other than black outlines the text by one pixel.
    if (edge != 0 && edge != colour) {
        const SDL_Color ec{static_cast<Uint8>((edge >> 16) & 0xFF), static_cast<Uint8>((edge >> 8) & 0xFF),
                           static_cast<Uint8>(edge & 0xFF), 255};
        TTF_SetFontOutline(f, 1);
        SurfacePtr outline(TTF_RenderUTF8_Blended(f, text.c_str(), ec));
        // The outline is a setting of the font itself, shared by everything at this size; left at
        // 1 it would thicken later texts and widen text_width.
        TTF_SetFontOutline(f, 0);
        if (outline) {
            // The outlined rendering reaches one pixel further on each side, so the body goes in
            // at 1,1 to sit centred. If the outline failed, the plain body is used.
            SDL_Rect at{1, 1, composed->w, composed->h};
            SDL_SetSurfaceBlendMode(composed.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(composed.get(), nullptr, outline.get(), &at);
            composed = std::move(outline);
        }
    }
    CachedText made{TexturePtr(SDL_CreateTextureFromSurface(s.renderer, composed.get())),
                    composed->w, composed->h};
    if (!made.texture) return nullptr;
    SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    ++s.texts_rendered;
    return &s.texts.add(std::move(key), std::move(made));
}

}  // namespace

void look_up_font_face(std::string_view face) {
    auto& s = state();
    // Waiting first keeps two background searches from running at once, since the new one starts
    // before the old future is replaced.
    if (s.font_lookup.valid()) s.font_lookup.wait();
    s.font_lookup_face = std::string(face);
    s.font_lookup = std::async(std::launch::async, find_font_file, s.font_lookup_face);
}

int set_font_face(std::string_view face) {
    auto& s = state();
    // get() empties the future, so a prepared result serves one call; a later call searches again.
    std::string file = s.font_lookup.valid() && s.font_lookup_face == face ? s.font_lookup.get()
                                                                         : find_font_file(face);
    if (file.empty()) {
        set_error("no font found for " + std::string(face) + " (install fonts-ipafont-mincho)");
        return -1;
    }
    // Fonts are keyed by size and texts by content, size and colours, not by face, so a new file
    // makes both caches stale. The same file keeps them.
    if (file != s.font_file) {
        for (auto& [size, f] : s.fonts) TTF_CloseFont(f);
        s.fonts.clear();
        s.texts.clear();
        s.font_file = std::move(file);
    }
    return 0;
}

// Refuses what font() would refuse and keeps the old size; no font is opened until a text needs
// it.
int set_font_size(int size) {
    if (size <= 0 || size > 400) return -1;
    state().font_size = size;
    return 0;
}

int font_size() { return state().font_size; }

// Measures without an outline, so a text drawn with an edge is a pixel wider on each side. An
// empty text, a missing font or a failed measurement gives 0.
int text_width(std::string_view utf8) {
    auto& s = state();
    TTF_Font* f = font(s.font_size);
    if (f == nullptr || utf8.empty()) return 0;
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int draw_text(int x, int y, std::string_view utf8, std::uint32_t c, std::uint32_t edge) {
    auto& s = state();
    if (!ready()) return -1;
    // Recorded ahead of the early returns below, so empty texts and those that fail to render are
    // listed too.
    if (s.recording) {
        testing::DrawCall call;
        call.op = "text";
        call.x = x;
        call.y = y;
        call.w = text_width(utf8);
        call.h = s.font_size;
        call.r = static_cast<int>((c >> 16) & 0xFF);
        call.g = static_cast<int>((c >> 8) & 0xFF);
        call.b = static_cast<int>(c & 0xFF);
        call.text = std::string(utf8);
        record(std::move(call));
    }
    if (utf8.empty()) return 0;
    const CachedText* t = text_texture(utf8, s.font_size, c, edge);
    if (t == nullptr) return -1;
    // By now the texture is in the cache, even when nothing is to be drawn; that case still counts
    // as success.
    if (!target_back()) return 0;
    const SDL_Rect dst{x, y, t->w, t->h};
    return SDL_RenderCopy(s.renderer, t->texture.get(), nullptr, &dst) == 0 ? 0 : -1;
}

// Call while the renderer and SDL_ttf are still up, as the textures and fonts depend on them. The
// font file and size stay set, so a later draw would open the font again.
void release_text() {
    auto& s = state();
    s.texts.clear();
    for (auto& [size, f] : s.fonts) TTF_CloseFont(f);
    s.fonts.clear();
}

// A count rather than a flag, so rehearsals can nest: with two alive, the end of the inner one
// leaves 1.
Rehearsal::Rehearsal() { ++state().rehearsals; }
Rehearsal::~Rehearsal() { --state().rehearsals; }

namespace testing {

long texts_rendered() { return state().texts_rendered; }
std::size_t texts_held() { return state().texts.size(); }

}  // namespace testing


}  // namespace platform
