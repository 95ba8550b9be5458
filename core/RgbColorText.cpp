// The colours of colour text: RgbColor::FromName and RgbColor2::FromText, on the named-colour
// table and its parser (NamedColors.h). Apart from RgbColor.cpp so the value type does not depend
// on the table, which itself holds RgbColor values.
#include <cstring>

#include "core/CoreServices.h"
#include "core/NamedColors.h"
#include "core/RgbColor.h"
#include "core/internal/CharClass.h"

namespace Corv {

namespace {

bool ToolkitExists() {
    const CoreServices& services = GetCoreServices();
    return !services.toolkitExists || services.toolkitExists();
}

// Finds where a second colour starts in a two-colour text: after the first comma, searched from the
// end of a leading brace group when a brace comes before the first comma.
const char* SecondColourStart(const char* text) {
    const char* brace = std::strchr(text, '{');
    const char* comma = std::strchr(text, ',');
    const char* from = text;
    if (brace && (!comma || brace < comma)) {
        const char* close = std::strchr(brace, '}');
        from = close ? close + 1 : text;
    }
    const char* separator = std::strchr(from, ',');
    return separator ? separator + 1 : nullptr;
}

const char* SkipBlanks(const char* p) {
    while (Internal::IsBlank(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

RgbColor RgbColor::FromName(const char* name) {
    const CoreServices& services = GetCoreServices();
    if (services.createToolkit) services.createToolkit();
    int packed = 0;
    if (!name || !ToolkitExists() || !NamedColors::GetColorInt(name, &packed)) return {0, 0, 0};
    return FromColorRef(static_cast<uint32_t>(packed));
}

RgbColor2 RgbColor2::FromText(const char* text) {
    RgbColor2 result;
    if (!text || !ToolkitExists()) return result;
    const char* second = *text ? SecondColourStart(text) : nullptr;

    bool opacityGiven = false;
    bool found = false;
    uint32_t packed = NamedColors::ParseColor(SkipBlanks(text), &opacityGiven, &found);
    if (found) result.colour1 = RgbColor::FromColorRef(packed);
    result.hasOpacity1 = opacityGiven;
    if (opacityGiven) result.opacity1 = static_cast<int>(packed >> 24);

    if (second) {
        opacityGiven = false;
        packed = NamedColors::ParseColor(SkipBlanks(second), &opacityGiven, &found);
        if (found) {
            result.colour2 = RgbColor::FromColorRef(packed);
            result.hasOpacity2 = opacityGiven;
            if (opacityGiven) result.opacity2 = static_cast<int>(packed >> 24);
        }
    }
    return result;
}

}  // namespace Corv
