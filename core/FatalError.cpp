/*
 * Builds the fault text piece by piece, shows it in a box and hands the same text back, so the
 * caller can pass on exactly what the user saw.
 */
#include "core/FatalError.h"

#include "platform/user/User.h"

namespace Corv {

CTextString ShowFatalError(const char* title, const char* message, const char* sourceFile, int line) {
    CTextString text;
    if (!message && !sourceFile) {
        text = "Empty Except Msg.";
        return text;
    }
    text += message;
    text += "\n\nFile: ";
    text += sourceFile;
    text += "\nLine: ";
    text.AppendInt(line);
    text += "\n\nProgram execution will discontinue";
    MessageBoxA(nullptr, text.GetText(), title ? title : "Program Exception Error", MB_ICONERROR | MB_OK);
    return text;
}

}  // namespace Corv
