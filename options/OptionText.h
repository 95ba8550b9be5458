// COptionText: a text of option words (" Hidden, Title="Main",") as the engine reads it, and the
// process-wide ring of word slots (COptionTextPool) from which option words are built without
// allocating.
//
// Short texts live in a 100-byte inline buffer; a longer text spills into a heap block owned by the
// object, which grows as needed. Once a word has been added with Add, the text always lives in the
// heap block.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Corv {

class COptionText {
public:
    static constexpr int kInlineSize = 100;  // holds at most 99 characters

    COptionText() = default;
    ~COptionText() { Clear(); }
    COptionText(const COptionText&) = delete;
    COptionText& operator=(const COptionText&) = delete;

    // Appends a text; null or empty changes nothing.
    void Append(const char* text);
    void Append(const char* text, size_t length);
    // Appends the text of another option text (normally a pool slot holding one word).
    void Add(const COptionText& word);
    // Frees the heap block and empties the text.
    void Clear();
    // Empties the text but keeps a heap block for reuse.
    void Empty();

    // The heap text when there is a non-empty one, else the inline text.
    const char* GetText() const { return HeapInUse() ? heapText : inlineText; }
    int32_t Length() const { return HeapInUse() ? heapLength : inlineLength; }
    bool IsEmpty() const { return Length() == 0; }
    bool HasHeapBlock() const { return heapText != nullptr; }

    char inlineText[kInlineSize] = {};
    char* heapText = nullptr;
    int32_t inlineLength = 0;
    int32_t heapLength = 0;

private:
    bool HeapInUse() const { return heapText && heapText[0]; }
    // Makes room for `needed` characters plus the terminator in the heap block, allocating at
    // least minimum bytes; false (text unchanged) when memory runs out.
    bool ReserveHeap(size_t needed, size_t minimum);
    void AppendToHeap(const char* text, size_t length);

    size_t m_heapCapacity = 0;
};

// The ring of 5000 word slots shared by every thread. A slot is handed out again after 5000
// further takes, so a word must be added to its option text before then.
class COptionTextPool {
public:
    static constexpr int32_t kSlotCount = 5000;

    // The next slot, emptied (a heap block it has is kept, empty).
    static COptionText& Next();

    COptionTextPool() = default;
    COptionTextPool(const COptionTextPool&) = delete;
    COptionTextPool& operator=(const COptionTextPool&) = delete;
    // The process's pool (built on first use or with the load-time objects).
    static COptionTextPool& Instance();

private:
    COptionText& Take();

    COptionText m_slots[kSlotCount];
    int32_t m_nextIndex = 0;
    std::atomic<int64_t> m_lock{0};
};

}  // namespace Corv
