// What the control creators share: the readers of their option tables, the creation template's set-up
// and its hand-over to the thread that makes the window.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/records/ControlRecord.h"
#include "platform/base/Types.h"

namespace Corv {

class CEngineWindow;
class CEngineCore;

namespace ControlCreation::Support {

// How many values of Value and FirstValue a thread may hold at once: each call copies the value
// into the next of that many slots.
inline constexpr int kHeldValues = 16;

// The readers of the option tables. Flag: the bare word. On: bare or with a true value. Value: the
// word's value (null when absent or empty). Text: a plain search without word boundaries (quoted
// values skipped), so the word also counts inside a longer word.
bool Flag(const char* options, const char* word);
bool On(const char* options, const char* word);
const char* Value(const char* options, const char* word);
// The first of several words (tried in order) whose value is present.
const char* FirstValue(const char* options, std::initializer_list<const char*> words);
bool AnyFlag(const char* options, std::initializer_list<const char*> words);
bool Text(const char* options, const char* word);
// The position just after the word found by the plain search; null when absent.
const char* TextAt(const char* options, const char* word);
// A colour value of the first word present that parses (the colour stays when none does).
bool Colour(const char* options, std::initializer_list<const char*> words, COLORREF* colour);

// The decimal integer conversion: leading blanks, an optional sign and digits (0 without any);
// clamped to the int32 range. The floating-point conversion likewise (0 for none or a value that
// is not finite).
int32_t ToInt(const char* text);
double ToDouble(const char* text);

// The window DC's current background and text colours.
COLORREF WindowBackground(CEngineWindow& window);
COLORREF WindowText(CEngineWindow& window);

// Clears the template and writes its header: the window it sits in, the parent handle, the header
// word 4096, the type and the box. The texts it gets are freed with FreeTemplate.
void BeginTemplate(ControlRecord& request, CEngineWindow& window, int32_t type, int32_t x, int32_t y,
                   int32_t width, int32_t height);
void FreeTemplate(ControlRecord& request);
// Stages the template with the engine: the status window's thread makes the control (the send
// waits for it). The 1-based id of the new control, 0 when it was not made.
int32_t SendTemplate(CEngineCore& engine, ControlRecord& request);
// The id of a template whose window the calling thread made itself.
int32_t ResultOf(const ControlRecord& request);

// Frees the template's texts when it goes out of scope (the new record holds copies of its own).
struct TemplateTexts {
    ControlRecord& request;
    ~TemplateTexts() { FreeTemplate(request); }
};

}  // namespace ControlCreation::Support

}  // namespace Corv
