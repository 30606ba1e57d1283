// Spell cards at the table: the declaration, the effect of each card and the
// winner's collection.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "match/match_controller.h"
#include "players/seat_record.h"

namespace match {
namespace {

namespace card = mosaiq::card;
using mosaiq::kEmptyCardSlot;
using mosaiq::kNoTile;
using mosaiq::TargetKind;
using mosaiq::TileMask;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

constexpr int kDestructionMs = 1000;
// The warning the person sees after kPuppetEye has locked tiles in their hand.
constexpr const char* kDangerText = "捨てるな危険！";

}  // namespace

// ---- declaration ----

int MatchController::st_card_declaration(const FrameInput&, int) {
    const int u = active_seat();
    const CardId k = hand_.card_in_use;
    SeatRoles* r = roles(u);
    if (r == nullptr || !players::valid_card(k)) return kFailed;
    // Only a held card can be played, and the table has a place for it.
    if (record(u).deck[at(k)] < 1 || played_count_ >= mosaiq::kCardCount) return kFailed;
    // The copy leaves the deck before it goes on the table, so a card is never in both places.
    // Until the hand ends it belongs to nobody's deck, unless a siphon takes it back.
    if (!r->status.remove_card(k) || !show_card_count(u)) return kFailed;
    // The check above keeps this index in range: with 2 cards out, the new one goes in slot 2 and
    // the count becomes 3. The declared card is thus the last entry, which absorb_card relies on.
    played_cards_[at(played_count_++)] = k;
    if (!show_played_cards()) return kFailed;
    if (u == 0 && !human_.put_away_cards()) return kFailed;
    // The card's picture covers the whole table, not only the middle.
    if (!panels_.open_cutin(TablePanels::Cutin::kStage) ||
        !screen_.show_card_cutin(r->status.character(), k)) {
        return kFailed;
    }
    table_.play_effect(audio::kEffectSpell);
    if (!screen_.present()) return kFailed;
    // card_in_use stays set through the wait, because st_card_effect reads the card from there and
    // only then clears it.
    return timed_wait();
}

// ---- effect ----

int MatchController::absorber_of(int user, const std::array<int, 3>& targets) const {
    // Seats are tried by number, not in turn order: if seat 1 plays on 2, 3 and 0 and the siphon
    // is in force on 0 and 3, seat 0 is returned. The user is skipped, so a card aimed only at its
    // own player is never absorbed.
    for (int i = 0; i < 4; ++i) {
        if (i == user || !in_force(i, card::kBloodSiphon)) continue;
        for (int t : targets) {
            if (t == i) return i;
        }
    }
    return kNoSeat;
}

// Moves the card just declared from the table to the seat's deck and uses up the siphon that
// caught it. It takes the last table entry without comparing it with k, so it must run before
// anything else is added to or removed from the played cards.
bool MatchController::absorb_card(int seat, CardId k) {
    SeatRoles* r = roles(seat);
    table_.play_effect(audio::kEffectSiphon);
    if (r == nullptr || played_count_ < 1 || !screen_.effect_absorb(seat)) return false;
    played_cards_[at(--played_count_)] = kEmptyCardSlot;
    if (!r->status.add_card(k) || !show_card_count(seat)) return false;
    if (seat == 0 && !human_.show_card_row(-1)) return false;
    return show_played_cards() && screen_.present() &&
           take_out_of_force(seat, card::kBloodSiphon) && refresh_card_icons(seat);
}

int MatchController::st_card_effect(const FrameInput&, int) {
    const int u = active_seat();
    const CardId k = hand_.card_in_use;
    // Cleared as soon as it is copied, so the card cannot take effect a second time. From here on
    // only the local k names it.
    hand_.card_in_use = kEmptyCardSlot;
    human_.rewind_card_cursor();
    if (!players::valid_seat(u) || !players::valid_card(k)) return kFailed;
    const mosaiq::SpellCardCatalogue catalogue;

    // Where the card was aimed; the target seat is used up here.
    const CardAim aim = hand_.aim;
    // The copy above still carries the seat to card_action. The tile and index stay in the hand's
    // aim until the card's own step resets them.
    hand_.aim.seat = kNoSeat;

    // Places left at kNoSeat stand for no target. The loops below filter them with valid_seat, so
    // a card with one target needs no separate path.
    std::array<int, 3> t{kNoSeat, kNoSeat, kNoSeat};
    switch (catalogue.target_kind_by_id(k)) {
        case TargetKind::kSelf:
            t[0] = u;
            break;
        case TargetKind::kOneOther:
            // Card 1 has no target step: without a chosen seat it acts on nobody.
            if (players::valid_seat(aim.seat)) t[0] = aim.seat;
            break;
        case TargetKind::kAllOthers:
            t = {next_seat(u), next_seat(next_seat(u)), prev_seat(u)};
            break;
        default:
            return kFailed;
    }

    // The seats that carry the card's state are kept apart from its targets: kSiltDrift marks its
    // user, while t still decides who may absorb it and whose icons are redrawn.
    std::array<int, 3> in_force_on{kNoSeat, kNoSeat, kNoSeat};
    int n = 0;
    if (k == card::kSiltDrift) {
        in_force_on[at(n++)] = u;
    } else {
        for (int s : t) {
            if (players::valid_seat(s)) in_force_on[at(n++)] = s;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!roles(in_force_on[at(i)])->status.set_card_state(k, 1)) return kFailed;
    }

    // This runs after the state was set above, so the sweep over all seats and cards also clears
    // the mark this card has just made.
    if (k == card::kKourinSan) {
        for (int s = 0; s < 4; ++s) {
            for (CardId c = 0; c < mosaiq::kCardCount; ++c) {
                if (!roles(s)->status.set_card_state(c, 0)) return kFailed;
            }
            if (!refresh_card_icons(s)) return kFailed;
        }
        if (!screen_.present()) return kFailed;
    }

    // One copy lies on the table, so one seat at most can take it.
    const int absorber = absorber_of(u, t);
    std::optional<RiverPlace> river;
    if (k == card::kSiltDrift || k == card::kTimePivot) river = RiverPlace{aim.seat, aim.index};
    // The record is told before absorb_card changes the table. Both spans look at local variables,
    // and the absorber's has length 0 when nobody takes the card.
    events().on_card(u, k, std::span<const int>(in_force_on.data(), at(n)),
                     std::span<const int>(&absorber, absorber == kNoSeat ? 0 : 1), river);
    // Absorbing decides only who keeps the card. Its effect still follows in card_action.
    if (absorber != kNoSeat && !absorb_card(absorber, k)) return kFailed;

    if (catalogue.lasting_by_id(k)) {
        for (int s : t) {
            if (players::valid_seat(s) && !refresh_card_icons(s)) return kFailed;
        }
        if (!screen_.present()) return kFailed;
    }
    return card_action(u, k, aim);
}

// Carries out the card's own effect and picks the state that follows. Tile swaps go to the user's
// draw state, reach cards discard at once and move on to the call checks, and cards with nothing
// more to do resume the turn.
int MatchController::card_action(int u, CardId k, const CardAim& aim) {
    SeatRoles* r = roles(u);
    switch (k) {
        case card::kKourinShuu:
            // The deal goes on and nobody else is asked.
            enter(kDeal, Entry::kAfterCard);
            return kCarryOn;
        case card::kSiltDrift:
            return card_silt_drift(u, aim);
        case card::kTimePivot:
            return card_time_pivot(u, aim);
        case card::kSleeveTrick: {
            table_.play_effect(audio::kEffectSpellEffect);
            const int p = aim.tile;
            // Read before the swap, since draw_swapping replaces the tile at this position. The
            // event below needs both the old tile and the new one.
            const TileId out = r->hand.hand_tile(p);
            if (!screen_.effect_swap(u) || out == kNoTile || !r->actions.draw_swapping(p))
                return kFailed;
            events().on_swap(u, p, out, r->hand.hand_tile(p), SwapSource::kWall, std::nullopt);
            if (u != 0) hand_.aim.tile = 0;
            if (!refresh_seat(u, players::kAreaHand, true)) return kFailed;
            enter(draw_state_of(u), Entry::kAfterCard);
            return kCarryOn;
        }
        case card::kMasterKey: {
            table_.play_effect(audio::kEffectSpellEffect);
            // The joker replaces the last tile in the hand, so with 14 tiles that is position 13.
            // An empty hand gives -1 and is expected to fail the kNoTile test below.
            const int p = record(u).hand_count - 1;
            const TileId out = r->hand.hand_tile(p);
            if (!screen_.effect_swap(u) || out == kNoTile || !r->actions.last_to_joker())
                return kFailed;
            events().on_swap(u, p, out, mosaiq::kJoker, SwapSource::kJoker, std::nullopt);
            if (!refresh_seat(u, players::kAreaHand, true)) return kFailed;
            enter(draw_state_of(u), Entry::kAfterCard);
            return kCarryOn;
        }
        case card::kFateCall:
            return card_reach_discard(u, aim.tile);
        case card::kFutaiten: {
            TileMask waits = 0;
            // Each tile kind the user could be waiting for is locked against discarding for the
            // other three seats, whether or not they hold it now. Without a tenpai discard no lock
            // is set, but the hand is still shown and the discard still made.
            if (r->actions.tenpai_discard_mask(waits, 1) != kNoIndex) {
                const mosaiq::TileCharacterTable tiles;
                for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
                    if (!tiles.tile_in_mask(kind, waits)) continue;
                    for (int s = 0; s < 4; ++s) {
                        if (s != u && !roles(s)->status.set_discard_lock(kind, 1)) return kFailed;
                    }
                }
            }
            if (!r->hand.show_hand() || !refresh_seat(u, players::kAreaHand)) return kFailed;
            return card_reach_discard(u, aim.tile);
        }
        case card::kPuppetEye:
            return card_puppet_eye(u);
        case card::kCatastrophe:
            table_.play_effect(audio::kEffectCatastrophe);
            if (!screen_.effect_destruction(kDestructionMs)) return kFailed;
            // The pot and the table are emptied before they are redrawn. The cards on the table go
            // back to no deck, and a later st_collect_cards would find nothing to hand out.
            chip_pot_ = 0;
            played_cards_.fill(kEmptyCardSlot);
            played_count_ = 0;
            if (!screen_.draw_reach_chips(0) || !show_played_cards() || !screen_.present())
                return kFailed;
            set_state(kExhaustiveDraw);
            return kCarryOn;
        // For these cards the state set in st_card_effect is all there is to do here.
        default:
            return resume_turn_after_card(u);
    }
}

