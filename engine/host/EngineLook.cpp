/*
 * Creates three solid one-pixel GDI pens and keeps their handles for the accessors.
 */
#include "engine/host/EngineLook.h"

#include "platform/win32.h"

namespace Corv {

void CEngineLook::MakePens() {
    m_whitePen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
    m_darkGreyPen = CreatePen(PS_SOLID, 1, 0x404040);
    m_midGreyPen = CreatePen(PS_SOLID, 1, 0x808080);
}

}  // namespace Corv
