// The 24 spell cards: owner, variant, name, description, target kind, lasting flag.
#pragma once

#include <cstdint>
#include <string>

namespace mosaiq {

using CardId = std::int32_t;   // 0..23 cards; 24 or more means no card
inline constexpr CardId kCardCount = 24;
inline constexpr CardId kEmptyCardSlot = 25;   // an empty slot in the match's lists
inline constexpr CardId kNoCard = 26;          // the catalogue's "no card"

inline constexpr int kCardOwnerCount = 12;     // 0 common, 1..9 characters, 10 protagonist, 11 none
inline constexpr int kCardVariantCount = 4;
inline constexpr int kCommonOwner = 0;
inline constexpr int kProtagonistOwner = 10;

enum class TargetKind : std::int32_t {
    kSelf = 0,        // the seat that plays it
    kOneOther = 1,    // one other seat chosen by the player
    kAllOthers = 2,   // the three other seats
    kNone = 3,        // no card
};

// Named ids for the cards the rules refer to.
namespace card {
inline constexpr CardId kReach = 0;
inline constexpr CardId kPon = 1;
inline constexpr CardId kKourinSan = 2;
inline constexpr CardId kKourinShuu = 3;
inline constexpr CardId kSiltDrift = 4;
inline constexpr CardId kTileHarvest = 5;
inline constexpr CardId kTimePivot = 6;
inline constexpr CardId kSleeveTrick = 7;
inline constexpr CardId kBloodSiphon = 8;
inline constexpr CardId kFateCall = 9;
inline constexpr CardId kSilentTax = 10;
inline constexpr CardId kMasterKey = 11;
inline constexpr CardId kStringDance = 12;
inline constexpr CardId kPuppetEye = 13;
inline constexpr CardId kFutaiten = 14;
inline constexpr CardId kLockdown = 15;
inline constexpr CardId kCatastrophe = 16;
inline constexpr CardId kRainbowSnap = 17;
inline constexpr CardId kMelancholia = 18;
inline constexpr CardId kDoubleHorn = 19;
inline constexpr CardId kNoiseCanon = 20;
inline constexpr CardId kTrioFinale = 21;
inline constexpr CardId kDoubleUpReach = 22;
inline constexpr CardId kSnatchReach = 23;
}  // namespace card

// Stateless, compiled-in catalogue; create one wherever needed. Texts are UTF-8 and point
// into constant tables ("\n" separates the lines of a description).
class SpellCardCatalogue {
public:
    virtual ~SpellCardCatalogue() = default;

    virtual CardId card_of(int owner, int variant) const;        // 26 out of range or empty
    // False for ids outside 0..23, leaving the outputs untouched.
    virtual bool owner_of(CardId id, int& owner, int& variant) const;
    virtual const char* card_name_by_id(CardId id) const;        // nullptr when absent
    virtual const char* card_name_of(int owner, int variant) const;
    virtual const char* card_text_by_id(CardId id) const;
    virtual const char* card_text_of(int owner, int variant) const;
    virtual TargetKind target_kind_by_id(CardId id) const;       // kNone out of range
    virtual TargetKind target_kind_of(int owner, int variant) const;
    virtual bool lasting_by_id(CardId id) const;                 // false out of range
    virtual bool lasting_of(int owner, int variant) const;

    // Word of the owner in image file names ("common", "aoi" ... "player"); nullptr for 11.
    static const char* owner_key(int owner);
    // Word of the card in image file names ("reach" ...); nullptr out of range.
    static const char* file_key(CardId id);
    // "graphic\spel_card_<owner>_<key>.png"; "" out of range.
    static std::string card_image_path(CardId id);
    // "graphic\spel_icon_<owner>_<key>.png" for lasting cards; "" otherwise.
    static std::string icon_image_path(CardId id);
};

}  // namespace mosaiq