int MatchController::resume_turn_after_card(int u) {
    SeatRoles* r = roles(u);
    // The turn resumes with the tile the player had under the cursor.
    if (u == 0) {
        const int last = record(0).hand_count - 1;
        // A card may have shortened the hand. A cursor at 13 with 11 tiles left moves to 10, a
        // negative one goes to the last tile, and an empty hand skips the move.
        const int p = std::min(r->cursor.cursor_position(), last);
        if (last >= 0 &&
            (!r->cursor.move_cursor_to(p < 0 ? last : p) || !refresh_seat(0, players::kAreaHand)))
            return kFailed;
    }
    if (!screen_.present()) return kFailed;
    enter(turn_state_of(u), Entry::kAfterCard);
    return kCarryOn;
}

// Makes a pon for the user out of a tile already lying in another seat's river, then returns to
// the user's turn for the discard. The river tile is marked as called before the meld is made, as
// with an ordinary call.
int MatchController::card_silt_drift(int u, const CardAim& aim) {
    const int from = aim.seat;
    SeatRoles* r = roles(u);
    SeatRoles* f = roles(from);
    if (f == nullptr) return kFailed;
    const int index = aim.index;
    const TileId tile = f->hand.river_tile(index);
    if (tile == kNoTile || !f->claims.unmark_and_mark_called(index) ||
        !refresh_seat(from, players::kAreaRiver) || !r->claims.pon(tile))
        return kFailed;
    events().on_pon(u, from, tile, index);
    if (!refresh_seat(u, players::kAreaHand) || !refresh_seat(u, players::kAreaMelds))
        return kFailed;
    // Options and buttons worked out for the hand before the pon no longer apply, so they are
    // dropped whichever seat played the card.
    hand_.reset_options();
    for (int b = 0; b < 4; ++b) {
        if (!human_.enable_button(b, false)) return kFailed;
    }
    human_.focus_hand();
    if (u == 0) {
        // The pon takes two tiles out of the hand, so the old cursor may point past its end. A
        // hand of 14 drops to 12 and the cursor goes to 11. A computer seat has to choose its
        // discard afresh for the same reason.
        if (!r->cursor.move_cursor_to(record(0).hand_count - 1) ||
            !refresh_seat(0, players::kAreaHand))
            return kFailed;
    } else if (!com_choose_discard(u)) {
        return kFailed;
    }
    if (!screen_.present()) return kFailed;
    enter(turn_state_of(u), Entry::kAfterCard);
    return kCarryOn;
}

