// Thread control, the console, number tests and the memory copy.
#include <cstdio>
#include <cstring>

#include "script/builtins/internal/BuiltinArgs.h"
#include "script/builtins/internal/BuiltinFamilies.h"
#include "script/diagnostics/ErrorFrame.h"
#include "script/machine/MachineMemory.h"
#include "script/machine/ScriptMachine.h"
#include "script/tokens/Token.h"

namespace Corv {
namespace {

// Appends to the caller's string when there is one, so a host can collect the output; a null
// `console` sends it to stdout.
void Print(std::string* console, const std::string& text) {
    if (console != nullptr) {
        *console += text;
        return;
    }
    // Written by size, so a NUL inside the text does not end it, and flushed at once, because text
    // from -2 need not end in a newline.
    fwrite(text.data(), 1, text.size(), stdout);
    fflush(stdout);
}

// The first token of a text read as a source of its own: a number token, or none.
bool FirstNumber(const std::string& text, int32_t& value) {
    CToken tokens;
    tokens.SetRawString(true);
    tokens.Init(text.c_str());
    const TokenRecord& token = tokens.GetToken();
    // Only the first token decides. On false, `value` stays as the caller set it.
    if (token.kind != tNumber && token.kind != tFloat) return false;
    value = token.value.integer;
    return true;
}

}  // namespace

// Plain answers go into RS. Requests that reach beyond this call, such as ending the run, are only
// recorded in `result`, `value` or `yield` for the caller to act on.
int ExecSystemBuiltin(BuiltinCall& call, std::string* console) {
    switch (call.code) {
        case -500:
            call.RS = static_cast<uint32_t>(call.slotNumber);
            return 0;
        case -501:
            call.RS = static_cast<uint32_t>(call.runningThreads);
            return 0;
        case -502:
            call.RS = ThreadSettings::kMaxSlots;
            return 0;
        case -503:
            call.yield = true;
            return 0;
        case -504: {
            BuiltinArgs args(call, {kCell});
            // Changes no setting here: the number travels back in `value`. -505 makes the same
            // request with kMaxSlots and takes no argument.
            call.result = kBuiltinSetMaxThreads;
            call.value = args.Int(0);
            return kCell;
        }
        case -505:
            call.result = kBuiltinSetMaxThreads;
            call.value = ThreadSettings::kMaxSlots;
            return 0;
        case -506: {
            BuiltinArgs args(call, {kStringSize});
            SetScriptMessage(args.String(0).c_str());
            call.result = kBuiltinEndRun;
            return kStringSize;
        }
        case -507:
            // The script's console argument list is empty: every index is outside it.
            ReturnString(call, "");
            return kCell;
        case -508:
            call.RS = 1;
            return 0;
        case -509:
            call.RS = static_cast<uint32_t>(-1);
            return 0;
        case -510: {
            BuiltinArgs args(call, {kStringSize});
            int32_t value = 0;
            call.RS = FirstNumber(args.String(0), value) ? 1 : 0;
            return kStringSize;
        }
        case -511: {
            BuiltinArgs args(call, {kCell, kCell, kCell});
            // Signed test with both bounds included: (5, 1, 5) gives 1 and (0, 1, 5) gives 0.
            // Swapped bounds, as in (5, 9, 1), give 0.
            call.RS = args.Int(1) <= args.Int(0) && args.Int(0) <= args.Int(2) ? 1 : 0;
            return static_cast<int>(args.Bytes());
        }
        case -512: {
            BuiltinArgs args(call, {kCell});
            // The argument is the address of a String, not the String itself, so one cell is
            // dropped instead of 256 bytes.
            call.RS = ReadStringAt(call, args.Cell(0)).empty() ? 1 : 0;
            return kCell;
        }
        // Drops its String unread and leaves RS as it was.
        case -513:
            return kStringSize;
        case -514:
            call.RS = 0;
            return 0;
        case -516:
            call.result = kBuiltinNothing;
            return 0;
        case -518: {
            BuiltinArgs args(call, {kCell});
            MachineThreadSettings().blocking = args.Int(0);
            return kCell;
        }
        case -3000:
            return 2 * kStringSize;
        case -2:
        case -13: {
            BuiltinArgs args(call, {kStringSize});
            std::string text = args.String(0);
            // The newline goes onto the local copy; the script's own String is not changed.
            if (call.code == -13) text += '\n';
            Print(console, text);
            return kStringSize;
        }
        case -3:
        case -4:
            return kCell;
        case -1: {
            BuiltinArgs args(call, {kCell, kCell, kCell});
            // The count is unsigned: a script's -1 becomes 4294967295, and At is asked for that
            // whole range.
            uint32_t bytes = args.Cell(2);
            uint8_t* to = call.memory.At(args.Cell(0), bytes);
            const uint8_t* from = call.memory.At(args.Cell(1), bytes);
            // Both ranges are resolved before a byte moves, so a fault leaves the memory
            // unchanged.
            if (to == nullptr || from == nullptr) BuiltinFault(call, "Address outside the machine's memory.");
            // The ranges may overlap, as when 8 bytes move from 100 to 104, which memcpy does not
            // allow.
            std::memmove(to, from, bytes);
            return static_cast<int>(args.Bytes());
        }
        case -17: {
            BuiltinArgs args(call, {kCell, kStringSize});
            int32_t value = 0;
            // A text that does not start with a number stores 0 and raises no fault.
            if (!FirstNumber(args.String(1), value)) value = 0;
            uint8_t* target = call.memory.At(args.Cell(0), kCell);
            if (target == nullptr) BuiltinFault(call, "Address outside the machine's memory.");
            StoreCell(target, static_cast<uint32_t>(value));
            call.RS = static_cast<uint32_t>(value);
            return static_cast<int>(args.Bytes());
        }
        default:
            // Cannot be mistaken for an argument size, since the sizes returned above are zero or
            // more.
            return -1;
    }
}

}  // namespace Corv
