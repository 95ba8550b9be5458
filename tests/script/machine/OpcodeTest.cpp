// The machine on hand-written code: single instructions, results stored into global cells.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "MachineFixture.h"
#include "script/code/Opcode.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/diagnostics/ScriptErrors.h"
#include "script/machine/ScriptMachine.h"
#include "script/symbols/CompileContext.h"

namespace Corv {
namespace {

struct BinaryCase {
    const char* name;
    Opcode op;
    uint32_t a;
    uint32_t b;
    uint32_t result;
};

const BinaryCase kBinaries[] = {
    {"ModUnsigned", kOpMod, 7, 2, 1},
    {"ModOfMinusOneIsUnsigned", kOpMod, 0xFFFFFFFF, 2, 1},
    {"CmpLtIsUnsigned", kOpCmpLt, 0xFFFFFFFF, 0, 0},
    {"CmpGtIsUnsigned", kOpCmpGt, 0xFFFFFFFF, 0, 1},
    {"DivIsSigned", kOpDiv, static_cast<uint32_t>(-7), 2, static_cast<uint32_t>(-3)},
    {"MulWraps", kOpMul, 0x10000, 0x10000, 0},
    {"SubWraps", kOpSub, 0, 1, 0xFFFFFFFF},
    {"FloatCompare", kOpFCmpGt, 0xBF800000 /* -1.0f */, 0, 0},
    {"FloatAdd", kOpFAdd, 0x3FC00000 /* 1.5f */, 0x40000000 /* 2.0f */, 0x40600000 /* 3.5f */},
    {"OrLogical", kOpOrl, 0, 5, 1},
};

class Binaries : public testing::TestWithParam<BinaryCase> {};

// On data registers and on address registers: the machine has a handler of its own for the
// common register forms, and both must agree.
TEST_P(Binaries, StoreTheirResult) {
    const BinaryCase& c = GetParam();
    for (bool addressRegisters : {false, true}) {
        CodeMachine m;
        m.Binary(c.op, c.a, c.b, addressRegisters);
        m.Code({kOpRet});
        EXPECT_EQ(m.Run(), kRunOk) << addressRegisters;
        EXPECT_EQ(m.Global(), c.result) << addressRegisters;
    }
}

INSTANTIATE_TEST_SUITE_P(Machine, Binaries, testing::ValuesIn(kBinaries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Machine, NotExecutedOpcodeHalts) {
    for (uint32_t op : {uint32_t{kOpXor}, uint32_t{kOpCmpLe}, uint32_t{9}, uint32_t{70}, uint32_t{0xFFFF}}) {
        CodeMachine m;
        m.Code({kOpMovr, DataRegister(0), 1, op, DataRegister(0), DataRegister(0), kOpRet});
        ClearScriptMessage();
        EXPECT_EQ(m.Run(), kRunHalted) << op;
        EXPECT_STREQ(ScriptMessageText(), "SoftExit: Unknown Opcode");
    }
}

TEST(Machine, ControlLeavingTheCodeIsAnError) {
    struct {
        const char* name;
        std::initializer_list<uint32_t> code;
    } cases[] = {
        {"jump past the end", {kOpJmp, 400}},
        {"jump into a word", {kOpJmp, 2}},
        {"running off the end", {kOpMovr, DataRegister(0), 1}},
        {"truncated instruction", {kOpMovr, DataRegister(0)}},
        {"return with nothing pushed in a call",
         {kOpCall, 8, kOpPopReg, kRegisterBP, kOpPopReg, kRegisterBP, kOpRet}},
    };
    for (const auto& c : cases) {
        CodeMachine m;
        m.Code(c.code);
        int result = m.Run();
        EXPECT_TRUE(result == kRunError || result == kRunHalted) << c.name << " " << result;
    }
}

// A jump may land on any word, an operand word included: that word runs as an opcode.
TEST(Machine, JumpOntoAnOperandWordRunsItAsAnInstruction) {
    CodeMachine m;
    // movr d0, <ret>; jmp to the immediate of the movr, which is the word of `ret`.
    m.Code({kOpMovr, DataRegister(0), kOpRet, kOpJmp, 8});
    EXPECT_EQ(m.Run(), kRunOk);
}

// The machine runs some pairs of instructions as one step (a constant load and the operation
// after it, a truth test and its jump, a routine's entry and exit, the clean-up after a call); the
// budget still counts each instruction, also when it ends between the two of a pair.
TEST(Machine, BudgetCountsBothInstructionsOfAPair) {
    const uint32_t d0 = DataRegister(0);
    const uint32_t d1 = DataRegister(1);
    CodeMachine jumps;
    jumps.Code({kOpMovr, d0, 0, kOpMovr, d1, 5, kOpAdd, d0, d1,  // d0 = 5
                kOpCmpBool, d0, kOpJz, 0});                      // d0 = 1, not taken
    int firstJump = jumps.program.code.Size() - 4;
    jumps.Code({kOpMovr, d1, 0, kOpCmpLt, d0, d1,  // d0 = 1 < 0 = 0
                kOpCmpBool, d0, kOpJz, 0});        // taken, past the next line
    int secondJump = jumps.program.code.Size() - 4;
    jumps.Code({kOpMovr, d0, 99});
    int end = jumps.program.code.Size();
    jumps.program.code.Patch(firstJump, static_cast<uint32_t>(end));
    jumps.program.code.Patch(secondJump, static_cast<uint32_t>(end));
    jumps.StoreD0();
    jumps.Code({kOpRet});

    // main: push 7, call F, d0 = RS; F returns its argument.
    CodeMachine call;
    call.Code({kOpMovr, d0, 7, kOpPushr, d0, kOpCall, 0});
    int target = call.program.code.Size() - 4;
    call.Code({kOpAddSp, 4, kOpMovRRs, d0});
    call.StoreD0();
    call.Code({kOpRet});
    call.program.code.Patch(target, static_cast<uint32_t>(call.program.code.Size()));
    call.Code({kOpPushr, kRegisterBP, kOpMovRR, kRegisterBP, kRegisterSP, kOpAddr, kRegisterBP, 8, kOpMovRbpi,
               d0, 0, kOpMovRsR, d0, kOpPopReg, kRegisterBP, kOpRet});

    struct {
        CodeMachine& machine;
        uint64_t instructions;
        uint32_t result;
    } cases[] = {{jumps, 12, 0}, {call, 15, 7}};
    for (auto& c : cases) {
        for (uint64_t budget = 1; budget <= c.instructions + 2; ++budget) {
            c.machine.program.globalScope->Storage()[0] = 0xEE;
            int result = c.machine.Run(budget);
            EXPECT_EQ(result, budget < c.instructions ? kRunError : kRunOk)
                << c.instructions << " " << budget;
            if (result == kRunOk) {
                EXPECT_EQ(c.machine.Global(), c.result);
            }
        }
    }
}

// The instructions after the first of a step of several keep their own handlers: a jump onto
// one runs from there.
TEST(Machine, JumpIntoAStepOfSeveralInstructionsRunsFromThere) {
    const uint32_t d0 = DataRegister(0);
    const uint32_t d1 = DataRegister(1);
    CodeMachine m;
    // BP = SP; push 40; then bp-4 - 2 as one step, entered at the constant's load.
    m.Code({kOpMovRR, kRegisterBP, kRegisterSP, kOpMovr, d0, 40, kOpPushr, d0, kOpMovr, d0, 1000, kOpJmp, 0});
    uint32_t jump = m.Here() - 4;
    m.Code({kOpMovRbpi, d0, static_cast<uint32_t>(-4)});
    m.Patch(jump, m.Here());
    m.Code({kOpMovr, d1, 2, kOpSub, d0, d1});
    m.StoreD0();
    m.Code({kOpRet});
    EXPECT_EQ(m.Run(), kRunOk);
    EXPECT_EQ(m.Global(), 998u);
}

// A routine's exit sequence at the main routine's level ends the run like its `ret`.
TEST(Machine, RoutineExitInTheMainRoutineEndsTheRun) {
    const uint32_t d0 = DataRegister(0);
    CodeMachine m;
    m.Code({kOpMovRR, kRegisterBP, kRegisterSP, kOpMovr, d0, 5, kOpPushr, d0, kOpPushr, d0, kOpMovr, d0, 9});
    m.StoreD0();
    m.Code({kOpAddr, kRegisterSP, 4, kOpMovRbpi, d0, static_cast<uint32_t>(-4), kOpMovRsR, d0, kOpPopReg,
            kRegisterBP, kOpRet, kOpMovr, d0, 1});
    m.StoreD0();
    m.Code({kOpRet});
    EXPECT_EQ(m.Run(), kRunOk);
    EXPECT_EQ(m.Global(), 9u);
}

TEST(Machine, UnknownBuiltinEndsTheRunWithRangeError) {
    CodeMachine m;
    m.Code({kOpCall, static_cast<uint32_t>(-99999), kOpRet});
    EXPECT_EQ(m.Run(), kRunRangeError);
    EXPECT_STREQ(CustomMessage(), "Range Error on User Function");
    EXPECT_EQ(m.builtins.codes, std::vector<int>{-99999});
}

TEST(Machine, NarrowStoresWriteOnlyTheirBytes) {
    CodeMachine m;
    m.Code({kOpMovr, DataRegister(0), 0xFFFFFFFF});
    m.StoreD0(0);
    m.StoreD0(4);
    m.Code({kOpMovr, DataRegister(1), 0x1234, kOpGMovr, AddressRegister(0), 0, kOpMovRirW, AddressRegister(0),
            DataRegister(1), kOpGMovr, AddressRegister(0), 4, kOpMovRirB, AddressRegister(0), DataRegister(1),
            kOpRet});
    EXPECT_EQ(m.Run(), kRunOk);
    EXPECT_EQ(m.Global(0), 0xFFFF1234u);
    EXPECT_EQ(m.Global(4), 0xFFFFFF34u);
}

TEST(Machine, RegisterWindowsMoveWithCalls) {
    // main: d3 = 5; call f; d4 = RS; the globals 0 and 4 = d3, d4. f: d0 = 9 in its own window.
    CodeMachine m;
    m.Code({kOpMovr, DataRegister(3), 5, kOpCall, 0});
    int target = m.program.code.Size() - 4;
    m.Code({kOpMovRRs, DataRegister(4), kOpMovRR, DataRegister(0), DataRegister(3)});
    m.StoreD0(0);
    m.Code({kOpMovRR, DataRegister(0), DataRegister(4)});
    m.StoreD0(4);
    m.Code({kOpRet});
    m.program.code.Patch(target, static_cast<uint32_t>(m.program.code.Size()));
    m.Code({kOpMovr, DataRegister(0), 9, kOpMovRsR, DataRegister(0), kOpRet});
    EXPECT_EQ(m.Run(), kRunOk);
    EXPECT_EQ(m.Global(0), 5u);  // the callee's d0 lies above the caller's d3
    EXPECT_EQ(m.Global(4), 9u);
}

}  // namespace
}  // namespace Corv
