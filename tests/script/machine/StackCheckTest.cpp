// The stack, frame and call-record checks at their edges: a program that pushes below its stack,
// pops above it, reads outside the machine's memory through its frame, returns through a corrupted
// frame or calls too deep ends with the machine's error, whichever step of a call, a routine's
// entry or its return meets the edge. The machine runs these steps together where it can; the
// cases put each edge one cell on either side of every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MachineFixture.h"
#include "script/diagnostics/ScriptErrors.h"

namespace Corv {
namespace {

constexpr uint32_t kStackBytes = ThreadSlot::kMainStackSize;
constexpr uint32_t kD0 = DataRegister(0);
constexpr uint32_t kD1 = DataRegister(1);
constexpr uint32_t kA0 = AddressRegister(0);
constexpr const char* kStackOverflow = "Stack overflow.";
constexpr const char* kOutside = "Address outside the machine's memory.";
constexpr const char* kOutsideCode = "Jump outside the code.";
constexpr const char* kCallStackOverflow = "Call stack overflow.";

uint32_t FrameOffset(int offset) {
    return static_cast<uint32_t>(offset);
}

// Ends the run and checks how: `text` null for a run to its end with `result` in the global cell
// 0, else the machine's error with that text.
void ExpectEnding(CodeMachine& m, const char* text, uint32_t result, const std::string& name) {
    SetCustomMessage("");
    m.program.globalScope->Storage()[0] = 0xEE;
    int run = m.Run(1'000'000);
    if (text == nullptr) {
        EXPECT_EQ(run, kRunOk) << name << ": " << CustomMessage();
        EXPECT_EQ(m.Global(), result) << name;
        return;
    }
    EXPECT_EQ(run, kRunError) << name;
    EXPECT_EQ(m.errorCode, kErrCustom) << name;
    EXPECT_STREQ(CustomMessage(), text) << name;
    EXPECT_EQ(m.Global() & 0xFF, 0xEEu) << name << ": the run went on after the error";
}

// A call of F(7) as the code generator writes it, by a main routine whose SP is `room` bytes above
// its stack's low end and whose BP is that SP. After the call main reads the argument cell it
// pushed back through its BP (faulting when F returned a bad BP) and stores F's result in the
// global cell 0.
//
// F is a generated routine: entry (saved BP, BP on its argument, `locals` bytes of locals), a body
// (by default: the first local = the argument), the locals dropped (`drop` bytes), the result read
// from `result` off BP into RS (a procedure, kNoResult, leaves RS at 0), BP restored and ret.
// Frame, from BP: bp+0 the argument, bp-4 the return position, bp-8 the caller's BP, bp-12 the
// first local.
constexpr int kNoResult = INT32_MIN;

struct CallCase {
    const char* name;
    uint32_t room;
    const char* text;  // the error, null for a run to its end with F's result stored
    uint32_t locals = 4;
    std::vector<uint32_t> body = {kOpLeaBp, kA0, FrameOffset(-12), kOpMovRbpi, kD0, 0, kOpMovRir, kA0, kD0};
    uint32_t drop = 4;
    int result = -12;
};

void EmitCallCase(CodeMachine& m, const CallCase& c) {
    m.Code({kOpSubr, kRegisterSP, kStackBytes - c.room, kOpMovRR, kRegisterBP, kRegisterSP, kOpMovr, kD0, 7,
            kOpPushr, kD0, kOpCall, 0});
    uint32_t target = m.Here() - 4;
    m.Code({kOpAddSp, 4, kOpMovRRs, kD0, kOpMovRbpi, kD1, FrameOffset(-4)});
    m.StoreD0();
    m.Code({kOpRet});
    m.Patch(target, m.Here());
    m.Code({kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpAddr, kRegisterBP, 8});
    if (c.locals != 0) m.Code({kOpSubr, kRegisterSP, c.locals});
    for (uint32_t word : c.body) m.Code({word});
    if (c.drop != 0) m.Code({kOpAddr, kRegisterSP, c.drop});
    if (c.result != kNoResult) m.Code({kOpMovRbpi, kD0, FrameOffset(c.result), kOpMovRsR, kD0});
    m.Code({kOpPopReg, kRegisterBP, kOpRet});
}

std::vector<uint32_t> WriteReturnPosition(uint32_t value) {
    return {kOpLeaBp, kA0, FrameOffset(-4), kOpMovr, kD0, value, kOpMovRir, kA0, kD0};
}

// Bodies of F that read the cell past the stack's end (bp+4): less a constant; compared with a
// constant and its truth tested; copied into a local; after a drop of no bytes. And bodies that
// copy a local there, and that drop their frame past the stack's end before a read (and would
// store 1 in the global cell 0 after it).
const std::vector<uint32_t> kParameterLessAConstant = {kOpMovRbpi, kD0, 4, kOpMovr, kD1, 1, kOpSub, kD0, kD1};
const std::vector<uint32_t> kParameterCompared = {kOpMovRbpi, kD0, 4,          kOpMovr, kD1,   2, kOpCmpLt,
                                                  kD0,        kD1, kOpCmpBool, kD0,     kOpJz, 0};
const std::vector<uint32_t> kCopyFromPastTheEnd = {
    kOpLeaBp, kA0, FrameOffset(-12), kOpMovRbpi, kD0, 4, kOpMovRir, kA0, kD0};
const std::vector<uint32_t> kCopyToPastTheEnd = {kOpLeaBp, kA0, 4, kOpMovRbpi, kD0, 0, kOpMovRir, kA0, kD0};
const std::vector<uint32_t> kDropThenReadPastTheEnd = {kOpAddr, kRegisterSP, 0, kOpMovRbpi, kD0, 4};
const std::vector<uint32_t> kDropPastTheEndThenRead = {
    kOpAddr, kRegisterSP, 0x1004, kOpMovRbpi, kD0, 0, kOpMovr, kD0, 1, kOpGMovr, kA0, 0, kOpMovRir, kA0, kD0};

// Bodies of F: SP moved up onto the argument; the return position moved into a word; the
// caller's BP made an address outside the memory, or the stack's end.
const std::vector<uint32_t> kDropOntoTheArgument = {kOpAddr, kRegisterSP, 8};
const std::vector<uint32_t> kReturnPositionIntoAWord = {
    kOpLeaBp, kA0, FrameOffset(-4), kOpMovRbpi, kD0, FrameOffset(-4), kOpMovr, kD1, 2, kOpAdd,
    kD0,      kD1, kOpMovRir,       kA0,        kD0};
const std::vector<uint32_t> kSavedFrameOutside = {
    kOpLeaBp, kA0, FrameOffset(-8), kOpMovr, kD0, 0x7F000000, kOpMovRir, kA0, kD0};
const std::vector<uint32_t> kSavedFrameAtTheEnd = {
    kOpLeaBp, kA0, FrameOffset(-8), kOpMovRbpi, kD0, FrameOffset(-8), kOpMovr, kD1, 4, kOpAdd,
    kD0,      kD1, kOpMovRir,       kA0,        kD0};

const CallCase kCallCases[] = {
    // On the way in: the argument, the return position, the caller's BP, the locals.
    {"NoRoomForTheArgument", 0, kStackOverflow},
    {"NoRoomForTheReturnPosition", 4, kStackOverflow},
    {"NoRoomForTheSavedFrame", 8, kStackOverflow},
    {"NoRoomForTheLocals", 12, kStackOverflow},
    {"RoomForTheWholeFrame", 16, nullptr},
    {"NoRoomForTheSavedFrameWithoutLocals", 8, kStackOverflow, 0, {}, 0, 0},
    {"RoomForAFrameWithoutLocals", 12, nullptr, 0, {}, 0, 0},
    {"LocalsWrappingTheStackPointer", kStackBytes, kStackOverflow, 0xFFFFFFF0},
    {"LocalsOfHalfTheAddressSpace", kStackBytes, kStackOverflow, 0x80000000},
    // Reads through the frame at the top of the stack: bp+0 is the stack's last cell.
    {"ParameterAtTheStacksLastCell", kStackBytes, nullptr, 4, {}, 4, 0},
    {"ParameterPastTheStacksEnd", kStackBytes, kOutside, 4, {kOpMovRbpi, kD0, 4}},
    {"ParameterAcrossTheStacksEnd", kStackBytes, kOutside, 4, {kOpMovRbpi, kD0, 2}},
    {"ResultPastTheStacksEnd", kStackBytes, kOutside, 4, {}, 4, 4},
    {"ResultFarOutside", kStackBytes, kOutside, 4, {}, 4, 0x01000000},
    {"ParameterPastTheStacksEndLessAConstant", kStackBytes, kOutside, 4, kParameterLessAConstant},
    {"ParameterPastTheStacksEndComparedAndTested", kStackBytes, kOutside, 4, kParameterCompared},
    {"CopyToPastTheStacksEnd", kStackBytes, kOutside, 4, kCopyToPastTheEnd},
    {"CopyFromPastTheStacksEnd", kStackBytes, kOutside, 4, kCopyFromPastTheEnd},
    {"ReadPastTheStacksEndAfterADrop", kStackBytes, kOutside, 4, kDropThenReadPastTheEnd},
    {"DropPastTheStacksEndBeforeARead", kStackBytes, kStackOverflow, 4, kDropPastTheEndThenRead},
    // On the way out: the locals dropped, the caller's BP and the return position popped.
    {"LocalsDroppedPastTheStacksEnd", kStackBytes, kStackOverflow, 4, {}, 0x1004},
    {"NothingLeftForTheSavedFrame", kStackBytes, kStackOverflow, 4, {}, 16, 0},
    {"NothingLeftForTheReturnPosition", kStackBytes, kStackOverflow, 4, {}, 12, 0},
    {"ReturnPositionPoppedAsTheSavedFrame", kStackBytes, kOutsideCode, 4, {}, 8, 0},
    {"ArgumentPoppedAsTheSavedFrame", kStackBytes, kStackOverflow, 0, kDropOntoTheArgument, 0, 0},
    {"ProcedureReturn", kStackBytes, nullptr, 4, {}, 4, kNoResult},
    {"ProcedureWithNothingLeftForTheReturnPosition", kStackBytes, kStackOverflow, 4, {}, 12, kNoResult},
    {"ProcedureWithoutLocalsReturn", 12, nullptr, 0, {}, 0, kNoResult},
    // A corrupted frame: the return position and the caller's BP overwritten.
    {"ReturnPositionPastTheCode", kStackBytes, kOutsideCode, 4, WriteReturnPosition(0x100000)},
    {"ReturnPositionOfAnAddress", kStackBytes, kOutsideCode, 4,
     WriteReturnPosition(MachineMemory::Address(MachineMemory::kMainStack, 64))},
    {"ProcedureReturnPositionPastTheCode", kStackBytes, kOutsideCode, 4, WriteReturnPosition(0x100000), 4,
     kNoResult},
    {"ReturnPositionInsideAWord", kStackBytes, kOutsideCode, 4, kReturnPositionIntoAWord},
    {"SavedFrameOutsideTheMemory", kStackBytes, kOutside, 4, kSavedFrameOutside},
    {"SavedFrameAtTheStacksEnd", kStackBytes, kOutside, 4, kSavedFrameAtTheEnd},
};

class CallEdges : public testing::TestWithParam<CallCase> {};

TEST_P(CallEdges, EndWithTheMachinesError) {
    const CallCase& c = GetParam();
    CodeMachine m;
    EmitCallCase(m, c);
    ExpectEnding(m, c.text, c.result == kNoResult ? 0 : 7, c.name);
}

INSTANTIATE_TEST_SUITE_P(Machine, CallEdges, testing::ValuesIn(kCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The main routine's BP on the stack's end: loads of every width through it at the edges of the
// stack's region. Below the stack lies no other mapped memory.
TEST(FrameReads, StopAtTheStacksEdges) {
    const struct {
        uint32_t op;
        int offset;
        const char* text;
    } cases[] = {
        {kOpMovRbpi, -4, nullptr},
        {kOpMovRbpi, 0, kOutside},
        {kOpMovRbpi, -2, kOutside},
        {kOpMovRbpi, -3, kOutside},
        {kOpMovRbpi, -1, kOutside},
        {kOpMovRbpi, -static_cast<int>(kStackBytes), nullptr},
        {kOpMovRbpi, -static_cast<int>(kStackBytes) - 4, kOutside},
        {kOpMovRbpiW, -2, nullptr},
        {kOpMovRbpiW, -1, kOutside},
        {kOpMovRbpiB, -1, nullptr},
        {kOpMovRbpiB, 0, kOutside},
        {kOpLeaBp, 0, nullptr},  // an address only: nothing is read
    };
    for (const auto& c : cases) {
        CodeMachine m;
        m.Code({kOpMovRR, kRegisterBP, kRegisterSP, kOpMovr, kD0, 3, c.op, kD0, FrameOffset(c.offset),
                kOpMovr, kD0, 7});
        m.StoreD0();
        m.Code({kOpRet});
        ExpectEnding(m, c.text, 7, std::to_string(c.op) + " at bp" + std::to_string(c.offset));
    }
}

// Calls deeper than the call records, the register banks or the stack allow: main calls F(7), F
// calls itself after `beforeTheCall`.
TEST(DeepCalls, EndWithTheMachinesError) {
    const std::vector<uint32_t> kFrameWithArgument = {
        kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpAddr, kRegisterBP, 8,
        kOpSubr,  kRegisterSP, 400,      kOpMovRbpi,  kD0,         0,       kOpPushr,    kD0};
    const struct {
        const char* name;
        std::vector<uint32_t> beforeTheCall;
        const char* text;
    } cases[] = {
        {"CallRecords", {}, kCallStackOverflow},
        {"DataRegisterWindows", {kOpMovr, DataRegister(200), 1}, kCallStackOverflow},
        {"AddressRegisterWindows", {kOpMovr, AddressRegister(300), 1}, kCallStackOverflow},
        {"DataRegisterWindowsOfPushedRegisters",
         {kOpMovr, DataRegister(200), 1, kOpPushr, DataRegister(200)},
         kCallStackOverflow},
        {"DataRegisterWindowsOfArguments",
         {kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpAddr, kRegisterBP, 8, kOpMovr,
          DataRegister(200), 1, kOpPushr, DataRegister(200)},
         kCallStackOverflow},
        {"StackOfFrames",
         {kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpSubr, kRegisterSP, 400},
         kStackOverflow},
        {"StackOfFramesWithArguments", kFrameWithArgument, kStackOverflow},
    };
    for (const auto& c : cases) {
        CodeMachine m;
        m.Code({kOpMovr, kD0, 7, kOpPushr, kD0, kOpCall, 0});
        uint32_t target = m.Here() - 4;
        m.Code({kOpRet});
        uint32_t routine = m.Here();
        m.Patch(target, routine);
        for (uint32_t word : c.beforeTheCall) m.Code({word});
        m.Code({kOpCall, routine, kOpRet});
        ExpectEnding(m, c.text, 0, c.name);
    }
}

// A recursion that runs out of stack, from every offset of its frame: the stack ends at each step
// of a call and a routine's entry in turn (the argument, the return position, the caller's BP,
// the locals). main moves SP to `room` bytes above the stack's low end and calls F(7); F saves
// BP, takes 400 bytes of locals when it has them, and calls itself with its argument.
TEST(DeepCalls, RunOutOfStackAtEveryStepOfACall) {
    const struct {
        const char* name;
        std::vector<uint32_t> entry;
        uint32_t frameBytes;  // per call: argument, return position, saved BP, locals
    } routines[] = {
        {"WithoutArgumentsOrLocals", {kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP}, 12},
        {"WithLocalsOnly",
         {kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpSubr, kRegisterSP, 400},
         412},
        {"WithArguments",
         {kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpAddr, kRegisterBP, 8},
         12},
        {"WithArgumentsAndLocals",
         {kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpAddr, kRegisterBP, 8, kOpSubr,
          kRegisterSP, 400},
         412},
    };
    for (const auto& routine : routines) {
        for (uint32_t offset = 0; offset < routine.frameBytes; offset += 4) {
            CodeMachine m;
            m.Code({kOpSubr, kRegisterSP, kStackBytes - 3000 - offset, kOpMovr, kD0, 7, kOpPushr, kD0,
                    kOpCall, 0});
            uint32_t target = m.Here() - 4;
            m.Code({kOpRet});
            uint32_t f = m.Here();
            m.Patch(target, f);
            for (uint32_t word : routine.entry) m.Code({word});
            m.Code({kOpPushr, kD0, kOpCall, f, kOpRet});
            ExpectEnding(m, kStackOverflow, 0, std::string(routine.name) + " " + std::to_string(offset));
        }
    }
}

// Programs as users write them: each sets `before` to 7 first and would set `after` after the
// call that never returns.
TEST(DeepRecursion, EndsWithTheMachinesError) {
    const struct {
        const char* name;
        const char* program;
        const char* status;
    } cases[] = {
        {"WithoutEnd",
         "Var before, after : Integer;\nFunction Down(n : Integer) : Integer;\n"
         "Begin If n < 0 Then Down = 0; Else Down = Down(n + 1) + 1; End;\n"
         "Begin before = 7; after = Down(0); End;",
         "Error: Call stack overflow."},
        {"WithAStringLocal",
         "Var before, after : Integer;\nFunction Down(n : Integer) : Integer;\nVar s : String;\n"
         "Begin s = \"x\"; Down = Down(n + 1); End;\nBegin before = 7; after = Down(0); End;",
         "Error: Stack overflow."},
        {"PassingAString",
         "Var before, after : Integer;\nProcedure Down(s : String, n : Integer);\n"
         "Begin Down(s, n + 1); End;\nBegin before = 7; Down(\"text\", 0); after = 1; End;",
         "Error: Stack overflow."},
        {"InAThread",
         "Var before, after : Integer;\nFunction Down(n : Integer) : Integer;\nVar s : String;\n"
         "Begin s = \"x\"; Down = Down(n + 1); End;\n"
         "Thread Deep;\nBegin after = Down(0); End;\n"
         "Begin before = 7; Deep; Repeat Until ThreadsActive() < 1; End;",
         "Error: Stack overflow."},
    };
    for (const auto& c : cases) {
        ScriptRun run = RunScript(c.program, 10'000'000);
        ASSERT_TRUE(run.compiled) << c.name << ": " << run.message << " / " << CustomMessage();
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.Int("before"), 7) << c.name;
        EXPECT_EQ(run.Int("after"), 0) << c.name;
    }
}

}  // namespace
}  // namespace Corv
