// Error frames: reports, tentative calls, override codes and pass-up.
#include <gtest/gtest.h>

#include <string>

#include "script/CorvScript.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"

namespace Corv {
namespace {

// The reports print the column one higher than it is stored, while GetErrorCodeText prints it as
// it stands: with (3, 4) a raised error reads "col 5" and GetErrorCodeText reads "Col 4".
void SetPosition(int line, int errorColumn) {
    ScriptTokenCounters().line = line;
    ScriptTokenCounters().errorColumn = errorColumn;
}

// A routine with its own frame that raises `code`, with the handler every routine has.
int Callee(int code) {
    // This frame opens on top of the caller's, so what the caller asked for beforehand (tentative
    // call, override code) governs how the error leaves here. The result tells the ways out apart:
    // 1 when Raise came back, 0 when PassUp did, and an exception when the error travels on.
    cError frame("Callee");
    try {
        frame.Raise(code);
        return 1;  // an inactive frame's non-fatal error lets the routine go on
    } catch (const CCorvScript::ErrType&) {
        frame.PassUp();
    }
    return 0;
}

TEST(ScriptErrors, ReportsOfTableCodesAndUnknownCodes) {
    ClearScriptMessage();
    SetPosition(3, 4);
    cError frame("GetToken");
    EXPECT_THROW(frame.Raise(kErrTokenBadToken), CCorvScript::ErrType);
    EXPECT_STREQ(ScriptMessageText(),
                 "Error @ [GetToken()] Line #3 (col 5):\n"
                 "--> Couldn't resolve input stream (i.e. bad token).\n"
                 "(error name = err_token_bad_token)\n");
    // A code without a table entry is shown in decimal and hex: 4123 is 4096 + 27, hence 0x101b.
    EXPECT_STREQ(GetErrorCodeText(4123), "Line #3 (Col 4): Unknown Error #4123 (0x101b).");
    char small[16];
    // Text that is too long is cut to fit with its terminator: 15 characters and the null fill the
    // 16 bytes.
    EXPECT_STREQ(GetErrorCodeText(4123, small, sizeof small), "Line #3 (Col 4)");
    SetCustomMessage("custom words");
    EXPECT_STREQ(GetErrorCodeText(-2), "custom words");
    EXPECT_STREQ(FormatErrorLine(ScriptErrorTableText(4116)),
                 "Line #3 (col 5):\n"
                 "--> Vars start with numbers or contain certain characers such as '%%', '#', '!', etc.\n"
                 "(error name = err_bar_bad_varstring)\n");
}

TEST(ScriptErrors, FatalCodesAreThoseMarkedF) {
    for (int code : {4098, 4107, 4100, 1, -4, 4124}) EXPECT_TRUE(IsFatalScriptError(code)) << code;
    for (int code : {4102, 4108, 4114, 4123, -2, 0}) EXPECT_FALSE(IsFatalScriptError(code)) << code;
}

TEST(ErrorFrames, CustomMessagesNeverReachTheMessageText) {
    ClearScriptMessage();
    SetCustomMessage("free text");
    cError frame("Routine");
    // The text was cleared above, so finding it still empty shows that this raise throws without
    // writing a report.
    EXPECT_THROW(frame.Raise(kErrCustom), CCorvScript::ErrType);
    EXPECT_STREQ(ScriptMessageText(), "");
}

TEST(ErrorFrames, ErrorsPassUpToAnActiveCaller) {
    cError caller("Caller");
    try {
        Callee(kErrTokenBadToken);
        ADD_FAILURE() << "the error must travel up to an active caller";
    } catch (CCorvScript::ErrType e) {
        EXPECT_EQ(static_cast<int>(e), 4108);
    }
    // The callee's frame is gone once the handler has run, yet the error stays recorded in the
    // caller's frame, which is the head again.
    EXPECT_EQ(caller.raised, 1);
    EXPECT_EQ(caller.code, 4108);
    EXPECT_EQ(EngineErrorStack().head, &caller);
}

TEST(ErrorFrames, TentativeCallsStopNonFatalErrorsSilently) {
    ClearScriptMessage();
    // A known text is put in place first, so that a report written by the stopped error would show
    // up as a change.
    SetScriptMessage("previous report");
    cError caller("Caller");
    caller.BeginTentative();
    EXPECT_EQ(Callee(kErrTokenBadToken), 0);  // stopped in the callee's handler
    EXPECT_STREQ(ScriptMessageText(), "previous report");
    EXPECT_EQ(caller.active, 1);  // closing the callee made the caller active again
    EXPECT_EQ(caller.restoreOnPop, 0);

    // A fatal error still travels to the top.
    caller.BeginTentative();
    // The first call used up the tentative state, so it was begun again; the fatal code gets
    // through PassUp all the same.
    EXPECT_THROW(Callee(kErrTokenEolInt), CCorvScript::ErrType);
    EXPECT_EQ(caller.fatal, 1);
    EXPECT_EQ(caller.active, 1);
}

TEST(ErrorFrames, AnInactiveFrameGoesOnAfterANonFatalError) {
    cError frame("Routine");
    frame.BeginTentative();
    // One BeginTentative covers one error: this raise returns, records nothing and makes the frame
    // active again, so the same code throws the next time.
    EXPECT_NO_THROW(frame.Raise(kErrTokenBadToken));
    EXPECT_EQ(frame.active, 1);
    EXPECT_EQ(frame.raised, 0);
    EXPECT_THROW(frame.Raise(kErrTokenBadToken), CCorvScript::ErrType);
}

TEST(ErrorFrames, OverrideCodesReplaceTheCalleesCode) {
    ClearScriptMessage();
    SetPosition(1, 0);
    cError caller("HandleVarDecl");
    // The override is set on the caller before the call; the callee raises 4108, but 4121 arrives
    // here, and the report carries the override's name too.
    caller.SetOverride(kErrVarExpectedType, true);
    try {
        Callee(kErrTokenBadToken);
        ADD_FAILURE();
    } catch (CCorvScript::ErrType e) {
        EXPECT_EQ(static_cast<int>(e), 4121);
    }
    EXPECT_NE(std::string(ScriptMessageText()).find("err_var_expected_type"), std::string::npos);
    EXPECT_EQ(caller.overrideCode, 0);  // cleared when the callee's frame closed
}

TEST(ErrorFrames, OnlyTheLastReportIsKept) {
    SetPosition(7, 1);
    for (int code : {4102, 4103}) {
        cError frame("GetNumber");
        EXPECT_THROW(frame.Raise(code), CCorvScript::ErrType);
    }
    std::string message = ScriptMessageText();
    EXPECT_EQ(message.find("err_token_unknown_char"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so the text must begin with
    // the second report, not have it appended to the first.
    EXPECT_EQ(message.rfind("Error @ [GetNumber()] Line #7 (col 2):", 0), 0u);
    EXPECT_NE(message.find("err_token_not_number"), std::string::npos);
}

TEST(ErrorFrames, PassedDeleteFailsTheDeclaration) {
    cError caller("HandleVarDecl");
    // PassedDelete is given no frame; the error lands in the innermost open one, so a caller's
    // frame has to be open here.
    EXPECT_THROW(PassedDelete(), CCorvScript::ErrType);
    EXPECT_EQ(caller.code, 4124);
    EXPECT_EQ(EngineErrorStack().head, &caller);
}

TEST(TraceFrames, ThrowTheReadersTypeAndLeaveTheEngineAlone) {
    ClearScriptMessage();
    TraceFrame outer("FontTest");
    {
        TraceFrame inner("GetToken");
        EXPECT_EQ(TraceErrorStack().head, &inner);
        EXPECT_THROW(inner.Raise(kErrTokenBadToken), ErrType);
        try {
            // PassUp works from the code that the Raise above left in the inner frame, so that
            // raise has to come first; the outer frame then receives 4108.
            inner.PassUp();
            ADD_FAILURE() << "the outer frame asks for errors to be passed up";
        } catch (ErrType e) {
            EXPECT_EQ(static_cast<int>(e), 4108);
        }
    }
    EXPECT_EQ(TraceErrorStack().head, &outer);
    EXPECT_EQ(outer.code, 4108);
    EXPECT_STREQ(ScriptMessageText(), "");
    // Trace frames are linked on a stack of their own: even with the outer one still open, the
    // engine's stack is empty.
    EXPECT_EQ(EngineErrorStack().head, nullptr);
}

}  // namespace
}  // namespace Corv
