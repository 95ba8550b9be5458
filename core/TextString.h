// CTextString: the toolkit's growable 8-bit (UTF-8) text.
//
// Texts up to 300 bytes live in an inline buffer; longer texts move to a heap block that grows by
// at least 1024 bytes beyond the need and never shrinks. Appends of more than 10,485,760 bytes are
// ignored. When a heap growth fails the string turns into the text
// "{Memory Allocation Error Occurred. String is invalid}" and ignores every later write until it is
// re-initialised, moved into, or freed.
//
// Null texts are accepted everywhere a text is read and count as empty (except the replacement of
// ReplaceAll). A string belongs to one thread at a time.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace Corv {

class CTextString {
public:
    static constexpr int kInlineCapacity = 300;
    static constexpr int kGrowStep = 1024;
    static constexpr int kMaxAppend = 10485760;
    static constexpr const char* kAllocationErrorText =
        "{Memory Allocation Error Occurred. String is invalid}";

    CTextString();
    explicit CTextString(const char* text);  // constructs empty, then appends text
    CTextString(const CTextString& source);  // deep copy, heap block duplicated
    CTextString(CTextString&& source) noexcept;
    CTextString& operator=(const CTextString& source);  // assigns the source's text
    CTextString& operator=(CTextString&& source) noexcept;
    ~CTextString();

    static CTextString FromText(const char* text) { return CTextString(text); }

    // Storage.
    void Init();  // empties the string (releasing a heap block), number format back to "%g"
    void Free();  // releases the heap block; the string is empty and inline afterwards
    int Capacity() const { return heapCapacity != 0 ? heapCapacity : inlineCapacity; }
    bool Reserve(int n, bool clear);  // room for n characters; always true (failure: error text)
    int Length();                     // Repair, then the length
    int Repair();
    void MoveAssign(CTextString& source);  // keeps this string's error flag and default-format flag

    const char* GetText() const { return text; }
    char* GetText() { return text; }
    bool IsEmpty() const { return text[0] == 0; }
    bool AllocationFailed() const { return allocationFailed; }

    // Setting the text. operator= given the string's own text empties it; Assign leaves it alone.
    CTextString& operator=(const char* source);
    CTextString& Assign(const char* source);
    CTextString& AssignN(const char* source, int n);
    CTextString& SetInt(int v);
    const char* Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* VPrintf(const char* format, va_list args);

    // Appending.
    CTextString& operator+=(const char* source);
    CTextString& operator+=(const CTextString& other) { return Append(other); }
    CTextString& Append(const CTextString& other);
    CTextString& AppendChar(char c);
    CTextString& AppendInt(int v);
    CTextString& AppendDouble(double x);
    CTextString& AppendN(const char* source, int n);  // n == 0: the whole text
    CTextString& AppendWide(const wchar_t* source);   // converted to UTF-8
    // A single floating-point conversion ("%.3f", "x=%g"); null or anything else selects "%g".
    void SetNumberFormat(const char* format);
    const char* GetNumberFormat() const { return numberFormat; }

    // Editing in place.
    CTextString& LowerCase();
    CTextString& UpperCase();
    CTextString& Trim();            // leading space class, trailing blanks
    CTextString& CollapseBlanks();  // runs of blanks become one blank, both ends trimmed
    CTextString& RemoveChar(char c, bool recount = true);
    CTextString& RemoveBlanks(bool recount = true);
    CTextString& StripQuoted(bool alsoSingle);
    CTextString& StripSingleQuoted();
    CTextString& ReplaceAll(const char* find, const char* replacement);  // pattern without case

    // Searching and cutting (letters compared without case).
    const char* FindChar(char c, bool endIfMissing) const;
    const char* FindText(const char* find) const;
    std::string GetToken(const char* delimiters, int* tokenLength, bool emptyIfMissing) const;
    std::vector<std::string> Split(char separator) const;

    // Fields, in the order of the record every caller knows. `length` is a cache: appends recount it,
    // Length() repairs it; the in-place editors here keep it current as well.
    char inlineBuffer[kInlineCapacity + 1];
    int inlineCapacity;
    int growStep;
    int heapCapacity;  // 0 while inline
    char* text;        // inlineBuffer or heapBlock, always terminated
    char numberFormat[10];
    char* heapBlock;
    int length;
    bool allocationFailed;
    bool defaultFormat;

private:
    // The constructors' steps: the start values and an empty text; a copy of every field with its
    // own heap block; the source's text taken over, the source left empty.
    void Construct();
    void CopyConstruct(const CTextString& source);
    void CopyConstructMove(CTextString& source);
    void AppendBytes(const char* source, int n);
    bool GrowFor(int needed);  // ensures Capacity() > needed; false (error text) on failure
    void BecomeAllocationError();
    void SetTextInPlace(const std::string& value);
};

// A text handed back by the Python layer: present only when the object was a string.
struct OptionalText {
    CTextString text;
    bool present = false;
};

// GetToken on a temporary copy of text.
std::string TextGetToken(const char* text, const char* delimiters, int* tokenLength, bool emptyIfMissing);

// Reads an identifier (ASCII letter or '_', then letters, digits and '_') at the cursor and moves the
// cursor behind it; an empty result and an unmoved cursor when none starts there.
CTextString ReadIdentifier(const char** cursor);
CTextString ReadIdentifier(char** cursor);

}  // namespace Corv
