// CDialogDc: the dialog window's drawing DC for the length of a scope, under the window's drawing
// lock (the GUI thread paints from the same DC). The fonts selected, the background mode and the
// text colour set through it are put back when it goes, before the lock is let go.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win32.h"
#include "window/Window.h"

namespace Corv {

class CDialogDc {
public:
    // No DC (and no lock) for a null or unusable window.
    CDialogDc(CWindow* window, HFONT font) {
        HDC dc = window != nullptr ? window->GetHDC() : nullptr;
        if (dc == nullptr) return;
        m_lock.emplace(*window);
        if (!*m_lock) return;
        m_dc = dc;
        Select(font);
    }
    ~CDialogDc() {
        if (m_dc == nullptr) return;
        if (m_oldFont != nullptr) SelectObject(m_dc, m_oldFont);
        if (m_oldColour) SetTextColor(m_dc, *m_oldColour);
        if (m_oldMode) SetBkMode(m_dc, *m_oldMode);
    }
    CDialogDc(const CDialogDc&) = delete;
    CDialogDc& operator=(const CDialogDc&) = delete;

    HDC Get() const { return m_dc; }
    void Select(HFONT font) {
        if (m_dc == nullptr || font == nullptr) return;
        HGDIOBJ old = SelectObject(m_dc, font);
        if (m_oldFont == nullptr) m_oldFont = old;
    }
    void SetTransparentText() {
        if (m_dc == nullptr) return;
        const int old = SetBkMode(m_dc, TRANSPARENT);
        if (!m_oldMode) m_oldMode = old;
    }
    void SetTextColour(COLORREF colour) {
        if (m_dc == nullptr) return;
        if (!m_oldColour) m_oldColour = GetTextColor(m_dc);
        SetTextColor(m_dc, colour);
    }
    int32_t LineHeight() const {
        TEXTMETRICW metrics{};
        if (m_dc != nullptr) GetTextMetricsW(m_dc, &metrics);
        return metrics.tmHeight;
    }

private:
    std::optional<CWindow::CDrawLockScope> m_lock;  // declared first: let go last
    HDC m_dc = nullptr;
    HGDIOBJ m_oldFont = nullptr;
    std::optional<int> m_oldMode;
    std::optional<COLORREF> m_oldColour;
};

}  // namespace Corv
