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

    // The extents of "gH" the window measured in its last two current fonts, which its text metrics
    // come from: a write with a font of its own sets that font and then the window's own back, and
    // neither needs measuring again. A font's extent is its own; the window forgets them when it
    // deletes a font, whose handle a later font could have.
    bool KnownExtent(HFONT font, SIZE* extent) const {
        for (const CMeasured& m : m_measured)
            if (font != nullptr && m.font == font) return *extent = m.extent, true;
        return false;
    }
    void NoteExtent(HFONT font, SIZE extent) {
        if (m_measured[0].font != font) m_measured[1] = m_measured[0];
        m_measured[0] = CMeasured{font, extent};
    }
    void ForgetExtents() { m_measured[0] = m_measured[1] = CMeasured{}; }

private:
    struct CMeasured {
        HFONT font = nullptr;
        SIZE extent{};
    };

    HFONT m_current = nullptr;
    HFONT m_stackBase = nullptr;
    FontRecord* m_record = nullptr;
    HFONT m_sliderText = nullptr;
    HFONT m_buttonText = nullptr;
    CMeasured m_measured[2];  // the latest first
};

}  // namespace Corv
