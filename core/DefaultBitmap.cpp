// The toolkit's built-in 32 x 32 icon. It is kept as a 32-bit BMP image (made once, in memory) and
// decoded by the BMP reader like any other picture, its alpha bytes becoming the mask.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Bitmap.h"
#include "core/BmpReader.h"

namespace Corv {

namespace {

constexpr int kSide = 32;

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A blue disc with a lighter rim and a white ring, soft-edged; transparent outside.
std::vector<uint8_t> MakeIconBmp() {
    const size_t pixelBytes = kSide * kSide * 4;
    std::vector<uint8_t> bmp(54 + pixelBytes, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 2, static_cast<uint32_t>(bmp.size()));
    Put32(bmp, 10, 54);
    Put32(bmp, 14, 40);
    Put32(bmp, 18, kSide);
    Put32(bmp, 22, kSide);
    bmp[26] = 1;
    bmp[28] = 32;
    Put32(bmp, 34, static_cast<uint32_t>(pixelBytes));
    for (int row = 0; row < kSide; ++row) {  // bottom-up: row 0 is the picture's bottom row
        for (int col = 0; col < kSide; ++col) {
            const double dx = col + 0.5 - kSide / 2.0, dy = (kSide - 1 - row) + 0.5 - kSide / 2.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double coverage = std::clamp(15.0 - r, 0.0, 1.0);
            const double shade = std::clamp(0.5 - dy / kSide, 0.0, 1.0);  // lighter towards the top
            double red = 20 + 40 * shade, green = 40 + 90 * shade, blue = 121 + 134 * shade;
            const double ring = std::clamp(1.5 - std::fabs(r - 8.5), 0.0, 1.0);
            red += (255 - red) * ring, green += (255 - green) * ring, blue += (255 - blue) * ring;
            uint8_t* p = &bmp[54 + (static_cast<size_t>(row) * kSide + col) * 4];
            p[0] = static_cast<uint8_t>(blue);
            p[1] = static_cast<uint8_t>(green);
            p[2] = static_cast<uint8_t>(red);
            p[3] = static_cast<uint8_t>(255 * coverage);
        }
    }
    return bmp;
}

}  // namespace

void CBitmap::InitDefault(CBitmap& target) {
    static const auto* icon =
        new std::vector<uint8_t>(MakeIconBmp());  // never destroyed: the GUI thread may use it during exit
    ReadBMPMemoryTo(icon->data(), icon->size(), target);
    target.extra = 0;
}

}  // namespace Corv
