// CTextBuffer: the engine's bare growable text (length, capacity, pointer), holding 8-bit or wide
// text; which one is fixed by the buffer's use. The buffer owns its block. A cleared record (all
// zero) is the empty state; there is no constructor beyond that, because engine records that hold
// these buffers are zero-filled and copied byte for byte (see Unshare).
#pragma once

namespace Corv {

struct CTextBuffer {
    int length;    // characters in the text
    int capacity;  // characters the block holds; 0 without block
    void* text;    // the block (char or wchar_t), null when none

    // Each returns the text (null when no block could be had). A null text empties the buffer.
    char* Assign(const char* source);
    wchar_t* AssignW(const char* source);  // UTF-8 converted to wide characters
    wchar_t* AssignWide(const wchar_t* source);

    char* GetText() const { return static_cast<char*>(text); }
    wchar_t* GetWideText() const { return static_cast<wchar_t*>(text); }
    char* GetTextOrNull() const;  // null without block or for an empty text
    wchar_t* GetWideTextOrNull() const;

    void Empty();  // the text becomes empty, the block stays (8-bit use)
    void EmptyWide();
    void Free();
    void Clear() { length = capacity = 0, text = nullptr; }  // forgets the block without freeing
    // Give a byte-for-byte copy of a record its own block of the same 8-bit (Unshare) or wide text,
    // just large enough for it: a record's copy keeps no spare room, which it gets when its text
    // grows. The buffer is empty (no block) when the block cannot be had.
    void Unshare();
    void UnshareWide();
};

}  // namespace Corv
