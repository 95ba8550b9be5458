// The pixel conversion behind CopyCreateBitmap: one pass over a valid source's rows into a bitmap
// of the same size.
#pragma once

namespace Corv {

class CBitmap;
struct BitmapSource;

// Source row y goes to bitmap memory row y; each pixel is written blue, green, red. Floating-point
// samples are multiplied by scale, truncated (NaN 0, saturating) and keep their low 8 bits.
void FillFromSource(const BitmapSource& source, CBitmap& out, double scale);

}  // namespace Corv
