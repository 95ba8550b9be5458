/*
 * Fills a PointBuffer in the order Reserve, copy, Finish; if Reserve fails, ok stays false and
 * count 0.
 */
#include "draw/PointBuffer.h"

#include <cstring>

namespace Corv {

PointBuffer::PointBuffer(const CfPointf* points, int n) {
    if (points == nullptr || !Reserve(n)) return;
    std::memcpy(pointsData, points, static_cast<size_t>(n) * sizeof(CfPointf));
    Finish(n);
}

bool PointBuffer::Reserve(int n) {
    if (n < kMinPoints || n > kMaxPoints) return false;
    const size_t slots = static_cast<size_t>(n) + 1;
    if (n <= kInlinePoints) {
        pointsData = m_points;
        workData = m_work;
        return true;
    }
    // One block holds both arrays, so one free releases them: 600 points take 2 * 601 slots, with
    // the work array starting at slot 601.
    heapBlock = static_cast<CfPointf*>(std::malloc(2 * slots * sizeof(CfPointf)));
    if (heapBlock == nullptr) return false;
    pointsData = heapBlock;
    workData = heapBlock + slots;
    return true;
}

void PointBuffer::Finish(int n) {
    pointsData[n] = pointsData[0];
    count = n;
    ok = true;
}

}  // namespace Corv
