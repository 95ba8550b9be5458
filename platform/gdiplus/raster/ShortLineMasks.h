// CShortLineMasks: the masks of short lines drawn before, kept for when they are drawn again. A
// turtle, a grid or a pattern draws thousands of short lines whose direction, sub-pixel start and
// pen repeat exactly; a kept mask is blended at the new line's whole-pixel place instead of being
// worked out again, with the same pixels as a fresh one (the masks depend on the key alone).
//
// Bounded: a fixed number of entries, set-associative, the least recently used of a set giving
// way. Nothing is allocated for the first kUnnoted lines met (a graphics made for a few lines
// keeps nothing), and an entry takes memory for its masks only once its key comes back. Not thread-safe: used
// under the lock of the graphics that owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdiplus/raster/ShortLineCoverage.h"

namespace Corv::Platform {

class CShortLineMasks {
public:
    static constexpr int kUnnoted = 16;

    CShortLineMasks();
    ~CShortLineMasks();
    CShortLineMasks(const CShortLineMasks&) = delete;
    CShortLineMasks& operator=(const CShortLineMasks&) = delete;

    // The kept mask of the line with this key, or nullptr. On a miss the key is noted; *keep then
    // says whether it was met before, in which case the caller hands its fresh mask to Keep
    // (before the next Find).
    const CShortLineMaskView* Find(const CShortLineKey& key, bool* keep);
    void Keep(const CShortLineMaskView& mask);

    // What is held: masks kept and the bytes they take (entries included).
    int KeptCount() const;
    size_t KeptBytes() const;

private:
    struct CEntry;

    std::unique_ptr<CEntry[]> m_entries;
    CEntry* m_pending = nullptr;  // the entry Keep fills
    uint64_t m_clock = 0;         // counts look-ups: the entries' last use
};

}  // namespace Corv::Platform
