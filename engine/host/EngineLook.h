// CEngineLook: how the engine draws its own parts: the three pens of hand-painted 3-D edges
// (white, dark grey, mid grey) and the settings of shadow text. A part of the engine (CEngineCore);
// the pens are made with the engine and live as long as the process.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace Corv {

// How CEngineWindow::WriteShadowText draws: blur passes, shadow offset and strength (256 full).
struct ShadowTextSettings {
    int32_t blur = 7;
    int32_t x = 3;
    int32_t y = 3;
    int32_t strength = 256;
};

class CEngineLook {
public:
    void MakePens();

    HPEN WhitePen() const { return m_whitePen; }
    HPEN DarkGreyPen() const { return m_darkGreyPen; }
    HPEN MidGreyPen() const { return m_midGreyPen; }
    ShadowTextSettings& ShadowText() { return m_shadowText; }

private:
    HPEN m_whitePen = nullptr;
    HPEN m_darkGreyPen = nullptr;
    HPEN m_midGreyPen = nullptr;
    ShadowTextSettings m_shadowText;
};

}  // namespace Corv
