// CFixedText: a text of at most 1200 bytes that never allocates; what does not fit is cut silently,
// on a UTF-8 character boundary.
#pragma once

namespace Corv {

class CFixedText {
public:
    static constexpr int kCapacity = 1200;

    CFixedText() { text[0] = 0, text[kCapacity] = 0; }

    void Assign(const char* source);
    void Append(const char* source);
    void AppendWide(const wchar_t* source);  // converted to UTF-8
    void AppendInt(int value);               // "%d"
    void AppendDouble(double value);         // "%.8g"

    CFixedText& operator=(const char* source) {
        Assign(source);
        return *this;
    }
    CFixedText& operator+=(const char* source) {
        Append(source);
        return *this;
    }
    CFixedText& operator+=(int value) {
        AppendInt(value);
        return *this;
    }

    const char* GetText() const { return text; }
    int Length() const { return length; }

    int maxLength = kCapacity;
    char text[kCapacity + 1];
    int length = 0;
};

}  // namespace Corv
