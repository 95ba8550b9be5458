// The GDI+ flat interface of the platform layer: types and functions.
#pragma once

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/gdiplus/GdiPlusTypes.h"
