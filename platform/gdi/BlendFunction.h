// How a source is blended over a destination: the BLENDFUNCTION of AlphaBlend (Blend.h) and of
// UpdateLayeredWindow (user/LayeredWindows.h). On its own so that the layered windows, which the
// compositor reads, need nothing of the blending functions that draw through the compositor.
#pragma once

#include "platform/base/Types.h"

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};
