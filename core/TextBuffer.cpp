/*
 * Holds 8-bit or wide text in one growable block, with length and capacity counted in characters
 * rather than bytes. Each assignment measures its source, lets Fit make room and copies the text
 * with its terminator. The Unshare pair serves records that were copied byte for byte: it swaps
 * the block pointer shared with the original for a block of the copy's own.
 */
#include "core/TextBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "core/internal/TextAlloc.h"
#include "platform/base/Text.h"

namespace Corv {

namespace {

// Makes room for n characters of the given width (plus the terminator), growing by 1024 spare
// characters; false when the block cannot be had (the buffer then has no text).
bool Fit(CTextBuffer& buffer, size_t n, size_t unit) {
    // The extra one is the terminator. Ten characters in a buffer without a block ask for 10 +
    // 1025 = 1035 characters, and the caller's unit turns that into bytes.
    if (static_cast<int64_t>(buffer.capacity) >= static_cast<int64_t>(n) + 1) return true;
    const uint64_t wanted = static_cast<uint64_t>(n) + 1025;
    void* block = wanted > INT32_MAX ? nullptr : Internal::TextRealloc(buffer.text, wanted * unit);
    if (!block) {
        std::free(buffer.text);
        buffer.text = nullptr;
        buffer.capacity = 0;
        buffer.length = 0;
        return false;
    }
    buffer.text = block;
    buffer.capacity = static_cast<int>(wanted);
    return true;
}

}  // namespace

char* CTextBuffer::Assign(const char* source) {
    if (!source) {
        Empty();
        return GetText();
    }
    const size_t n = std::strlen(source);
    if (!Fit(*this, n, 1)) return nullptr;
    // The source may be a tail of this buffer's own text. Such a tail already fits, so Fit does
    // not move the block, and memmove copes with the overlap.
    std::memmove(text, source, n + 1);
    length = static_cast<int>(n);
    return GetText();
}

wchar_t* CTextBuffer::AssignW(const char* source) {
    if (!source) {
        EmptyWide();
        return GetWideText();
    }
    const std::wstring wide = Platform::Utf8ToWide(source);
    return AssignWide(wide.c_str());
}

wchar_t* CTextBuffer::AssignWide(const wchar_t* source) {
    if (!source) {
        EmptyWide();
        return GetWideText();
    }
    const size_t n = std::wcslen(source);
    if (!Fit(*this, n, sizeof(wchar_t))) return nullptr;
    std::wmemmove(GetWideText(), source, n + 1);
    length = static_cast<int>(n);
    return GetWideText();
}

char* CTextBuffer::GetTextOrNull() const {
    char* t = GetText();
    return t && t[0] ? t : nullptr;
}

wchar_t* CTextBuffer::GetWideTextOrNull() const {
    wchar_t* t = GetWideText();
    return t && t[0] ? t : nullptr;
}

void CTextBuffer::Empty() {
    if (text) GetText()[0] = 0;
    length = 0;
}

void CTextBuffer::EmptyWide() {
    if (text) GetWideText()[0] = 0;
    length = 0;
}

void CTextBuffer::Free() {
    std::free(text);
    Clear();
}

namespace {

// A block of its own for the buffer's first n characters of `unit` bytes and a terminator.
void CopyToOwnBlock(CTextBuffer& buffer, size_t n, size_t unit) {
    void* own = Internal::TextRealloc(nullptr, (n + 1) * unit);
    if (!own) {
        // Clear rather than Free, because the old block still belongs to the record this one was
        // copied from.
        buffer.Clear();
        return;
    }
    std::memcpy(own, buffer.text, n * unit);
    std::memset(static_cast<char*>(own) + n * unit, 0, unit);
    buffer.text = own;
    buffer.capacity = static_cast<int>(n + 1);
    buffer.length = static_cast<int>(n);
}

}  // namespace

void CTextBuffer::Unshare() {
    if (!text) return;
    // The search stops one short of the capacity, so it stays inside the block even without a
    // terminator. Five characters in a block of 1030 get a new block of 6.
    CopyToOwnBlock(*this, strnlen(GetText(), static_cast<size_t>(capacity) - 1), 1);
}

void CTextBuffer::UnshareWide() {
    if (!text) return;
    CopyToOwnBlock(*this, wcsnlen(GetWideText(), static_cast<size_t>(capacity) - 1), sizeof(wchar_t));
}

}  // namespace Corv
