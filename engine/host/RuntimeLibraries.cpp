/*
 * Resolves functions from three system DLLs at run time, so an absent library or function leaves a
 * null pointer. Load runs one loader per library; each stores the pointers it accepts and notes
 * whether its whole set was found, and Check reports those notes. Load has to come before Check,
 * because the missing flag starts at 0.
 */
#include "engine/host/RuntimeLibraries.h"

#include "platform/win32.h"

namespace Corv {

namespace {

// A run-time library entry as its own function type (null when the library lacks it).
template <typename Function>
Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void CRuntimeLibraries::Load() {
    LoadDwm();
    LoadTheme();
    LoadBlend();
    m_someLibraryMissing = !(m_dwmComplete && m_themeComplete && m_blendComplete);
}

void CRuntimeLibraries::LoadDwm() {
    m_dwmModule = LoadLibraryW(L"dwmapi.dll");
    if (m_dwmModule == nullptr) return;
    auto isEnabled = Entry<decltype(m_dwmIsCompositionEnabled)>(m_dwmModule, "DwmIsCompositionEnabled");
    auto enable = Entry<decltype(m_dwmEnableComposition)>(m_dwmModule, "DwmEnableComposition");
    auto setAttr = Entry<decltype(m_dwmSetWindowAttribute)>(m_dwmModule, "DwmSetWindowAttribute");
    auto getAttr = Entry<decltype(m_dwmGetWindowAttribute)>(m_dwmModule, "DwmGetWindowAttribute");
    // Each pair is taken whole or left null, so one non-null pointer vouches for its partner.
    // Without DwmEnableComposition the composition pair stays null, the attribute pair can still
    // be set, and the library counts as incomplete.
    if (isEnabled != nullptr && enable != nullptr)
        m_dwmIsCompositionEnabled = isEnabled, m_dwmEnableComposition = enable;
    if (setAttr != nullptr && getAttr != nullptr)
        m_dwmSetWindowAttribute = setAttr, m_dwmGetWindowAttribute = getAttr;
    m_dwmComplete = isEnabled != nullptr && enable != nullptr && setAttr != nullptr && getAttr != nullptr;
}

void CRuntimeLibraries::LoadTheme() {
    HMODULE theme = LoadLibraryW(L"uxTheme.dll");
    if (theme == nullptr) return;
    auto open = Entry<decltype(m_openThemeData)>(theme, "OpenThemeData");
    auto background = Entry<decltype(m_drawThemeBackground)>(theme, "DrawThemeBackground");
    auto text = Entry<decltype(m_drawThemeText)>(theme, "DrawThemeText");
    auto textEx = Entry<decltype(m_drawThemeTextEx)>(theme, "DrawThemeTextEx");
    auto metric = Entry<decltype(m_getThemeMetric)>(theme, "GetThemeMetric");
    auto partSize = Entry<decltype(m_getThemePartSize)>(theme, "GetThemePartSize");
    m_themeComplete = open && background && text && textEx && metric && partSize;
    // Only these three are required. If just DrawThemeTextEx is missing, the module and the other
    // pointers are kept with m_themeComplete at 0, so a caller must test the last three pointers
    // one by one.
    if (open == nullptr || background == nullptr || text == nullptr) {
        FreeLibrary(theme);
        return;
    }
    m_themeModule = theme;
    m_openThemeData = open;
    m_drawThemeBackground = background;
    m_drawThemeText = text;
    m_drawThemeTextEx = textEx;
    m_getThemeMetric = metric;
    m_getThemePartSize = partSize;
}

void CRuntimeLibraries::LoadBlend() {
    HMODULE blend = LoadLibraryW(L"Msimg32.dll");
    if (blend == nullptr) return;
    auto alpha = Entry<decltype(m_alphaBlend)>(blend, "AlphaBlend");
    auto gradient = Entry<decltype(m_gradientFill)>(blend, "GradientFill");
    m_blendComplete = alpha != nullptr && gradient != nullptr;
    // Both or nothing: the module is freed before a pointer is stored, so no member points into an
    // unloaded library.
    if (!m_blendComplete) {
        FreeLibrary(blend);
        return;
    }
    m_blendModule = blend;
    m_alphaBlend = alpha;
    m_gradientFill = gradient;
}

// The fourth flag has the opposite sense of the others: with only the blend library incomplete,
// flags become 1, 1, 0, 1 and the result is false.
bool CRuntimeLibraries::Check(uint8_t flags[4]) const {
    flags[0] = m_dwmComplete;
    flags[1] = m_themeComplete;
    flags[2] = m_blendComplete;
    flags[3] = m_someLibraryMissing;
    return !m_someLibraryMissing;
}

}  // namespace Corv
