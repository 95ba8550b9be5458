// The two ways records are numbered. A record's id (RecordId) is its position in the engine's record
// list, counted from 0 in creation order and never reused; the toolkit names records by their number
// (ControlNumber), the id + 1. The by-id operations of windows say which form they take through
// these types, so a 0-based id cannot reach an operation that wants a number by mistake.
#pragma once

#include <cstdint>

namespace Corv {

struct RecordId {
    constexpr explicit RecordId(int32_t id) : value(id) {}
    int32_t value;
};

struct ControlNumber {
    constexpr explicit ControlNumber(int32_t number) : value(number) {}
    // The id of the record the number names (-1 and below for numbers below 1).
    constexpr RecordId Id() const { return RecordId(value - 1); }
    int32_t value;
};

}  // namespace Corv
