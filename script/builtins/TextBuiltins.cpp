// Text building: String results of at most 254 characters; the four that end in a number may
// reach 255 (their text part is cut at 254 before the number is added).
#include <cstdio>
#include <string>

#include "script/builtins/internal/BuiltinArgs.h"
#include "script/builtins/internal/BuiltinFamilies.h"

namespace Corv {
namespace {

std::string Decimal(int32_t value) {
    return std::to_string(value);
}

// Six decimals, so 1.5 gives "1.500000". The largest float needs 39 digits before the point; with
// sign, point, decimals and NUL that is 48 characters, which fits the buffer.
std::string Fixed(float value) {
    char text[64];
    snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// The text, cut at 254 characters, then the number; at most 255 characters in all.
std::string TextThenNumber(const std::string& text, const std::string& number) {
    // A text of 254 characters and "-12" join to 257 and are cut to 255, which keeps only the
    // minus sign. With 250 characters the number stays whole.
    std::string joined = text.substr(0, 254) + number;
    if (joined.size() > 255) joined.resize(255);
    return joined;
}

// The arguments have been copied into `text` by the time this runs, so building the result below
// SP cannot disturb their reading.
int Result(BuiltinCall& call, const BuiltinArgs& args, const std::string& text, size_t limit = 254) {
    ReturnString(call, text, limit);
    return static_cast<int>(args.Bytes());
}

}  // namespace

// The size list of each case mirrors the stack: kStringSize is a String passed by value and read
// with String(i), kCell a number or a char pointer followed with Text(i).
int ExecTextBuiltin(BuiltinCall& call) {
    switch (call.code) {
        case -5: {
            BuiltinArgs args(call, {kCell, kCell});
            uint32_t target = args.Cell(0);
            // The source is copied out before the target is written, so the two may overlap. RS
            // then names the target itself, and no temporary String is built.
            WriteStringAt(call, target, args.Text(1), 254);
            call.RS = target;
            return static_cast<int>(args.Bytes());
        }
        case -6: {
            BuiltinArgs args(call, {kCell});
            return Result(call, args, args.Text(0));
        }
        case -7: {
            BuiltinArgs args(call, {kCell, kCell});
            // The limit of 255 must be passed on: with the default, a text of 254 characters
            // followed by 7 would lose the 7.
            return Result(call, args, TextThenNumber(args.Text(0), Decimal(args.Int(1))), 255);
        }
        case -8: {
            BuiltinArgs args(call, {kStringSize, kCell});
            // The second text has priority: 250 and 10 characters give the first 244 of the left
            // text and all 10 of the right.
            return Result(call, args, JoinTexts(args.String(0), args.Text(1)));
        }
        case -10: {
            BuiltinArgs args(call, {kCell, kStringSize});
            return Result(call, args, JoinTexts(args.Text(0), args.String(1)));
        }
        case -11: {
            BuiltinArgs args(call, {kStringSize, kStringSize});
            return Result(call, args, JoinTexts(args.String(0), args.String(1)));
        }
        case -15: {
            BuiltinArgs args(call, {kCell, kCell});
            return Result(call, args, JoinTexts(args.Text(0), args.Text(1)));
        }
        case -16: {
            BuiltinArgs args(call, {kCell});
            return Result(call, args, Decimal(args.Int(0)));
        }
        case -18: {
            BuiltinArgs args(call, {kCell, kCell});
            // Here the number leads and the plain limit cuts the tail: 12 before a text of 300
            // characters keeps 252 of them.
            return Result(call, args, Decimal(args.Int(0)) + args.Text(1));
        }
        case -19: {
            BuiltinArgs args(call, {kCell, kStringSize});
            return Result(call, args, Decimal(args.Int(0)) + args.String(1));
        }
        case -20: {
            BuiltinArgs args(call, {kCell});
            // Only the low byte counts, so 321 (0x141) gives "A".
            char character = static_cast<char>(args.Cell(0) & 0xFF);
            // A NUL character makes an empty text, as "%c" into a C text would.
            return Result(call, args, character != 0 ? std::string(1, character) : std::string());
        }
        case -21: {
            BuiltinArgs args(call, {kCell, kStringSize});
            return Result(call, args, Fixed(args.Float(0)) + args.String(1));
        }
        case -22: {
            BuiltinArgs args(call, {kCell, kCell});
            return Result(call, args, Fixed(args.Float(0)) + args.Text(1));
        }
        case -9: {
            BuiltinArgs args(call, {kStringSize, kCell});
            return Result(call, args, TextThenNumber(args.String(0), Decimal(args.Int(1))), 255);
        }
        case -23: {
            BuiltinArgs args(call, {kStringSize, kCell});
            return Result(call, args, TextThenNumber(args.String(0), Fixed(args.Float(1))), 255);
        }
        case -24: {
            BuiltinArgs args(call, {kCell, kCell});
            return Result(call, args, TextThenNumber(args.Text(0), Fixed(args.Float(1))), 255);
        }
        default:
            return -1;
    }
}

}  // namespace Corv
