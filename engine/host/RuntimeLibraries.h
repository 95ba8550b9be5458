// CRuntimeLibraries: the entry points the engine takes from the run-time libraries (the desktop
// window manager, visual styles and image blending) when it starts, and which of them are complete.
// A part of the engine (CEngineCore); loaded once on the GUI thread, read-only afterwards.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"
#include "platform/dwm/Dwm.h"
#include "platform/gdi/Blend.h"
#include "platform/theme/UxTheme.h"

namespace Corv {

class CRuntimeLibraries {
public:
    // Loads "dwmapi.dll", "uxTheme.dll" and "Msimg32.dll" and takes their entry points. A library
    // without its first entries is let go; an incomplete one is noted.
    void Load();
    // flags: desktop window manager, visual styles, image blending complete, some library missing.
    // True when none is missing.
    bool Check(uint8_t flags[4]) const;

    decltype(&::AlphaBlend) AlphaBlend() const { return m_alphaBlend; }
    decltype(&::GradientFill) GradientFill() const { return m_gradientFill; }
    decltype(&::OpenThemeData) OpenThemeData() const { return m_openThemeData; }
    decltype(&::DrawThemeBackground) DrawThemeBackground() const { return m_drawThemeBackground; }
    decltype(&::DrawThemeText) DrawThemeText() const { return m_drawThemeText; }
    decltype(&::DrawThemeTextEx) DrawThemeTextEx() const { return m_drawThemeTextEx; }

private:
    void LoadDwm();
    void LoadTheme();
    void LoadBlend();

    decltype(&::AlphaBlend) m_alphaBlend = nullptr;
    decltype(&::GradientFill) m_gradientFill = nullptr;
    HMODULE m_themeModule = nullptr;
    decltype(&::OpenThemeData) m_openThemeData = nullptr;
    decltype(&::DrawThemeBackground) m_drawThemeBackground = nullptr;
    decltype(&::DrawThemeText) m_drawThemeText = nullptr;
    decltype(&::DrawThemeTextEx) m_drawThemeTextEx = nullptr;
    decltype(&::GetThemeMetric) m_getThemeMetric = nullptr;
    decltype(&::GetThemePartSize) m_getThemePartSize = nullptr;
    HMODULE m_blendModule = nullptr;
    HMODULE m_dwmModule = nullptr;
    decltype(&::DwmIsCompositionEnabled) m_dwmIsCompositionEnabled = nullptr;
    decltype(&::DwmEnableComposition) m_dwmEnableComposition = nullptr;
    decltype(&::DwmSetWindowAttribute) m_dwmSetWindowAttribute = nullptr;
    decltype(&::DwmGetWindowAttribute) m_dwmGetWindowAttribute = nullptr;
    uint8_t m_dwmComplete = 0;
    uint8_t m_themeComplete = 0;
    uint8_t m_blendComplete = 0;
    uint8_t m_someLibraryMissing = 0;
};

}  // namespace Corv
