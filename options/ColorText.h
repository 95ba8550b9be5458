// Colour text as the option readers and writers see it: one call into the toolkit's colour parser
// (names of the engine colour list and the named-colour table, decimal triples, suffixes).
#pragma once

#include <cstdint>

namespace Corv {

// Parses colour text; on success writes the packed colour r | g << 8 | b << 16 and returns true.
bool ParseColorText(const char* text, uint32_t& packed);

}  // namespace Corv
