/*
 * Carries a script error from the routine that raised it up through the frames of its callers.
 * Raise records the code in the current frame and throws; the catch block's PassUp copies that
 * state into the parent and either throws again or lets the routine go on. The destructor does the
 * copying for a frame that is left without a handler. The remaining functions work on the one
 * message text that engine reports are written to.
 */
#include "script/diagnostics/ErrorFrame.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "core/FixedText.h"
#include "script/CorvScript.h"
#include "script/diagnostics/ScriptErrors.h"

namespace Corv {

CFixedText& ScriptMessage() {
    static CFixedText text;
    return text;
}

ErrorStack& EngineErrorStack() {
    static ErrorStack stack{nullptr, true};
    return stack;
}

ErrorStack& TraceErrorStack() {
    thread_local ErrorStack stack{nullptr, false};
    return stack;
}

CErrorFrame::CErrorFrame(ErrorStack& owner, const char* frameName)
    : stack(owner), uncaughtAtEntry(std::uncaught_exceptions()) {
    // A plain bounded copy: frames open on every token of every font description parsed.
    const char* source = frameName != nullptr ? frameName : "";
    // At most 99 characters are kept, which leaves room for the terminator.
    const size_t length = strnlen(source, sizeof name - 1);
    std::memcpy(name, source, length);
    name[length] = 0;
    parent = stack.head;
    stack.head = this;
}

// A frame left by an exception that its routine did not catch still hands a raised error to its
// parent, so the parent's handler sees it.
CErrorFrame::~CErrorFrame() {
    // The count is compared with the one at entry because a frame may be opened while another
    // exception is already unwinding. After PassUp has closed the frame, onStack is false and
    // nothing is handed up twice.
    if (onStack && raised != 0 && std::uncaught_exceptions() > uncaughtAtEntry) HandUp();
    Pop();
}

void CErrorFrame::HandUp() {
    if (parent == nullptr) return;
    parent->codeCopy = codeCopy;
    parent->fatal = fatal;
    parent->code = code;
    parent->raised = 1;
}

bool CErrorFrame::ReportSuppressed() const {
    // The walk starts at the parent: one inactive caller at any depth silences the report, while
    // this frame's own flag has no say.
    for (const CErrorFrame* frame = parent; frame != nullptr; frame = frame->parent) {
        if (frame->active == 0) return true;
    }
    return false;
}

void CErrorFrame::Throw(int value) const {
    if (stack.engine) throw CCorvScript::ErrType{value};
    throw ErrType{value};
}

void CErrorFrame::Raise(int value) {
    // The override is applied first, so the report and the fatal test below both use the caller's
    // code.
    if (parent != nullptr && parent->overrideCode != 0) value = parent->overrideCode;
    if (stack.engine && value != kErrCustom && !ReportSuppressed()) {
        std::string message = "Error @ [";
        message += name;
        message += "()] ";
        message += GetErrorCodeText(value);
        SetScriptMessage(message.c_str());
    }
    code = value;
    codeCopy = value;
    bool isFatal = IsFatalScriptError(value);
    if (isFatal || active != 0) {
        fatal = isFatal ? 1 : 0;
        raised = 1;
        Throw(code);
    }
    // Reached when the error is not fatal and the frame is inactive. The request is cleared along
    // with the change, or the next callee's Pop would flip active back to 0.
    if (restoreOnPop != 0) {
        active = 1;
        restoreOnPop = 0;
    }
}

void CErrorFrame::PassUp() {
    if (raised == 0) return;
    HandUp();
    // The parent's flag must be read before Pop. After BeginTentative it is 0 and the error stops
    // here; Pop would already have turned it to 1, and the error would be thrown on.
    if (fatal != 0 || (parent != nullptr && parent->active != 0)) {
        int value = code;
        Pop();
        Throw(value);
    }
}

void CErrorFrame::Pop() {
    if (!onStack) return;
    onStack = false;
    if (stack.head == this) stack.head = parent;
    if (parent == nullptr) return;
    if (parent->restoreOnPop != 0) {
        parent->active = parent->active != 0 ? 0 : 1;
        parent->restoreOnPop = 0;
    }
    if (parent->clearOverrideOnPop != 0) {
        parent->overrideCode = 0;
        parent->clearOverrideOnPop = 0;
    }
}

void RaiseScriptText(CErrorFrame& frame, const char* text) {
    // The text is stored first because Raise writes no report for this code and throws on an
    // active frame.
    SetCustomMessage(text);
    frame.Raise(kErrCustom);
}

void PassedDelete() {
    cError frame("PassedDelete");
    try {
        // The table text of 4124 starts with "[LF", which makes it fatal, so PassUp throws it on
        // even to a tentative caller.
        frame.Raise(kErrProgPastDelete);
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
    }
}

const char* ScriptMessageText() {
    return ScriptMessage().GetText();
}

void ClearScriptMessage() {
    ScriptMessage().Assign("");
}

void SetScriptMessage(const char* text) {
    ScriptMessage().Assign(text);
}

void AppendScriptMessage(const char* text) {
    ScriptMessage().Append(text);
}

}  // namespace Corv
