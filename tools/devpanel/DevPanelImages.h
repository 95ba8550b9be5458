// The panel's two built-in 15 x 17 pictures, held as 24-bit BMP files in memory and decoded whenever
// they are drawn: the title icon (a green tick on the bar colour) and the close image (a white X on
// the bar colour).
#pragma once

#include <cstdint>
#include <vector>

#include "core/Bitmap.h"

namespace Corv {

const std::vector<uint8_t>& DevTitleIconFile();
const std::vector<uint8_t>& DevCloseImageFile();
CBitmap DecodeDevImage(const std::vector<uint8_t>& file);

}  // namespace Corv
