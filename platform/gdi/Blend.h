// The image-blending library's functions: AlphaBlend and GradientFill.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/BlendFunction.h"

#define GRADIENT_FILL_RECT_H 0x00000000u
#define GRADIENT_FILL_RECT_V 0x00000001u

using COLOR16 = USHORT;

struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;  // 16-bit channels: the colour byte << 8
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};
using PTRIVERTEX = TRIVERTEX*;

struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};

// Constant alpha: dst = (src * a + dst * (255 - a)) / 255. With AC_SRC_ALPHA the source is taken
// as premultiplied and its per-pixel alpha is combined with the constant one. Stretches with the
// nearest pixel when the sizes differ.
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);
// Rectangles from vertices[UpperLeft] to vertices[LowerRight] (exclusive), the colour varying
// linearly along x (GRADIENT_FILL_RECT_H) or y (_V). Other modes are refused.
BOOL GradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID meshes, ULONG meshCount, ULONG mode);
