// CSmallText: a text that keeps up to 199 bytes inline and moves to a heap block beyond that. Style
// names and style keys are built in it. The heap block is released by Free or the destructor.
#pragma once

namespace Corv {

class CSmallText {
public:
    static constexpr int kInlineCapacity = 200;

    CSmallText() = default;
    CSmallText(const CSmallText&) = delete;
    CSmallText& operator=(const CSmallText&) = delete;
    ~CSmallText() { Free(); }

    const char* Set(const char* source);  // stores the text in an empty object
    CSmallText& operator=(const char* source) {
        Set(source);
        return *this;
    }
    const char* Append(const char* source);
    CSmallText& operator+=(const char* source) {
        Append(source);
        return *this;
    }
    void AppendSmall(const CSmallText& other) { Append(other.GetText()); }

    const char* GetText() const { return length > 0 ? text : nullptr; }
    const char* Reserve(int n);  // a heap block of at least n bytes (n + 1024 when it grows)
    void Clear();
    void Free();

    char inlineBuffer[kInlineCapacity + 1] = {};
    bool onHeap = false;
    int length = 0;
    int heapCapacity = 0;
    char* text = nullptr;

private:
    const char* Fail();
};

}  // namespace Corv
