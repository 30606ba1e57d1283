// The default decks: each character's own cards, three copies of each of two
// (Orchid: two of each of three). Cards 0, 1 and 21 are in no default deck.
#include "match/default_decks.h"

#include <initializer_list>
#include <utility>

namespace match {
namespace {

using Entry = std::pair<mosaiq::CardId, std::int32_t>;

// Ids that are not listed keep the zero from `d{}`. A card listed twice would hold its last count,
// not the sum, so an id belongs in a list once.
DeckCounts deck_of(std::initializer_list<Entry> cards) {
    DeckCounts d{};
    for (const auto& [card, count] : cards) d[static_cast<std::size_t>(card)] = count;
    return d;
}

}  // namespace

std::optional<DeckCounts> default_deck(mosaiq::CharacterId character) {
    namespace c = mosaiq::card;
    // Each list adds up to six cards, 3 + 3 or 2 + 2 + 2, which has to agree with the fixed
    // kDefaultDeckSize that assign_default_decks writes beside the counts.
    switch (character) {
        case mosaiq::kAoi:
            return deck_of({{c::kKourinSan, 3}, {c::kKourinShuu, 3}});
        case mosaiq::kKurumi:
            return deck_of({{c::kSiltDrift, 3}, {c::kTileHarvest, 3}});
        case mosaiq::kTsubaki:
            return deck_of({{c::kTimePivot, 3}, {c::kSleeveTrick, 3}});
        case mosaiq::kRosalie:
            return deck_of({{c::kBloodSiphon, 3}, {c::kFateCall, 3}});
        case mosaiq::kShiori:
            return deck_of({{c::kSilentTax, 3}, {c::kMasterKey, 3}});
        case mosaiq::kNina:
            return deck_of({{c::kStringDance, 3}, {c::kPuppetEye, 3}});
        case mosaiq::kHonoka:
            return deck_of({{c::kFutaiten, 3}, {c::kLockdown, 3}});
        case mosaiq::kElise:
            return deck_of({{c::kCatastrophe, 3}, {c::kRainbowSnap, 3}});
        case mosaiq::kOrchid:
            return deck_of({{c::kMelancholia, 2}, {c::kDoubleHorn, 2}, {c::kNoiseCanon, 2}});
        case mosaiq::kProtagonist:
            return deck_of({{c::kDoubleUpReach, 3}, {c::kSnatchReach, 3}});
        default:
            // No value rather than an empty deck, so that the caller can tell a missing deck and
            // stop.
            return std::nullopt;
    }
}

bool assign_default_decks(MatchSettings& settings) {
    // All decks are looked up into a local array before any seat is written. If the third
    // character had no deck, writing along the way would leave two seats already changed.
    std::array<DeckCounts, kSettingsSeats> decks{};
    for (std::size_t s = 0; s < decks.size(); ++s) {
        const std::optional<DeckCounts> d = default_deck(settings.seats[s].character);
        if (!d) return false;
        decks[s] = *d;
    }
    for (std::size_t s = 0; s < decks.size(); ++s) {
        settings.seats[s].card_count = decks[s];
        settings.seats[s].deck_size = kDefaultDeckSize;
    }
    return true;
}

}  // namespace match
