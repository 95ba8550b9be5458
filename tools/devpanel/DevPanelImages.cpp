#include "tools/devpanel/DevPanelImages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/BmpReader.h"

namespace Corv {

namespace {

constexpr int kWidth = 15;
constexpr int kHeight = 17;
constexpr int kStride = (kWidth * 3 + 3) & ~3;
constexpr int kHeaderSize = 54;
constexpr double kBar[3] = {14, 101, 198};

struct Segment {
    double x1, y1, x2, y2;
};

double DistanceToSegment(double px, double py, const Segment& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double t = std::clamp(((px - s.x1) * dx + (py - s.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

void Put32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A bottom-up 24-bit BMP of strokes of the given half width and colour over the bar colour; the
// stroke edges are blended by coverage so the picture reads cleanly at its small size.
std::vector<uint8_t> MakeImage(std::initializer_list<Segment> strokes, double halfWidth,
                               const double (&ink)[3]) {
    std::vector<uint8_t> file(kHeaderSize + kStride * kHeight + 2, 0);
    file[0] = 'B', file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    Put32(file, 10, kHeaderSize);
    Put32(file, 14, 40);
    Put32(file, 18, kWidth);
    Put32(file, 22, kHeight);
    file[26] = 1, file[28] = 24;
    Put32(file, 34, kStride * kHeight);
    for (int row = 0; row < kHeight; ++row) {
        const int y = kHeight - 1 - row;  // bottom-up
        for (int x = 0; x < kWidth; ++x) {
            double d = 1e9;
            for (const Segment& s : strokes) d = std::min(d, DistanceToSegment(x + 0.5, y + 0.5, s));
            const double cover = std::clamp(halfWidth + 0.5 - d, 0.0, 1.0);
            uint8_t* p = &file[kHeaderSize + row * kStride + x * 3];
            for (int c = 0; c < 3; ++c)  // stored blue, green, red
                p[2 - c] = static_cast<uint8_t>(std::lround(kBar[c] + (ink[c] - kBar[c]) * cover));
        }
    }
    return file;
}

}  // namespace

const std::vector<uint8_t>& DevTitleIconFile() {
    static const double green[3] = {120, 230, 110};
    static const auto& file = *new std::vector<uint8_t>(  // never destroyed: used during exit
        MakeImage({{3.0, 8.5, 6.0, 11.8}, {6.0, 11.8, 12.0, 4.5}}, 1.1, green));
    return file;
}

const std::vector<uint8_t>& DevCloseImageFile() {
    static const double white[3] = {255, 255, 255};
    static const auto& file = *new std::vector<uint8_t>(  // never destroyed: used during exit
        MakeImage({{4.0, 5.0, 11.0, 12.0}, {11.0, 5.0, 4.0, 12.0}}, 0.9, white));
    return file;
}

CBitmap DecodeDevImage(const std::vector<uint8_t>& file) {
    return ReadBMPMemory(file.data(), file.size());
}

}  // namespace Corv
