// Owners of the GDI+ objects the window's own GDI+ calls make for one call (graphics on the drawing
// DC, fonts, brushes, formats, paths): each deletes its object when the call ends. Made and used on
// the caller's thread, under the window's drawing lock where they touch the DC's pixels.
#pragma once

#include <memory>

#include "platform/gdiplus/GdiPlus.h"

namespace Corv::WindowInternal {

struct GraphicsDeleter {
    void operator()(GpGraphics* graphics) const { GdipDeleteGraphics(graphics); }
};
struct FontDeleter {
    void operator()(GpFont* font) const { GdipDeleteFont(font); }
};
struct BrushDeleter {
    void operator()(GpBrush* brush) const { GdipDeleteBrush(brush); }
};
struct FormatDeleter {
    void operator()(GpStringFormat* format) const { GdipDeleteStringFormat(format); }
};
struct PathDeleter {
    void operator()(GpPath* path) const { GdipDeletePath(path); }
};

using GraphicsPtr = std::unique_ptr<GpGraphics, GraphicsDeleter>;
using FontPtr = std::unique_ptr<GpFont, FontDeleter>;
using BrushPtr = std::unique_ptr<GpBrush, BrushDeleter>;
using FormatPtr = std::unique_ptr<GpStringFormat, FormatDeleter>;
using PathPtr = std::unique_ptr<GpPath, PathDeleter>;

// ARGB of an opacity and a colour's low bytes.
inline Gdiplus::ARGB MakeArgb(int opacity, int r, int g, int b) {
    auto byte = [](int v) { return static_cast<Gdiplus::ARGB>(v & 0xFF); };
    return byte(opacity) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

}  // namespace Corv::WindowInternal
