// Point storage of the point-list shapes: PointBuffer (the caller's points with the first one
// repeated at the end, and as much scratch room) and InlinePointArray (scratch points, inline up to
// a capacity, on the heap beyond it). Both live on the stack of one drawing call.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/FloatNarrowing.h"
#include "core/Point.h"

namespace Corv {

template <int N>
class InlinePointArray {
public:
    InlinePointArray() = default;
    InlinePointArray(const InlinePointArray&) = delete;
    InlinePointArray& operator=(const InlinePointArray&) = delete;

    // Room for n points: inline when n fits, else one heap block (what was held before is not
    // kept). False, and no room, when n is negative or the block cannot be had.
    bool Resize(int n) {
        m_heap.reset();
        m_data = m_inline;
        m_size = 0;
        if (n < 0) return false;
        if (n > N) {
            m_heap.reset(new (std::nothrow) CfPointf[static_cast<size_t>(n)]);
            if (!m_heap) return false;
            m_data = m_heap.get();
        }
        m_size = n;
        return true;
    }
    CfPointf& operator[](int i) { return m_data[i]; }
    const CfPointf& operator[](int i) const { return m_data[i]; }
    CfPointf* Data() { return m_data; }
    int Size() const { return m_size; }
    bool OnHeap() const { return m_heap != nullptr; }

private:
    CfPointf m_inline[N];
    std::unique_ptr<CfPointf[]> m_heap;
    CfPointf* m_data = m_inline;
    int m_size = 0;
};

class PointBuffer {
public:
    static constexpr int kMinPoints = 3;
    static constexpr int kMaxPoints = 10000;
    static constexpr int kInlinePoints = 500;

    // Copies n points (3..10000) and repeats the first; otherwise, or without memory, not ok.
    PointBuffer(const CfPointf* points, int n);
    // The same for points of doubles (any type with members x and y), narrowed to floats.
    template <class DoublePoint>
    PointBuffer(const DoublePoint* points, int n) {
        if (points == nullptr || !Reserve(n)) return;
        for (int i = 0; i < n; ++i) pointsData[i] = {NarrowToFloat(points[i].x), NarrowToFloat(points[i].y)};
        Finish(n);
    }
    ~PointBuffer() { std::free(heapBlock); }
    PointBuffer(const PointBuffer&) = delete;
    PointBuffer& operator=(const PointBuffer&) = delete;

    CfPointf* heapBlock = nullptr;  // both arrays when n > 500, work directly after points
    bool ok = false;
    int32_t count = 0;
    CfPointf* pointsData = nullptr;  // n + 1 points: the caller's, then the first again
    CfPointf* workData = nullptr;    // n + 1 points of scratch room

private:
    // Room for n points (3..10000) and their copy of the first; false otherwise or without memory.
    bool Reserve(int n);
    // Repeats the first of the n points copied and marks the buffer ok.
    void Finish(int n);

    CfPointf m_points[kInlinePoints + 1];
    CfPointf m_work[kInlinePoints + 1];
};

}  // namespace Corv
