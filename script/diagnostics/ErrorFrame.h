// Named error frames of the script engine and of its lenient tokenizer copy.
//
// Every routine of the engine opens a frame on entry; the frames form a stack that mirrors the call
// chain. An error is raised on the current frame; the frame's handler (PassUp, called from the
// routine's catch block) decides from the flags on the frames whether the error travels further up
// or stops there. A caller makes a tentative call by clearing its own `active` flag and setting
// `restoreOnPop` (BeginTentative): errors below it are not reported and non-fatal ones stop in the
// callee, whose closing makes the caller active again.
//
// Two stacks exist. The engine's (cError) is process-wide: one compilation or run at a time; its
// frames throw CCorvScript::ErrType and record reports in the engine's message text. The tokenizer
// copy's (TraceFrame) is per thread, since fonts are looked up on any thread; its frames throw
// Corv::ErrType and never write a report.
//
// Frames live on the C++ stack: the constructor pushes, the destructor closes the frame if PassUp
// or Pop has not already done so (and, when an exception leaves the routine uncaught, first hands a
// raised error to the parent as PassUp would). Frames are strictly nested, which scoping guarantees.
#pragma once

namespace Corv {

class CErrorFrame;
class CFixedText;

struct ErrorStack {
    CErrorFrame* head = nullptr;
    bool engine = false;  // throw CCorvScript::ErrType and record reports; else Corv::ErrType
};

ErrorStack& EngineErrorStack();  // process-wide
ErrorStack& TraceErrorStack();   // one per thread

class CErrorFrame {
public:
    static constexpr int kNameSize = 100;

    CErrorFrame(ErrorStack& stack, const char* name);
    ~CErrorFrame();
    CErrorFrame(const CErrorFrame&) = delete;
    CErrorFrame& operator=(const CErrorFrame&) = delete;

    // Raises an error on this frame. Throws unless the frame is inactive and the error is not fatal;
    // then it returns (re-activating the frame when restoreOnPop is set) and the routine goes on.
    void Raise(int code);

    // The handler of a routine that caught the stack's exception: hands a raised error to the
    // parent frame, then closes this frame and throws again when the error is fatal or the parent
    // is active. Returns when the error stops here; the routine then returns its failure value.
    void PassUp();

    // Hands a raised error to the parent frame and stops it here whatever the flags say (the lenient
    // tokenizer copy stops every error inside its GetToken).
    void StopHere() {
        if (raised != 0) HandUp();
    }

    // Closes the frame: the parent becomes the stack head again, and the parent's restore-on-pop
    // and clear-override-on-pop requests are carried out. Closing twice does nothing.
    void Pop();

    // Clears `active` and sets `restoreOnPop`: the next call made from this routine is tentative.
    void BeginTentative() {
        active = 0;
        restoreOnPop = 1;
    }

    // Errors raised in the routines this frame calls are reported with `code` instead of their own.
    void SetOverride(int code, bool clearOnPop) {
        overrideCode = code;
        clearOverrideOnPop = clearOnPop ? 1 : 0;
    }

    const char* Name() const { return name; }
    bool OnStack() const { return onStack; }

    // Fields in the order every engine routine knows them.
    int raised = 0;
    int active = 1;
    int fatal = 0;
    int code = 0;
    int codeCopy = 0;
    CErrorFrame* parent = nullptr;
    int restoreOnPop = 0;
    int overrideCode = 0;
    int clearOverrideOnPop = 0;
    char name[kNameSize] = {};

private:
    [[noreturn]] void Throw(int value) const;
    bool ReportSuppressed() const;
    void HandUp();  // the parent receives this frame's error state

    ErrorStack& stack;
    int uncaughtAtEntry;
    bool onStack = true;
};

// A frame of the engine's stack.
class cError : public CErrorFrame {
public:
    explicit cError(const char* name) : CErrorFrame(EngineErrorStack(), name) {}
};

// A frame of the tokenizer copy's stack. A frame made with passUp false starts inactive: errors
// raised below it are not passed up through it (the font parser's "FontTest" frame).
class TraceFrame : public CErrorFrame {
public:
    explicit TraceFrame(const char* name, bool passUp = true) : CErrorFrame(TraceErrorStack(), name) {
        active = passUp ? 1 : 0;
    }
};

// The free-function forms of the frame operations.
inline void RaiseScriptError(CErrorFrame& frame, int code) {
    frame.Raise(code);
}
inline void PopErrorContext(CErrorFrame& frame) {
    frame.Pop();
}

// Raises code -2 with `text` as the current custom message.
void RaiseScriptText(CErrorFrame& frame, const char* text);

// Opens a frame "PassedDelete" and raises 4124 on it, so that a declaration whose error was stopped
// still fails.
void PassedDelete();

// The engine's message text: the last report of an engine frame ("Error @ [name()] report"),
// emptied before each compilation. Texts beyond its capacity (1200 bytes) are cut.
CFixedText& ScriptMessage();
const char* ScriptMessageText();
void ClearScriptMessage();
void SetScriptMessage(const char* text);
void AppendScriptMessage(const char* text);

}  // namespace Corv
