// The option built-ins: each records a named parameter in the runner's list (or the runner's name
// and value), for the host to read after the run.
#include <cstdio>

#include "script/builtins/internal/BuiltinArgs.h"
#include "script/builtins/internal/BuiltinFamilies.h"
#include "script/host/ScriptRunner.h"

namespace Corv {
namespace {

std::string HexColour(uint32_t value) {
    // Four digits is the minimum, not the maximum: 255 gives \x00ff, and a full 32-bit value takes
    // eight digits, 11 bytes with the prefix and the NUL.
    char text[16];
    snprintf(text, sizeof text, "\\x%04x", value);
    return text;
}

uint32_t Rgb(const BuiltinArgs& args) {
    return (args.Cell(0) & 0xFF) | (args.Cell(1) & 0xFF) << 8 | (args.Cell(2) & 0xFF) << 16;
}

// Indexed by -10012 - code, so the order must match the codes: -10015 gives index 3, "Width".
const char* const kIntNames[] = {"X", "Y", "ID", "Width", "Height", "W", "H"};

}  // namespace

int ExecParamBuiltin(BuiltinCall& call, CScriptRunner* runner) {
    // Without a runner nothing is recorded, but the branches still read their arguments and return
    // their size, so the stack stays balanced.
    auto text = [&](const char* name, const std::string& value) {
        if (runner != nullptr) runner->AddParam(name, value.c_str());
    };
    int code = call.code;
    if (code <= -10000 && code >= -10005) {
        const char* name = code >= -10002 ? "fgColor" : "bgColor";
        // Each name has three forms in a row: one packed colour, three channels, or a text
        // address. For -10004 the name is "bgColor" and 4 % 3 = 1 selects the channels.
        int form = (-10000 - code) % 3;
        if (form == 0) {
            BuiltinArgs args(call, {kCell});
            text(name, HexColour(args.Cell(0)));
            return static_cast<int>(args.Bytes());
        }
        if (form == 1) {
            BuiltinArgs args(call, {kCell, kCell, kCell});
            text(name, HexColour(Rgb(args)));
            return static_cast<int>(args.Bytes());
        }
        BuiltinArgs args(call, {kCell});
        text(name, args.Text(0));
        return static_cast<int>(args.Bytes());
    }
    if (code <= -10006 && code >= -10011) {
        const char* name = code >= -10007 ? "Transparent" : code >= -10009 ? "Hidden" : "ShowValue";
        // The codes go in pairs: the even one takes a flag, the odd one has no argument and means
        // "1". So -10009 sets "Hidden" and drops nothing.
        if ((-10006 - code) % 2 == 1) {
            text(name, "1");
            return 0;
        }
        BuiltinArgs args(call, {kCell});
        text(name, args.Cell(0) != 0 ? "1" : "0");
        return static_cast<int>(args.Bytes());
    }
    if (code <= -10012 && code >= -10018) {
        BuiltinArgs args(call, {kCell});
        if (runner != nullptr) runner->AddParamInt(kIntNames[-10012 - code], args.Int(0));
        return static_cast<int>(args.Bytes());
    }
    // Only the odd codes belong here, so the distance is halved: -10023 gives 4 / 2 = 2, "Text".
    // The string itself lies on the stack, a full kStringSize block, and not its address.
    if (code == -10019 || code == -10021 || code == -10023 || code == -10025) {
        static const char* const names[] = {"Name", "Style", "Text", "Label"};
        BuiltinArgs args(call, {kStringSize});
        text(names[(-10019 - code) / 2], args.String(0));
        return static_cast<int>(args.Bytes());
    }
    if (code == -3800) {
        BuiltinArgs args(call, {kCell, kCell});
        std::string name = args.Text(1);
        if (runner != nullptr) runner->SetName(name.c_str(), args.Int(0));
        return static_cast<int>(args.Bytes());
    }
    if (code == -3801) {
        BuiltinArgs args(call, {kCell, kCell});
        std::string name = args.Text(1);
        uint32_t address = args.Cell(0);
        // The returned text is dropped; the call stays for its check, which throws on a bad
        // address before anything is recorded. The runner gets the machine address as a number,
        // not the text.
        ReadTextAt(call, address);  // the address must name a text of the machine's memory
        if (runner != nullptr) runner->SetName(name.c_str(), static_cast<uintptr_t>(address));
        return static_cast<int>(args.Bytes());
    }
    return -1;
}

}  // namespace Corv
