// The per-seat slot defaults of the seat records.
#include "players/seat_record.h"

namespace players {
namespace {

// Looks up, by seat index, the face and orientation a hand reset gives the seat's slots. An index
// outside 0..3 falls back to seat 0's value instead of reading past the array.
constexpr std::array<std::int32_t, kSeatCount> kHandFace{kFaceUp, kFaceEdgeRight, kFaceDown,
                                                         kFaceEdgeLeft};
constexpr std::array<std::uint8_t, kSeatCount> kHandOrient{kOrientUprightUp, kOrientSeat1,
                                                           kOrientSeat2, kOrientSeat3};
// Differs from the hand's table only at seat 0, 0x14 instead of 0x11; seats 1 to 3 use one
// orientation throughout.
constexpr std::array<std::uint8_t, kSeatCount> kTableOrient{kOrientLyingUp, kOrientSeat1,
                                                            kOrientSeat2, kOrientSeat3};

}  // namespace

std::int32_t hand_face_default(int seat) {
    return valid_seat(seat) ? kHandFace[static_cast<std::size_t>(seat)] : kFaceUp;
}

std::uint8_t hand_orient_default(int seat) {
    return valid_seat(seat) ? kHandOrient[static_cast<std::size_t>(seat)] : kOrientUprightUp;
}

std::uint8_t table_orient_default(int seat) {
    return valid_seat(seat) ? kTableOrient[static_cast<std::size_t>(seat)] : kOrientLyingUp;
}

}  // namespace players
