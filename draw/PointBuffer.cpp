#include "draw/PointBuffer.h"

#include <cstring>

namespace Corv {

PointBuffer::PointBuffer(const CfPointf* points, int n) {
    if (points == nullptr || n < kMinPoints || n > kMaxPoints) return;
    const size_t slots = static_cast<size_t>(n) + 1;
    if (n <= kInlinePoints) {
        pointsData = m_points;
        workData = m_work;
    } else {
        heapBlock = static_cast<CfPointf*>(std::malloc(2 * slots * sizeof(CfPointf)));
        if (heapBlock == nullptr) return;
        pointsData = heapBlock;
        workData = heapBlock + slots;
    }
    std::memcpy(pointsData, points, static_cast<size_t>(n) * sizeof(CfPointf));
    pointsData[n] = pointsData[0];
    count = n;
    ok = true;
}

}  // namespace Corv
