/*
 * Keeps one process-wide list of names with packed colours, filled from the table below by
 * whichever call comes first. The public functions reject empty input, fetch the list through
 * List() and then take its lock: exclusive to add, shared to look up. Searches run from the front
 * in the order of adding, so position decides which entry answers. Entries are not removed or
 * recoloured once they are in.
 */
#include "core/EngineColors.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "core/internal/CharClass.h"

namespace Corv {

// Order matters here. "LG" is listed as 128, 255, 128 and again as 200, 200, 200; the second is
// dropped when the list is filled, so moving rows can change what a name means.
const EngineColorEntry kEngineColorTable[] = {
    {"DefaultBgColor", 20, 40, 121},
    {"DefaultFgColor", 255, 255, 255},
    {"SliderTextColor", 128, 128, 128},
    {"Green", 0, 255, 0},
    {"G", 0, 255, 0},
    {"DarkGreen", 0, 128, 0},
    {"LightGreen", 128, 255, 128},
    {"LG", 128, 255, 128},
    {"Blue", 0, 0, 255},
    {"DarkBlue", 0, 0, 92},
    {"DB", 0, 0, 92},
    {"MidBlue", 0, 0, 128},
    {"B", 0, 0, 255},
    {"LightBlue", 40, 100, 255},
    {"LB", 128, 128, 255},
    {"Blue32", 0, 0, 32},
    {"Blue48", 0, 0, 48},
    {"Blue64", 0, 0, 64},
    {"SkyBlue", 40, 145, 255},
    {"SkyBlueDark", 0, 30, 128},
    {"SkyBlueLight", 75, 165, 255},
    {"PaleBlueDark", 40, 100, 140},
    {"PaleBlue", 103, 179, 217},
    {"PaleBlueLight", 145, 190, 215},
    {"Cyan", 0, 255, 255},
    {"MidCyan", 15, 200, 200},
    {"DarkCyan", 30, 130, 130},
    {"Cyan", 0, 255, 255},
    {"C", 0, 255, 255},
    {"LightCyan", 128, 255, 255},
    {"Red", 255, 0, 0},
    {"R", 255, 0, 0},
    {"LightRed", 255, 128, 128},
    {"LR", 255, 128, 128},
    {"LightYellow", 255, 255, 128},
    {"LY", 255, 255, 128},
    {"Yellow", 255, 255, 0},
    {"Y", 255, 255, 0},
    {"Magenta", 255, 0, 255},
    {"MediumMagenta", 255, 92, 255},
    {"LightMagenta", 255, 128, 255},
    {"M", 255, 0, 255},
    {"Purple", 255, 0, 255},
    {"LightPurple", 255, 128, 255},
    {"LP", 255, 128, 255},
    {"MediumPurple", 255, 92, 255},
    {"P", 255, 0, 255},
    {"White", 255, 255, 255},
    {"Gray172", 172, 172, 172},
    {"Gray192", 192, 192, 192},
    {"Gray220", 220, 220, 220},
    {"Gray128", 128, 128, 128},
    {"Gray32", 32, 32, 32},
    {"Gray42", 42, 42, 42},
    {"Gray64", 64, 64, 64},
    {"Gray72", 72, 72, 72},
    {"Gray92", 92, 92, 92},
    {"W", 255, 255, 255},
    {"Black", 0, 0, 0},
    {"Bl", 0, 0, 0},
    {"LightGray", 200, 200, 200},
    {"LightGrey", 200, 200, 200},
    {"LG", 200, 200, 200},
    {"MidGray", 64, 64, 64},
    {"MidGrey", 64, 64, 64},
    {"DarkGray", 32, 32, 32},
    {"DarkGrey", 32, 32, 32},
    {"Gray", 128, 128, 128},
    {"Grey", 128, 128, 128},
    {"NearWhite", 220, 220, 220},
    {"Orange", 255, 115, 0},
    {"LightOrange", 255, 130, 0},
    {"DarkOrange", 255, 85, 0},
    {"_ButtonTextColor_Normal", 220, 220, 220},
    {"_ButtonTextColor_Highlighted", 255, 255, 255},
    {"_ButtonTextColor_Pressed", 255, 255, 255},
    {"_ButtonTextColor_Disabled", 170, 170, 170},
    {"ButtonTextColor_Normal", 220, 220, 220},
    {"ButtonTextColor_Highlighted", 255, 255, 255},
    {"ButtonTextColor_Pressed", 255, 255, 255},
    {"ButtonTextColor_Disabled", 170, 170, 170},
    {"_CheckboxTextColor_Normal", 220, 220, 220},
    {"_CheckboxTextColor_Highlighted", 255, 255, 255},
    {"_CheckboxTextColor_Checked", 220, 220, 220},
    {"_CheckboxTextColor_CheckedHigh", 220, 220, 220},
    {"_CheckboxTextColor_Disabled", 170, 170, 170},
    {"CheckboxTextColor_Normal", 220, 220, 220},
    {"CheckboxTextColor_Highlighted", 255, 255, 255},
    {"CheckboxTextColor_Checked", 220, 220, 220},
    {"CheckboxTextColor_CheckedHigh", 220, 220, 220},
    {"CheckboxTextColor_Disabled", 170, 170, 170},
};
// Computed here because the header declares the array without a bound, so other units cannot take
// its size.
const size_t kEngineColorTableSize = sizeof kEngineColorTable / sizeof kEngineColorTable[0];

namespace {

using Internal::FoldAscii;

struct EngineColor {
    std::string name;
    uint32_t colour;
};

// Compares up to the end of the shorter name; b must not be null.
bool SameNameNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    // Both names must end together, otherwise "Gray" would equal "Gray32".
    return i == a.size() && b[i] == 0;
}

// The list and its lock. Adds come from the engine's start-up on the GUI thread; reads from any
// thread, so a reader/writer lock keeps a late add from moving the vector under a reader.
struct EngineColorList {
    std::shared_mutex lock;
    std::vector<EngineColor> entries;