int MatchController::card_time_pivot(int u, const CardAim& aim) {
    const int ts = aim.seat;
    SeatRoles* r = roles(u);
    const int ti = aim.index;
    SeatRoles* t = roles(ts);
    table_.play_effect(audio::kEffectSpellEffect);
    if (t == nullptr || !screen_.effect_swap(u)) return kFailed;
    const int p = aim.tile;
    // Both tiles are read before either is written, otherwise the first write would lose one of
    // them. They trade places, so neither the hand nor the river changes length.
    const TileId out = r->hand.hand_tile(p);
    const TileId in = t->hand.river_tile(ti);
    if (out == kNoTile || in == kNoTile || !r->hand.set_hand_tile(in, p) ||
        !t->hand.set_river_tile(out, ti) || !t->claims.set_river_cursor(ti, 0))
        return kFailed;
    events().on_swap(u, p, out, in, SwapSource::kRiver, RiverPlace{ts, ti});
    hand_.aim.index = 0;
    if (!refresh_seat(u, players::kAreaHand) || !refresh_seat(ts, players::kAreaRiver) ||
        !screen_.present())
        return kFailed;
    if (u != 0) hand_.aim.tile = 0;
    enter(draw_state_of(u), Entry::kAfterCard);
    return kCarryOn;
}

