// The engine colour list: short bare colour names ("DefaultBgColor", "G", "LG", "Orange", ...) that
// the colour-text parser consults before the named-colour table. It belongs to the window engine,
// whose start-up adds the entries of kEngineColorTable in table order through Add. The list is
// plain data and holds those entries from its first use on, so colour text can be read without a
// GUI thread; the engine's own adds then find every name present and change nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Corv {

struct EngineColorEntry {
    const char* name;
    uint8_t r, g, b;
};

// The engine's colours in the order the engine adds them (duplicates included: a repeated name keeps
// its first colour).
extern const EngineColorEntry kEngineColorTable[];
extern const size_t kEngineColorTableSize;

class CEngineColors {
public:
    // Adds a named colour (packed r | g << 8 | b << 16). A name already present (ASCII letters compared
    // without case) is left alone: the result is then 1 when its stored colour equals colour, else 0.
    // An empty or null name gives 0; so does a successful add.
    static int Add(const char* name, uint32_t colour);

    // The first entry, in list order, whose whole name begins text (ASCII letters without case, other
    // bytes exactly) and is followed by the end of the text, a blank, '(', '*' or ','.
    static bool MatchPrefix(const char* text, size_t* nameLength, uint32_t* colour);

    // The colour of the entry with exactly this name (ASCII letters without case).
    static bool Find(const char* name, uint32_t* colour);
};

}  // namespace Corv
