// Font resolution for drawing code of the platform layer outside GDI's own text calls (GDI+ text,
// the theme renderer): the real face behind a logical font, at its pixel size, with the metrics and
// decorations GDI uses for it, so text drawn by either agrees with GDI's measurements.
//
// Thread-safe. The face stays valid as long as the CResolvedFont (its `hold`) is kept.
#pragma once

#include <memory>

#include "platform/base/Types.h"
#include "platform/gdi/Font.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace Corv::Platform {

struct CResolvedFont {
    // Cairo face (FreeType through fontconfig); synthetic bold, when the family has no bold, is
    // part of the face. Draw it with `fontMatrix` as the font matrix: it holds the pixel size, the
    // width scale and a synthetic slant when the family has no italic.
    cairo_font_face_t* face = nullptr;
    double fontMatrix[4] = {0, 0, 0, 0};  // xx, yx, xy, yy in cairo_matrix_init's order
    double pixelSize = 0;                 // em height in pixels
    double widthScale = 1;                // horizontal glyph scale from lfWidth (1 = natural width)

    // Whole pixels, as GDI reports them (TEXTMETRIC): the cell is ascent + descent high, with the
    // baseline `ascent` pixels below its top.
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;

    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // Decoration lines as offsets from the baseline, y downwards (the line covers
    // [baseline + offset, baseline + offset + thickness)); whole pixels as GDI draws them.
    int underlineOffset = 0;
    int underlineThickness = 1;
    int strikeOutOffset = 0;  // negative: above the baseline
    int strikeOutThickness = 1;

    std::shared_ptr<const void> hold;  // keeps `face` alive
};

// False only when no face at all can be found (no fonts installed); an unknown face name resolves
// to a fallback face as GDI's font mapper would.
bool ResolveFont(const LOGFONTW& logFont, CResolvedFont* out);
// False for a null, deleted or non-font handle.
bool ResolveFont(HFONT font, CResolvedFont* out);

}  // namespace Corv::Platform