    // Takes no lock itself: the caller holds it exclusively, or, as in List(), no other thread can
    // reach the list yet. A 0 does not tell a new entry from a name already held with another
    // colour.
    int AddLocked(const char* name, uint32_t colour) {
        for (const EngineColor& entry : entries) {
            if (SameNameNoCase(entry.name, name)) return entry.colour == colour ? 1 : 0;
        }
        entries.push_back({name, colour});
        return 0;
    }
};

EngineColorList& List() {
    // The language runs this initialiser once even when several threads arrive together, and the
    // others wait until the list is filled.
    static EngineColorList* list = [] {
        auto* made = new EngineColorList;  // lives as long as the process, like the engine
        for (size_t i = 0; i < kEngineColorTableSize; ++i) {
            const EngineColorEntry& e = kEngineColorTable[i];
            // Red goes in the lowest byte: DefaultBgColor, 20, 40, 121, becomes 0x792814.
            made->AddLocked(e.name, e.r | (e.g << 8) | (uint32_t{e.b} << 16));
        }
        return made;
    }();
    return *list;
}

// Tells whether a name stops at this character. Without this test the text "Gray" would match the
// entry "G", which stands earlier in the list.
bool EndsEngineName(unsigned char c) {
    return c == 0 || Internal::IsBlank(c) || c == '(' || c == '*' || c == ',';
}

}  // namespace

int CEngineColors::Add(const char* name, uint32_t colour) {
    if (!name || !*name) return 0;
    EngineColorList& list = List();
    // Exclusive, because the search and the push_back must be one step: two threads adding the
    // same name could otherwise both find it absent.
    std::unique_lock guard(list.lock);
    return list.AddLocked(name, colour);
}

bool CEngineColors::MatchPrefix(const char* text, size_t* nameLength, uint32_t* colour) {
    if (!text || !*text) return false;
    EngineColorList& list = List();
    std::shared_lock guard(list.lock);
    for (const EngineColor& entry : list.entries) {
        size_t i = 0;
        // Checking text[i] for the terminator keeps the loop from reading past the end of a text
        // shorter than the name.
        while (i < entry.name.size() && text[i] &&
               FoldAscii(static_cast<unsigned char>(text[i])) ==
                   FoldAscii(static_cast<unsigned char>(entry.name[i]))) {
            ++i;
        }
        // The whole name must be used up and the text must end or break off there. For "lg,14" the
        // loop stops at i = 2 on the comma, so the length is 2 and the colour is that of the first
        // "LG".
        if (i != entry.name.size() || !EndsEngineName(static_cast<unsigned char>(text[i]))) continue;
        if (nameLength) *nameLength = i;
        // Only the three colour bytes are handed out; Find, in contrast, returns the stored value
        // with whatever top byte Add was given.
        if (colour) *colour = entry.colour & 0xFFFFFF;
        return true;
    }
    return false;
}

// On a miss the caller's colour is left untouched, so the result must be checked before using it.
bool CEngineColors::Find(const char* name, uint32_t* colour) {
    if (!name || !*name) return false;
    EngineColorList& list = List();
    std::shared_lock guard(list.lock);
    for (const EngineColor& entry : list.entries) {
        if (SameNameNoCase(entry.name, name)) {
            if (colour) *colour = entry.colour;
            return true;
        }
    }
    return false;
}

}  // namespace Corv
