// Colour text of any content through the colour-text parser and the two-colour reader: they must
// stay inside the text, and a found colour must be three bytes (plus the opacity when asked for).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/NamedColors.h"
#include "core/RgbColor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // terminated, may hold zeros
    bool found = false, opacityGiven = false;
    const uint32_t withOpacity = Corv::NamedColors::ParseColor(text.c_str(), &opacityGiven, &found);
    const uint32_t plain = Corv::NamedColors::ParseColor(text.c_str(), nullptr, nullptr);
    if (!found && (withOpacity != 0 || plain != 0)) abort();
    if ((withOpacity & 0xFFFFFF) != plain || plain > 0xFFFFFF) abort();
    const Corv::RgbColor2 two = Corv::RgbColor2::FromText(text.c_str());
    if (two.opacity1 < 0 || two.opacity1 > 255 || two.opacity2 < 0 || two.opacity2 > 255) abort();
    if (!two.colour1.isValid() && two.colour1 != Corv::RgbColor{}) abort();
    if (!two.colour2.isValid() && two.colour2 != Corv::RgbColor{}) abort();
    return 0;
}
