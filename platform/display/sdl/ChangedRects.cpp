/*
 * Copies one picture onto another and turns the rows it writes into a short list of rectangles.
 * CopyChanged clips the copy, walks the rows from the top down and hands each written span to a
 * CBand, which widens its open rectangle while rows follow each other and closes it at a row that
 * matches. The band's destructor closes the last rectangle, so the list is complete only when
 * CopyChanged returns.
 */
#include "platform/display/sdl/ChangedRects.h"

#include <algorithm>
#include <cstring>

namespace Corv::Platform {
namespace {

// More rectangles than this are sent as their bounding box: each one is a request of its own.
constexpr size_t kMostRects = 64;

// Rows that changed, gathered into one rectangle while they follow each other.
class CBand {
public:
    explicit CBand(std::vector<CChangedRect>* out) : m_out(out), m_first(out->size()) {}
    ~CBand() {
        Close();
        // Only what this band added, from m_first on, is counted and merged; rectangles already in
        // the caller's list stay as they were.
        if (m_out->size() - m_first <= kMostRects) return;
        CChangedRect box = (*m_out)[m_first];
        int right = box.x + box.width, bottom = box.y + box.height;
        for (size_t i = m_first + 1; i < m_out->size(); ++i) {
            const CChangedRect& r = (*m_out)[i];
            box.x = std::min(box.x, r.x);
            box.y = std::min(box.y, r.y);
            right = std::max(right, r.x + r.width);
            bottom = std::max(bottom, r.y + r.height);
        }
        box.width = right - box.x;
        box.height = bottom - box.y;
        m_out->resize(m_first);
        m_out->push_back(box);
    }
    CBand(const CBand&) = delete;
    CBand& operator=(const CBand&) = delete;

    // `right` is exclusive. Row 5 with 10..20 and then row 6 with 4..12 become one rectangle at
    // (4, 5), 16 wide and 2 high.
    void Row(int y, int left, int right) {
        if (m_open && y == m_bottom) {
            m_left = std::min(m_left, left);
            m_right = std::max(m_right, right);
            m_bottom = y + 1;
            return;
        }
        Close();
        m_open = true;
        m_top = y;
        m_bottom = y + 1;
        m_left = left;
        m_right = right;
    }
    void Close() {
        if (m_open) m_out->push_back(CChangedRect{m_left, m_top, m_right - m_left, m_bottom - m_top});
        m_open = false;
    }

private:
    std::vector<CChangedRect>* m_out;
    size_t m_first;
    bool m_open = false;
    int m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
};

}  // namespace

void CopyChanged(const CPixelView& source, const CPixelView& target, int x, int y, bool all,
                 std::vector<CChangedRect>* changed) {
    // A source 100 wide at x = -30 over a target 50 wide starts at its column 30 and copies
    // min(70, 50) = 50 pixels.
    int sx = std::max(0, -x), sy = std::max(0, -y);
    int width = std::min(source.width - sx, target.width - (x + sx));
    int height = std::min(source.height - sy, target.height - (y + sy));
    if (width <= 0 || height <= 0) return;
    CBand band(changed);
    for (int row = 0; row < height; ++row) {
        const uint32_t* from = source.pixels + static_cast<size_t>(sy + row) * source.stride + sx;
        uint32_t* to = target.pixels + static_cast<size_t>(y + sy + row) * target.stride + x + sx;
        int ty = y + sy + row, tx = x + sx;
        if (all) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
            band.Row(ty, tx, tx + width);
            continue;
        }
        if (std::memcmp(to, from, static_cast<size_t>(width) * 4) == 0) {
            band.Close();
            continue;
        }
        // The rows are known to differ here, so both scans stop at a differing pixel without a
        // bounds check.
        int first = 0, last = width - 1;
        while (from[first] == to[first]) ++first;
        while (from[last] == to[last]) --last;
        std::memcpy(to + first, from + first, static_cast<size_t>(last - first + 1) * 4);
        band.Row(ty, tx + first, tx + last + 1);
    }
}

}  // namespace Corv::Platform
