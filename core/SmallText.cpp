/*
 * Builds texts in an inline buffer and moves them to a heap block once they outgrow it. Set and
 * Append share text, length and the onHeap flag, and go through Reserve when the inline room is
 * not enough. None of these methods turns onHeap off again, so after Free or Fail the next Reserve
 * allocates a new block instead of returning to the inline buffer.
 */
#include "core/SmallText.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/internal/TextAlloc.h"

namespace Corv {

const char* CSmallText::Fail() {
    if (onHeap) std::free(text);
    text = nullptr;
    heapCapacity = 0;
    length = 0;
    return nullptr;
}

const char* CSmallText::Reserve(int n) {
    if (!onHeap) {
        // Leaving the inline buffer: a fresh block that starts with the inline text.
        const int64_t wanted = int64_t{n} + 1024;
        auto* block =
            wanted > INT32_MAX ? nullptr : static_cast<char*>(Internal::TextRealloc(nullptr, wanted));
        onHeap = true;
        text = block;
        if (!block) return Fail();
        std::memcpy(block, inlineBuffer, static_cast<size_t>(length));
        block[length] = 0;
        heapCapacity = static_cast<int>(wanted);
        return text;
    }
    if (heapCapacity < n || !text) {
        const int64_t wanted = int64_t{n} + 1024;
        auto* block = wanted > INT32_MAX ? nullptr : static_cast<char*>(Internal::TextRealloc(text, wanted));
        // A failed reallocation leaves the old block allocated, and Fail then frees it through
        // text.
        if (!block) return Fail();
        // A block obtained while text was null has no content yet and needs a terminator; a grown
        // one keeps its text.
        if (!text) block[0] = 0;
        text = block;
        heapCapacity = static_cast<int>(wanted);
    }
    return text;
}

const char* CSmallText::Set(const char* source) {
    if (!onHeap) text = inlineBuffer;
    if (!source || !*source) return text;
    const size_t n = std::strlen(source);
    if (!onHeap && length + n < static_cast<size_t>(kInlineCapacity)) {
        std::memcpy(inlineBuffer + length, source, n + 1);
        length += static_cast<int>(n);
        return text;
    }
    // Keeps n + 1 plus the 1024 spare bytes of Reserve within an int.
    if (n >= INT32_MAX - 1024) return Fail();
    if (!Reserve(static_cast<int>(n) + 1)) return nullptr;
    std::memcpy(text, source, n + 1);
    length = static_cast<int>(n);
    return text;
}

const char* CSmallText::Append(const char* source) {
    if (!onHeap) text = inlineBuffer;
    if (!source || !*source) return text;
    const size_t n = std::strlen(source);
    if (n >= static_cast<size_t>(INT32_MAX - 2048 - length)) return Fail();
    if (!onHeap && length + 1 + n < static_cast<size_t>(kInlineCapacity)) {
        std::memcpy(inlineBuffer + length, source, n + 1);
    } else {
        if (!Reserve(length + static_cast<int>(n) + 1)) return nullptr;
        std::memcpy(text + length, source, n + 1);
    }
    length += static_cast<int>(n);
    return text;
}

// Empties both buffers but keeps the heap block and its capacity for the next text.
void CSmallText::Clear() {
    length = 0;
    if (onHeap && text) text[0] = 0;
    inlineBuffer[0] = 0;
}

void CSmallText::Free() {
    if (onHeap) std::free(text);
    text = nullptr;
    length = 0;
    heapCapacity = 0;
}

}  // namespace Corv
