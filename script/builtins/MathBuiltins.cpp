// Math, colour, random numbers, time and the debug line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/base/Clock.h"
#include "script/builtins/internal/BuiltinArgs.h"
#include "script/builtins/internal/BuiltinFamilies.h"
#include "script/diagnostics/ErrorFrame.h"

namespace Corv {
namespace {

// RS is a plain 32-bit word, so a float result travels as its bit pattern, not as a converted
// number.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// One draw of 15 bits, as the generator gives on every platform the numbers were designed for.
uint32_t Draw() {
    return static_cast<uint32_t>(rand()) & 0x7FFF;
}

uint32_t RandomNumber() {
    // Separate statements fix the order of the draws, so a seed gives a repeatable number. r1
    // fills bits 16 to 30, r2 bits 1 to 15 and r3 bit 0; the largest result is 2147483647, never
    // negative as an int.
    uint32_t r1 = Draw();
    uint32_t r2 = Draw();
    uint32_t r3 = Draw();
    return r1 * 65536 + r2 * 2 + r3 % 2;
}

// Truncation toward zero, saturating: a value outside the int range (or not a number) has no
// truncation of its own.
int32_t Truncate(float value) {
    if (std::isnan(value)) return 0;
    // INT32_MAX has no exact float, so the test uses 2^31, which has one. The cast below is
    // undefined for values outside the range, hence the tests come first.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

// Returns the argument bytes for the caller to drop. 0 means handled without arguments, while -1
// tells ExecuteBuiltin to try the next family, so the two must not be mixed up.
int ExecMathBuiltin(BuiltinCall& call) {
    switch (call.code) {
        case -3600:
        case -3601:
        case -3602: {
            BuiltinArgs args(call, {kCell});
            float x = args.Float(0);
            float r = call.code == -3600 ? std::sin(x) : call.code == -3601 ? std::cos(x) : std::sqrt(x);
            call.RS = Bits(r);
            return kCell;
        }
        case -3603: {
            BuiltinArgs args(call, {kCell});
            call.RS = static_cast<uint32_t>(Truncate(args.Float(0)));
            return kCell;
        }
        case -3604: {
            uint32_t r1 = Draw();
            uint32_t r2 = Draw();
            uint32_t r3 = Draw();
            // The same 31-bit number as RandomNumber builds, divided by 2^31. The 65536.0 makes
            // the sum a double, which holds all 31 bits until the final cast to float.
            double value = ((r1 % 65536) * 65536.0 + r2 * 2 + r3 % 2) / 2147483648.0;
            call.RS = Bits(static_cast<float>(value));
            return 0;
        }
        case -3605: {
            BuiltinArgs args(call, {kCell});
            call.RS = Bits(static_cast<float>(args.Int(0)));
            return kCell;
        }
        case -3705: {
            BuiltinArgs args(call, {kCell, kCell, kCell});
            // The first argument goes into the lowest byte: 255, 128, 0 gives 0x0080FF. Only the
            // low 8 bits of each count, so 300 acts as 44.
            call.RS = (args.Cell(0) & 0xFF) | (args.Cell(1) & 0xFF) << 8 | (args.Cell(2) & 0xFF) << 16;
            return static_cast<int>(args.Bytes());
        }
        case -1000: {
            BuiltinArgs args(call, {kCell});
            srand(args.Cell(0));
            return kCell;
        }
        case -1001:
            call.RS = RandomNumber();
            return 0;
        case -1002: {
            BuiltinArgs args(call, {kCell});
            // The argument is the highest result, not the count: 9 gives a range of 10 and numbers
            // from 0 to 9.
            uint32_t range = args.Cell(0) + 1;  // 0 for -1: every 32-bit number is in range
            uint32_t number = RandomNumber();
            call.RS = range != 0 ? number % range : number;
            return kCell;
        }
        case -1003:
            call.RS = static_cast<uint32_t>(static_cast<uint64_t>(time(nullptr)));
            return 0;
        case -1004:
            // Only the low 32 bits are kept, so the count starts again after about 49.7 days.
            call.RS = static_cast<uint32_t>(Platform::ClockMs());
            return 0;
        case -1005: {
            BuiltinArgs args(call, {kCell});
            char text[32];
            // At most 9 + 11 characters and the NUL, which fits in 32. RS is left as it was.
            snprintf(text, sizeof text, "Debug -- %d", args.Int(0));
            SetScriptMessage(text);
            return kCell;
        }
        default:
            return -1;
    }
}

}  // namespace Corv
