/*
 * Keeps a growing option text in one of two places and hands out reusable word slots. Append fills
 * the inline buffer until a text no longer fits, then copies everything to the heap block; Add
 * goes to the heap block at once. The first heap character decides which place is read. A move
 * therefore copies the inline text and sets heapLength before AppendToHeap, which writes at that
 * offset. The pool's lock covers choosing and emptying a slot, not filling it.
 */
#include "options/OptionText.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace Corv {

namespace {

// First heap blocks: a spill through Append makes 1001 bytes, a first Add 1000.
constexpr size_t kAppendBlock = 1001;
constexpr size_t kAddBlock = 1000;

}  // namespace

bool COptionText::ReserveHeap(size_t needed, size_t minimum) {
    if (heapText && needed < m_heapCapacity) return true;
    // Doubling goes on until the terminator fits too: 2500 characters from a minimum of 1001 give
    // 1001, 2002, 4004.
    size_t capacity = m_heapCapacity ? m_heapCapacity : minimum;
    while (capacity <= needed) capacity *= 2;
    char* block = static_cast<char*>(std::realloc(heapText, capacity));
    // A failed realloc leaves the old block intact, so the members change only after this test.
    if (!block) return false;
    if (!heapText) block[0] = '\0';
    heapText = block;
    m_heapCapacity = capacity;
    return true;
}

void COptionText::AppendToHeap(const char* text, size_t length) {
    const size_t current = static_cast<size_t>(heapLength);
    if (!ReserveHeap(current + length, kAppendBlock)) return;
    std::memcpy(heapText + current, text, length);
    heapText[current + length] = '\0';
    heapLength = static_cast<int32_t>(current + length);
}

void COptionText::Append(const char* text) {
    if (text) Append(text, std::strlen(text));
}

void COptionText::Append(const char* text, size_t length) {
    if (!text || length == 0) return;
    if (HeapInUse()) {
        AppendToHeap(text, length);
        return;
    }
    const size_t inlineUsed = static_cast<size_t>(inlineLength);
    // The strict test leaves a byte for the terminator: 60 + 39 stays inline, 60 + 40 spills.
    if (inlineUsed + length < static_cast<size_t>(kInlineSize)) {
        std::memcpy(inlineText + inlineUsed, text, length);
        inlineText[inlineUsed + length] = '\0';
        inlineLength = static_cast<int32_t>(inlineUsed + length);
        return;
    }
    // Spill: the whole text moves to the heap block; the inline text is no longer read.
    if (!ReserveHeap(inlineUsed + length, kAppendBlock)) return;
    std::memcpy(heapText, inlineText, inlineUsed);
    heapText[inlineUsed] = '\0';
    heapLength = static_cast<int32_t>(inlineUsed);
    AppendToHeap(text, length);
}

void COptionText::Add(const COptionText& word) {
    const size_t length = static_cast<size_t>(word.Length());
    if (length == 0 || &word == this) return;
    if (!HeapInUse()) {
        const size_t inlineUsed = static_cast<size_t>(inlineLength);
        if (!ReserveHeap(inlineUsed + length, kAddBlock)) return;
        std::memcpy(heapText, inlineText, inlineUsed);
        heapText[inlineUsed] = '\0';
        heapLength = static_cast<int32_t>(inlineUsed);
    }
    AppendToHeap(word.GetText(), length);
}

void COptionText::Clear() {
    std::free(heapText);
    heapText = nullptr;
    m_heapCapacity = 0;
    Empty();
}

void COptionText::Empty() {
    inlineText[0] = '\0';
    inlineLength = 0;
    heapLength = 0;
    // Makes HeapInUse false, so the next Append starts inline again although the block is kept.
    if (heapText) heapText[0] = '\0';
}

COptionTextPool& COptionTextPool::Instance() {
    static COptionTextPool pool;
    return pool;
}

COptionText& COptionTextPool::Next() {
    return Instance().Take();
}

COptionText& COptionTextPool::Take() {
    int64_t expected = 0;
    while (!m_lock.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
        // A failed exchange stores the value it saw in expected; without the reset the next try
        // would match a held lock.
        expected = 0;
        std::this_thread::yield();
    }
    COptionText& slot = m_slots[m_nextIndex];
    m_nextIndex = (m_nextIndex + 1) % kSlotCount;
    slot.Empty();
    m_lock.store(0, std::memory_order_release);
    return slot;
}

}  // namespace Corv
