// The deck every character brings to a match when nobody has edited it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "data/spell_card_catalogue.h"
#include "data/tile_character_table.h"
#include "match/match_settings.h"

namespace match {

using DeckCounts = std::array<std::int32_t, mosaiq::kCardCount>;

// Copies per card id of the character's default deck (six cards in all); none
// for a character outside 1..10.
std::optional<DeckCounts> default_deck(mosaiq::CharacterId character);

// Every seat's deck from its character, deck_size 6; false (the settings
// untouched) when a seat's character has no default deck.
bool assign_default_decks(MatchSettings& settings);

}  // namespace match
