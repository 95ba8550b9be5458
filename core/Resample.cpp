#include "core/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace Corv {

namespace {

struct Cover {
    int first;                   // the first source column (or row) covered
    std::vector<double> weight;  // the weight of each covered column from `first` on
};

// The source columns (or rows) that destination column j covers with `scale` source pixels per
// destination pixel, and how much of each. Indices past the last source column are clamped to it.
Cover CoverOf(int j, double scale, int sourceSize) {
    Cover cover;
    const double x0 = j * scale;
    cover.first = static_cast<int>(x0);
    const double a = 1 - (x0 - std::floor(x0));
    const double r = scale - a;
    cover.weight.push_back(a);
    // An enlargement along this axis picks the one source pixel the destination pixel starts in.
    if (r > 0 && scale > 1) {
        const int full = static_cast<int>(r);
        const double rest = r - full;
        for (int k = 0; k < full; ++k) cover.weight.push_back(1);
        if (rest >= 0.001) cover.weight.push_back(rest);
    }
    if (cover.first >= sourceSize) cover.first = sourceSize - 1;
    return cover;
}

// How far below a whole number a mean may fall and still count as it: well above the rounding of
// the weighted sums, well below anything a picture shows.
constexpr double kMeanTolerance = 1e-7;

int RowBytes(int width) {
    return (width * 3 + 3) & ~3;
}

}  // namespace

bool ResamplePixels(int sourceWidth, int sourceHeight, int width, int height, const uint8_t* source,
                    uint8_t* destination) {
    if (sourceWidth < 1 || sourceHeight < 1 || width < 1 || height < 1 || !source || !destination)
        return false;
    if (sourceWidth == width && sourceHeight == height) {
        if (source != destination) {
            std::memcpy(destination, source, static_cast<size_t>(RowBytes(width)) * height);
        }
        return true;
    }
    std::vector<Cover> columns, rows;
    try {
        const double sx = 1 / (static_cast<double>(width) / sourceWidth);
        const double sy = 1 / (static_cast<double>(height) / sourceHeight);
        columns.reserve(width);
        rows.reserve(height);
        for (int j = 0; j < width; ++j) columns.push_back(CoverOf(j, sx, sourceWidth));
        for (int i = 0; i < height; ++i) rows.push_back(CoverOf(i, sy, sourceHeight));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int sourceRow = RowBytes(sourceWidth), destinationRow = RowBytes(width);
    for (int i = 0; i < height; ++i) {
        const Cover& rowCover = rows[i];
        uint8_t* out = destination + static_cast<int64_t>(i) * destinationRow;
        for (int j = 0; j < width; ++j, out += 3) {
            const Cover& columnCover = columns[j];
            if (rowCover.weight.size() == 1 && columnCover.weight.size() == 1) {
                // One source pixel: taken as it is (enlargement picks, no rounding through the weights).
                std::memcpy(out,
                            source + static_cast<int64_t>(rowCover.first) * sourceRow + columnCover.first * 3,
                            3);
                continue;
            }
            double sum[3] = {0, 0, 0}, total = 0;
            for (size_t k = 0; k < rowCover.weight.size(); ++k) {
                const int row = std::min(rowCover.first + static_cast<int>(k), sourceHeight - 1);
                const uint8_t* in = source + static_cast<int64_t>(row) * sourceRow;
                for (size_t c = 0; c < columnCover.weight.size(); ++c) {
                    const int column = std::min(columnCover.first + static_cast<int>(c), sourceWidth - 1);
                    const double w = rowCover.weight[k] * columnCover.weight[c];
                    const uint8_t* p = in + column * 3;
                    sum[0] += w * p[0];
                    sum[1] += w * p[1];
                    sum[2] += w * p[2];
                    total += w;
                }
            }
            // The mean is truncated, but the weights are sums of fractions that are rarely exact in
            // floating point: an area of one colour c must average to c, not to c - 1 for being a
            // hair below it. Means this close to the next whole number count as that number.
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = static_cast<uint8_t>(std::min(255.0, sum[ch] / total + kMeanTolerance));
        }
    }
    return true;
}

CBitmap ResampleBitmap(const CBitmap& source, int width, int height, bool* ok) {
    if (ok) *ok = false;
    if (width < 1 || height < 1 || !source.pixels || source.isInvalid()) return {};
    CBitmap result = CBitmap::Create(width, height);
    if (result.isEmpty()) return result;
    if (!ResamplePixels(source.width, source.height, width, height, source.pixels, result.pixels)) {
        result.Free();
        source.CopyTo(result);  // never hand back unfilled pixels
        return result;
    }
    result.extra = 0;
    if (ok) *ok = true;
    return result;
}

}  // namespace Corv
