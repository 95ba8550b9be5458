// CWindowFonts: the fonts of an engine window: its current font (selected into its DCs), the base of
// its font stack, the font-list record the current font comes from (null for a font of the window's
// own), and the default fonts of its sliders' and buttons' texts. A part of CEngineWindow; a font
// request (FontRequest.h) makes a font current under the window's drawing lock.
#pragma once

#include "platform/base/Types.h"

namespace Corv {

struct FontRecord;

class CWindowFonts {
public:
    HFONT Current() const { return m_current; }
    FontRecord* Record() const { return m_record; }
    void SetRecord(FontRecord* record) { m_record = record; }
    // The current font and the base of the font stack.
    void SetCurrent(HFONT font) {
        m_current = font;
        m_stackBase = font;
    }
    // The current font only (a write that keeps the font it ended with).
    void KeepCurrent(HFONT font) { m_current = font; }
    void SetControlFonts(HFONT sliderText, HFONT buttonText) {
        m_sliderText = sliderText;
        m_buttonText = buttonText;
    }

private:
    HFONT m_current = nullptr;
    HFONT m_stackBase = nullptr;
    FontRecord* m_record = nullptr;
    HFONT m_sliderText = nullptr;
    HFONT m_buttonText = nullptr;
};

}  // namespace Corv