// Locks, for the user, the kinds they hold that another tenpai seat could win on. Only seats with
// a tenpai discard count, and waits the user does not hold are passed over.
int MatchController::card_puppet_eye(int u) {
    SeatRoles* r = roles(u);
    const mosaiq::TileCharacterTable tiles;
    bool marked = false;
    for (int t = 0; t < 4; ++t) {
        TileMask waits = 0;
        if (t == u || roles(t)->actions.tenpai_discard_mask(waits, 1) == kNoIndex) continue;
        // Nobody wins on a discarded joker, so it is never locked.
        for (TileId kind = mosaiq::kFirstKind; kind <= mosaiq::kLastKind; ++kind) {
            if (!tiles.tile_in_mask(kind, waits) || r->hand.count_in_hand(kind) == 0) continue;
            if (!r->status.set_discard_lock(kind, 1)) return kFailed;
            marked = true;
            if (u != 0) continue;
            const int held = record(0).hand_count;
            // Copies of a kind can lie at several positions, so the whole hand is scanned instead
            // of stopping at the first match.
            for (int p = 0; p < held; ++p) {
                if (r->hand.hand_tile(p) == kind && !r->cursor.move_cursor(p, 0)) return kFailed;
            }
        }
    }
    // With nothing dangerous in the hand there is no warning to show, and the turn simply resumes.
    if (!marked) return resume_turn_after_card(u);
    if (u != 0) {
        enter(draw_state_of(u), Entry::kAfterCard);
        return kCarryOn;
    }
    if (!refresh_seat(0, players::kAreaHand) || !screen_.show_instruction(kDangerText) ||
        !screen_.present())
        return kFailed;
    return timed_wait();
}

// Shared end of kFateCall and kFutaiten: discards position p and declares reach on it. Tile and
// river index are noted first, because the discard changes both the hand and the next free index.
// Reach comes after discard_for, as it applies to the discard just made.
int MatchController::card_reach_discard(int u, int p) {
    SeatRoles* r = roles(u);
    hand_.discarder = u;
    hand_.discard_tile = r->hand.hand_tile(p);
    hand_.discard_index = r->actions.next_discard_index();
    if (hand_.discard_tile == kNoTile || !r->cursor.clear_cursors() || !discard_for(u, p) ||
        !declare_reach_for(u) || !refresh_seat(u, players::kAreaRiver) || !screen_.present())
        return kFailed;
    pause(kTileStepMs);
    // The other seats may still call this discard, starting with the one after the discarder.
    set_state(call_check_state_of(next_seat(u)));
    return kCarryOn;
}

// ---- collection by the winner ----

int MatchController::st_collect_cards(const FrameInput&, int) {
    // With no cards on the table the next hand starts at once, without the picture or a click.
    if (played_count_ == 0) {
        set_state(kHandStart);
        return kCarryOn;
    }
    const int w = winner();
    SeatRoles* r = roles(w);
    if (r == nullptr) return kFailed;
    for (int i = 0; i < played_count_; ++i) {
        if (!r->status.add_card(played_cards_[at(i)])) return kFailed;
    }
    if (!show_card_count(w) || !panels_.open_centre() ||
        !screen_.show_card_acquisition(r->status.character(), played_cards_))
        return kFailed;
    if (w == 0 && !human_.show_card_row(-1)) return kFailed;
    events().on_collect(w, std::span<const CardId>(played_cards_.data(), at(played_count_)));
    // Emptied only now, since the decks, the picture and the record above all read the list. Left
    // filled, the same cards would be handed out again after the next win.
    played_cards_.fill(kEmptyCardSlot);
    played_count_ = 0;
    table_.play_effect(audio::kEffectSpellGet);
    if (!screen_.present()) return kFailed;
    return click_wait();
}

}  // namespace match
