// The font request behind CEngineWindow::GetFont: turns a font description into a GDI font through
// the engine's font cache, registers it under a key with its variants when asked, and makes it a
// window's current font in mode 0.
//
// Runs on whichever thread asks. The cache's font lock is held for the whole request and the
// window's drawing lock (owner code 15) inside it, so the request never nests in a drawing step.
#pragma once

#include "platform/base/Types.h"

namespace Corv {

class CFontCache;
struct FontRecord;

// What a font request needs from the window it runs for.
class IFontWindow {
public:
    virtual HFONT CurrentFont() const = 0;
    virtual void LockDrawing(int ownerCode) = 0;
    virtual void UnlockDrawing() = 0;
    // Makes `font` (from `record`) the window's current font: the font-stack base as well, selected
    // into the window and memory DCs, text metrics measured again; a previous font that no record
    // owned is deleted. Called with the drawing lock held.
    virtual void MakeFontCurrent(HFONT font, FontRecord* record) = 0;

protected:
    ~IFontWindow() = default;
};

enum FontMode : int {
    kFontMakeCurrent = 0,     // make the font the window's current font and return it
    kFontReturn = 1,          // only return it, making it when needed
    kFontRegisteredOnly = 2,  // only a registered font found by name; never make one
};

// The font for `description`. `key` (null or empty: none) is looked up before the face name, skips
// the search for an equal unregistered font and keys a new record when shorter than 99 bytes.
// An empty description gives the current font at once; one the reader cannot read (an over-long
// token) gives the current font in modes 0 and 1 and none in mode 2; neither changes anything. None as well
// when making the font failed, when a registered font lacks the chosen variant, and in mode 2 when no
// registered font matched.
HFONT RequestFont(CFontCache& cache, IFontWindow& window, const char* description, const char* key, int mode);

}  // namespace Corv
