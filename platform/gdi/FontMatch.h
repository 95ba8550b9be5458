// Face matching through fontconfig: which installed family a GDI face name stands for, and which
// font file serves a logical font. Internal to the platform layer's GDI.
//
// A face name is known when fontconfig has that family, or when it is one of the Windows faces of
// our alias table (Arial -> Liberation Sans, ...) and a target of it is installed. fontconfig's own
// substitutions do not make a name known: "Nonexistent Face" is unknown even though fontconfig
// would happily match it to some default face.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Font.h"

namespace Corv::Platform {

struct CFontFileChoice {
    std::string family;  // the installed family chosen
    std::string file;
    int index = 0;  // face index within the file
    bool embolden = false;
    bool hasMatrix = false;           // synthetic slant when the family has no italic
    double matrix[4] = {1, 0, 0, 1};  // xx, xy, yx, yy as fontconfig gives them
};

// The installed family `face` stands for, or empty when the face is unknown. Case-insensitive.
std::string InstalledFamilyFor(std::wstring_view face);

// The font file for a logical font: its face when known, else a face of its pitch and family; the
// closest style to its weight and italic flag. False only when fontconfig finds no font at all.
bool ChooseFontFile(const LOGFONTW& logFont, CFontFileChoice* choice);

// Every installed family (sorted, without duplicates), for enumeration.
std::vector<std::string> InstalledFamilies();

}  // namespace Corv::Platform
