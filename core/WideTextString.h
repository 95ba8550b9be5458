// CWideTextString: the wide (wchar_t, UTF-32 on this platform) twin of CTextString, used where the
// platform wants wide text (window and control texts, file dialogs, group labels). Same capacities:
// 300 characters inline, growth by 1024 characters beyond the need, appends of texts longer than
// 10,485,760 bytes ignored. Appended narrow text is UTF-8 and is converted without the locale.
#pragma once

namespace Corv {

class CWideTextString {
public:
    static constexpr int kInlineCapacity = 300;
    static constexpr int kGrowStep = 1024;
    static constexpr int kMaxAppend = 10485760;

    CWideTextString();
    explicit CWideTextString(const char* text);  // empty, then += text
    CWideTextString(const CWideTextString& source);
    CWideTextString(CWideTextString&& source) noexcept;
    CWideTextString& operator=(const CWideTextString& source);
    CWideTextString& operator=(CWideTextString&& source) noexcept;
    ~CWideTextString();

    void Init();  // empties the string, releasing a heap block
    void Free();
    int Capacity() const { return heapCapacity != 0 ? heapCapacity : inlineCapacity; }

    // Appends UTF-8 text converted to wide characters; `length` counts the characters produced.
    CWideTextString& operator+=(const char* source);

    const wchar_t* GetText() const { return text; }
    wchar_t* GetText() { return text; }
    int Length() const { return length; }
    bool AllocationFailed() const { return allocationFailed; }

    // Fields in the order of the record (not the order of the narrow type).
    int inlineCapacity;
    int growStep;
    int heapCapacity;  // in characters; 0 while inline
    wchar_t* text;
    wchar_t inlineBuffer[kInlineCapacity + 1];
    char numberFormat[10];
    wchar_t* heapBlock;
    int length;
    bool defaultFormat;
    bool allocationFailed;

private:
    // The copy and move constructors' steps: every field copied with its own heap block; the
    // source's text taken over, the source left empty.
    void CopyConstruct(const CWideTextString& source);
    void MoveConstruct(CWideTextString& source);
    // Frees this string's text, then MoveConstruct.
    void TakeOver(CWideTextString& source);
    void BecomeAllocationError();
};

}  // namespace Corv
