// The readers of control styles: each takes an open container handle and fills a record from the
// keys of its section, with the forms and defaults of every key; false when the style is unusable,
// after freeing what was read. `name`, when not empty, becomes the registered name; otherwise the
// style's own "Name" is used.
//
// Sections: "StaticButtonStyle" (CStaticButtonSkin), "CompButton" or "CompCheckbox" (CSkinGraphics),
// "StaticBitmap" (CStaticBitmapSkin); the slider style has no section. Nothing here shows a message.
#pragma once

#include "controls/styles/SkinRecords.h"

namespace Corv {

class PgrHandle;

// How a style bitmap item came out: missing (the bitmap stays empty), read, or present but no
// decodable BMP.
enum class StyleBitmapResult { kMissing, kRead, kUndecodable };

// One BMP item of a style (`section`, `key`) into out (emptied first).
StyleBitmapResult ReadStyleBitmap(PgrHandle& handle, const char* section, const char* key, CBitmap& out);

bool ReadStaticButtonStyle(PgrHandle& handle, const char* name, CStaticButtonSkin& record);

// The keys of one state ("Normal", "High", ...) of a composite style's section; missing or
// undecodable layers stay empty.
void ReadSkinLayerSet(PgrHandle& handle, const char* section, const char* state, SkinLayerSet& set);
bool ReadCompositeStyle(PgrHandle& handle, const char* name, CSkinGraphics& record);

bool ReadStaticBitmapStyle(PgrHandle& handle, const char* name, CStaticBitmapSkin& record);

// The slider container's values (0 when missing) and bitmaps (JPEG or BMP; empty when missing).
void ReadSliderStyle(PgrHandle& handle, SliderStyle& style);

}  // namespace Corv
