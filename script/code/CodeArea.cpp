/*
 * Appends code words, checking the room before each push so that a failure changes nothing.
 */
#include "script/code/CodeArea.h"

#include "script/diagnostics/ErrorFrame.h"

namespace Corv {

int CodeArea::Emit(uint32_t word) {
    if (Size() + 4 > kCapacity) {
        cError frame("EmitWord");
        RaiseScriptText(frame, "Code area is full.");
    }
    words.push_back(word);
    return Size() - 4;
}

}  // namespace Corv
