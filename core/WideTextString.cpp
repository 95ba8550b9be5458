/*
 * Holds a wide-character text in an inline buffer and moves it to a heap block once an append no
 * longer fits. Construction establishes the empty inline state that copying and moving rely on,
 * and both assignments go through TakeOver, which frees the old text and then steals the source's.
 * Narrow text enters through operator+=, which converts it, grows the storage if needed and writes
 * at the end. A failed allocation replaces the text with an error message and sets a flag that
 * makes later appends do nothing.
 */
#include "core/WideTextString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/TextString.h"
#include "core/internal/TextAlloc.h"
#include "platform/base/Text.h"

namespace Corv {

CWideTextString::CWideTextString()
    : inlineCapacity(kInlineCapacity),
      growStep(kGrowStep),
      heapCapacity(0),
      heapBlock(nullptr),
      allocationFailed(false) {
    // heapBlock must already be null here, since Init begins with Free, which releases whatever it
    // points to.
    Init();
}

CWideTextString::CWideTextString(const char* source) : CWideTextString() {
    *this += source;
}

CWideTextString::CWideTextString(const CWideTextString& source) : CWideTextString() {
    CopyConstruct(source);
}

// On a string just constructed (empty and inline).
void CWideTextString::CopyConstruct(const CWideTextString& source) {
    // text is not set for an inline source: it already points at this object's own buffer, and
    // copying the source's pointer would tie the two strings together.
    std::wmemcpy(inlineBuffer, source.inlineBuffer, kInlineCapacity + 1);
    std::memcpy(numberFormat, source.numberFormat, sizeof numberFormat);
    length = source.length;
    defaultFormat = source.defaultFormat;
    allocationFailed = source.allocationFailed;
    if (source.heapBlock) {
        const size_t bytes = sizeof(wchar_t) * static_cast<size_t>(source.heapCapacity);
        auto* block = static_cast<wchar_t*>(Internal::TextRealloc(nullptr, bytes));
        if (!block) {
            // This also resets the length copied above, so the error text is not paired with the
            // source's length.
            BecomeAllocationError();
            return;
        }
        std::wmemcpy(block, source.heapBlock, source.heapCapacity);
        heapBlock = text = block;
        heapCapacity = source.heapCapacity;
    }
}

CWideTextString::CWideTextString(CWideTextString&& source) noexcept : CWideTextString() {
    MoveConstruct(source);
}

CWideTextString& CWideTextString::operator=(const CWideTextString& source) {
    // TakeOver frees the target before reading the source, so self-assignment has to stop here.
    // The copy is complete before the old block is released.
    if (this != &source) {
        CWideTextString copy(source);
        TakeOver(copy);
    }
    return *this;
}

CWideTextString& CWideTextString::operator=(CWideTextString&& source) noexcept {
    if (this != &source) TakeOver(source);
    return *this;
}

CWideTextString::~CWideTextString() {
    Free();
}

void CWideTextString::Init() {
    Free();
    inlineBuffer[0] = 0;
    inlineBuffer[inlineCapacity] = 0;
    length = 0;
    text = inlineBuffer;
    std::strcpy(numberFormat, "%g");
    defaultFormat = true;
}

void CWideTextString::Free() {
    if (heapBlock) std::free(heapBlock);
    heapBlock = nullptr;
    heapCapacity = 0;
    text = inlineBuffer;
    inlineBuffer[0] = 0;
    length = 0;
}

void CWideTextString::TakeOver(CWideTextString& source) {
    Free();
    MoveConstruct(source);
}

// On an empty, inline string (just constructed or freed).
void CWideTextString::MoveConstruct(CWideTextString& source) {
    // A heap block changes owner by pointer, but inline text sits inside the source object and has
    // to be copied.
    if (source.heapBlock) {
        heapBlock = text = source.heapBlock;
        heapCapacity = source.heapCapacity;
    } else {
        std::wmemcpy(inlineBuffer, source.inlineBuffer, kInlineCapacity + 1);
    }
    length = source.length;
    std::memcpy(numberFormat, source.numberFormat, sizeof numberFormat);
    defaultFormat = source.defaultFormat;
    allocationFailed = source.allocationFailed;
    // Without this both strings would own the block and free it twice.
    source.heapBlock = nullptr;
    source.heapCapacity = 0;
    source.text = source.inlineBuffer;
    source.inlineBuffer[0] = 0;
    source.length = 0;
    source.allocationFailed = false;
}

void CWideTextString::BecomeAllocationError() {
    if (heapBlock) std::free(heapBlock);
    heapBlock = nullptr;
    heapCapacity = 0;
    text = inlineBuffer;
    // The message is far shorter than 300 characters, so it fits inline and needs no heap block.
    // length stays 0 although text is not empty.
    const std::wstring error = Platform::Utf8ToWide(CTextString::kAllocationErrorText);
    std::wmemcpy(inlineBuffer, error.c_str(), error.size() + 1);
    length = 0;
    allocationFailed = true;
}

CWideTextString& CWideTextString::operator+=(const char* source) {
    if (!source || !*source || allocationFailed) return *this;
    const size_t bytes = std::strlen(source);
    // The limit counts UTF-8 bytes, while the capacity checks below count converted characters.
    if (bytes > static_cast<size_t>(kMaxAppend)) return *this;
    const std::wstring wide = Platform::Utf8ToWide(std::string_view(source, bytes));
    const int64_t n = static_cast<int64_t>(wide.size());
    int64_t newCapacity = 0;
    // Reaching the capacity already triggers growth, which leaves room for the terminator. Inline
    // 290 characters plus 20 give a block of 1044; at length 1040, 10 more give 1040 + 1024 + 10 =
    // 2074. The inline case can leave out length because it is below 300 and the step of 1024
    // covers it.
    if (!heapBlock && length + n >= inlineCapacity) {
        newCapacity = growStep + n;
    } else if (heapBlock && length + n >= heapCapacity) {
        newCapacity = length + growStep + n;
    }
    if (newCapacity != 0) {
        const bool wasInline = heapBlock == nullptr;
        const int64_t bytesWanted = newCapacity * static_cast<int64_t>(sizeof(wchar_t));
        // Sizes are computed in 64 bits, so a capacity beyond int is treated as a failed
        // allocation instead of wrapping.
        auto* block = newCapacity > INT32_MAX
                          ? nullptr
                          : static_cast<wchar_t*>(Internal::TextRealloc(heapBlock, bytesWanted));
        if (!block) {
            BecomeAllocationError();
            return *this;
        }
        // Growing from inline passes a null block, so realloc has nothing to carry over and the
        // old text is copied here with its terminator.
        if (wasInline) std::wmemcpy(block, inlineBuffer, length + 1);
        heapBlock = text = block;
        heapCapacity = static_cast<int>(newCapacity);
    }
    std::wmemcpy(text + length, wide.data(), wide.size());
    length += static_cast<int>(n);
    text[length] = 0;
    return *this;
}

}  // namespace Corv
