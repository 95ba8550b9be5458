/*
 * Reads control options and carries a filled creation template to the thread that makes the
 * window. A creator takes words and values from its option string, converts them, fills a
 * ControlRecord begun by BeginTemplate and passes it to SendTemplate. The outcome comes back
 * inside that same record, where ResultOf turns it into an id.
 */
#include "controls/creation/internal/CreationSupport.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "controls/creation/ControlCreation.h"
#include "engine/base/EngineMessage.h"
#include "engine/host/EngineCore.h"
#include "engine/windows/EngineWindow.h"
#include "options/OptionString.h"
#include "platform/win32.h"

namespace Corv::ControlCreation::Support {

bool Flag(const char* options, const char* word) {
    return options != nullptr && OptionString::HasOption(options, word);
}

bool On(const char* options, const char* word) {
    return options != nullptr && OptionString::IsOptionOn(options, word);
}

// The option reader hands its values out in one per-thread buffer; a creator holds several values
// at once, so each is copied into a ring of its own.
const char* Value(const char* options, const char* word) {
    const char* value = options != nullptr ? OptionString::GetOptionValue(options, word) : nullptr;
    if (value == nullptr) return nullptr;
    thread_local std::string ring[kHeldValues];
    thread_local int next = 0;
    std::string& slot = ring[next];
    // Slots are reused in turn, so the 17th value a thread reads overwrites the first, whose
    // pointer is then no longer good. Absent words return earlier and use no slot.
    next = (next + 1) % kHeldValues;
    slot = value;
    return slot.c_str();
}

const char* FirstValue(const char* options, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (const char* value = Value(options, word)) return value;
    return nullptr;
}

bool AnyFlag(const char* options, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (Flag(options, word)) return true;
    return false;
}

bool Text(const char* options, const char* word) {
    return TextAt(options, word) != nullptr;
}

const char* TextAt(const char* options, const char* word) {
    return options != nullptr ? OptionString::FindAnyText(options, word, nullptr, nullptr) : nullptr;
}

bool Colour(const char* options, std::initializer_list<const char*> words, COLORREF* colour) {
    for (const char* word : words) {
        int32_t packed = 0;
        // A value that does not parse passes the turn to the next word, though it has used up a
        // ring slot. The mask below drops the top byte: a packed -1 becomes 0xFFFFFF.
        if (const char* value = Value(options, word);
            value != nullptr && OptionString::ParseColorValue(value, packed)) {
            *colour = static_cast<COLORREF>(packed) & 0xFFFFFF;
            return true;
        }
    }
    return false;
}

int32_t ToInt(const char* text) {
    if (text == nullptr) return 0;
    errno = 0;
    // Stops at the first non-digit and saturates on overflow, so the clamps also hold for longer
    // numbers: "12px" gives 12, "3000000000" gives 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

double ToDouble(const char* text) {
    if (text == nullptr) return 0;
    const double value = std::strtod(text, nullptr);
    // Too large a number is not clamped as in ToInt: "1e999" reads as infinity and gives 0.
    return std::isfinite(value) ? value : 0;
}

COLORREF WindowBackground(CEngineWindow& window) {
    HDC dc = window.GetDrawingDc();
    return dc != nullptr ? GetBkColor(dc) : GetSysColor(COLOR_WINDOW);
}

COLORREF WindowText(CEngineWindow& window) {
    HDC dc = window.GetDrawingDc();
    return dc != nullptr ? GetTextColor(dc) : GetSysColor(COLOR_WINDOWTEXT);
}

void BeginTemplate(ControlRecord& request, CEngineWindow& window, int32_t type, int32_t x, int32_t y,
                   int32_t width, int32_t height) {
    request.window = &window;
    request.parentHandle = window.Handle();
    request.engine = window.Engine();
    request.headerWord = 4096;
    request.SetType(type);
    request.x = x;
    request.y = y;
    request.width = width;
    request.height = height;
    // ResultOf takes a negative id as not made, so a template nobody fills in yields 0.
    request.id = -1;
    request.userId = 0;
    request.hasUserId = 0;
    request.ownerWrapper = nullptr;
}

void FreeTemplate(ControlRecord& request) {
    request.FreeTexts();
}

int32_t SendTemplate(CEngineCore& engine, ControlRecord& request) {
    RegisterCreationSteps();
    // The send returns only after the receiver has handled the message, so the caller's record can
    // go by address and be read right after.
    SendMessageW(engine.Status().Window(), kEngineMessage, kSubCreate, reinterpret_cast<LPARAM>(&request));
    return ResultOf(request);
}

int32_t ResultOf(const ControlRecord& request) {
    // Record ids start at 0; adding 1 keeps 0 free for failure, so id 4 gives 5.
    return request.creationFailed || request.id < 0 || request.handle == nullptr ? 0 : request.id + 1;
}

}  // namespace Corv::ControlCreation::Support
