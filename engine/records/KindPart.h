// CKindPart: a block of a record that only records of one kind carry (a button's drawing state, an
// edit box's ranges, a slider's texts), held on the heap so that the records of other kinds and of
// closed windows do not pay for it.
//
// A value: copying a record copies the block (its fields, not what they point to, as the record's
// own fields are copied), and the block goes with the record. Empty for records of other kinds.
//
// Threads: the block is made before its record is linked and freed with the record, so threads
// that found the record (pinned) read the pointer without a lock; the block's fields keep the rules
// of the part they belong to.
#pragma once

#include <utility>

namespace Corv {

template <typename Part>
class CKindPart {
public:
    CKindPart() = default;
    CKindPart(const CKindPart& other) : m_part(other.m_part != nullptr ? new Part(*other.m_part) : nullptr) {}
    CKindPart& operator=(const CKindPart& other) {
        CKindPart copy(other);
        std::swap(m_part, copy.m_part);
        return *this;
    }
    ~CKindPart() { delete m_part; }

    // Gives the record a zeroed block unless it has one.
    void Make() {
        if (m_part == nullptr) m_part = new Part{};
    }
    void Reset() {
        delete m_part;
        m_part = nullptr;
    }

    explicit operator bool() const { return m_part != nullptr; }
    Part* get() { return m_part; }
    const Part* get() const { return m_part; }
    Part* operator->() { return m_part; }
    const Part* operator->() const { return m_part; }
    Part& operator*() { return *m_part; }
    const Part& operator*() const { return *m_part; }

private:
    Part* m_part = nullptr;
};

}  // namespace Corv
