// WindowExtras: the heap record of toolkit extras that every bound CWindow keeps (its title label,
// system-menu separator, quick-form link, mouse regions, stored background and default gradient
// areas). Made zero-filled by CWindow::Attach and freed by the window's destructor; the window is its
// only owner and the thread that uses the window its only user.
#pragma once

#include <cstdint>
#include <memory>

#include "core/PackedPair.h"
#include "core/RgbColor.h"
#include "window/WindowServices.h"

namespace Corv {

// What a window needs of the title label attached to it (the text widget implements it): shown and
// hidden with the window, deleted with it.
class CTitleLabel {
public:
    virtual ~CTitleLabel() = default;
    virtual void ShowLabel(bool show) = 0;
};

// A rectangle of int32 fields whose fields are kUnsetCoordinate until set.
struct UnsetRect {
    int32_t x = kUnsetCoordinate;
    int32_t y = kUnsetCoordinate;
    int32_t width = kUnsetCoordinate;
    int32_t height = kUnsetCoordinate;
};

struct UnsetPoint {
    int32_t x = kUnsetCoordinate;
    int32_t y = kUnsetCoordinate;
    bool IsSet() const { return x != kUnsetCoordinate; }
};

struct WindowExtras {
    // What a window belongs to (see kind).
    enum Kind : int32_t {
        kOrdinary = 0,
        kOwnsQuickForm = 1,  // quickForm is the form's engine, deleted with the window
        kInQuickForm = 2,    // quickForm is the form's window record; close and event queries go
                             // to the window's parent
    };

    std::unique_ptr<CTitleLabel> label;
    bool sysMenuSeparator = false;
    // Items added with AddSysMenuItem.
    int32_t sysMenuItems = 0;
    bool restoreCursorAfterWrite = false;  // the last Write went the GDI+ way (WriteXY puts the cursor back)
    int32_t kind = kOrdinary;
    void* quickForm = nullptr;
    std::unique_ptr<IMouseRegion> mouseRegion;
    // The stored background: its colours (from "DefaultBgColor*1.1,DefaultBgColor*.7" at first), the
    // gradient centre of the last radial clear (clsFrom) and the centre the last radial fill left
    // (clsTo); clsStored makes Cls with no colours repeat it.
    RgbColor2 clsColors;
    UnsetPoint clsFrom;
    UnsetPoint clsTo;
    bool clsStored = false;
    // Default gradient areas of fills and pens, read by the drawing options.
    UnsetRect fillGradient;
    UnsetRect penGradient;
    int32_t fillGradientAngle = 0;
    int32_t penGradientAngle = 0;
    bool clsDeferUpdate = false;  // in immediate mode a clear is not copied at once
};

}  // namespace Corv
