// The arguments the dev-controls functions share: label texts, the bitmap argument, background
// colours and the panel settings given as keywords, and the warnings they give for bad values.
// Python thread only, under the interpreter lock.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <optional>

#include "core/RgbColor.h"
#include "core/TextString.h"
#include "python/module/KeywordArgs.h"
#include "python/module/Numbers.h"

namespace Corv {

class CBitmap;
class CDevPanelRef;

namespace DevArgs {

inline constexpr const char* kInvalidText = "<invalid text>";

// The text of a str (anything else: empty); with invalidWhenEmpty an empty text becomes
// "<invalid text>".
CTextString LabelText(PyObject* value, bool invalidWhenEmpty);

// A creator's arguments, read once: the label (or text, title, item names) at labelSlot as
// LabelText reads it, then the call's keyword options. Not copyable: the options point into it.
struct Creator {
    Creator(PyObject* const* slots, int labelSlot, bool invalidWhenEmpty, PyObject* kwargs);
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;

    const char* Label() const { return label.GetText(); }
    const ckw& Options() const { return keywords.Chain(); }

    CTextString label;
    KeywordArgs keywords;
};

// A flag that counts only when it is a true bool (True, or a numpy bool holding true).
inline bool IsTrue(PyObject* value) {
    return IsPyTrue(value);
}
// A bool gives its value; anything else (a missing argument included) the fallback.
inline bool BoolOr(PyObject* value, bool fallback) {
    return IsPyBool(value) ? IsPyTrue(value) : fallback;
}

// How a warning's debug line reads: behind the function-name prefix, as reports do, or the bare
// text (the background and bitmap functions of the toolkit's own panel).
enum class WarnLine { Prefixed, Bare };

// A debug line at the level and a Python warning of category AttributeError, with the same text.
void Warn(int32_t level, const char* text, WarnLine line = WarnLine::Prefixed);

// The bitmap argument: a path to an image file, a bitmap object or a numpy array. On success out
// holds the pixels (a copy: the caller's objects may change while the panel uses them) and the
// result is null; otherwise out is empty and the result is the failure's text.
const char* ReadBitmapArgument(PyObject* value, CBitmap& out);
// The same, a failure warned about at level Warning and given as false.
bool ReadBitmapOrWarn(PyObject* value, CBitmap& out, WarnLine line = WarnLine::Prefixed);

// The y of the next control: a number, or a warning at level Error and nothing.
std::optional<int32_t> ReadNextY(PyObject* value);

// The colours of a background: a text "name1,name2", or a first and a second colour value. An
// unknown name in a pair is warned about (the first with the panel's "not set" text, the second
// with its own); a first colour that is still not recognised once the first argument was read as
// a colour value is warned about with firstUnknownText. So an unknown first name of a pair gives
// two warnings: the pair's, then the outcome's. All at level Warning.
struct BgColours {
    RgbColor first;
    RgbColor second;
};
BgColours ReadBgColours(PyObject* first, PyObject* second, const char* firstUnknownText,
                        WarnLine line = WarnLine::Prefixed);

// The panel settings of the keyword arguments, in the order written: loc or location, bgcolor,
// bgbitmap, ypos, autoclosex, autoclose, closeable and topbar (which decides whether the later
// bgcolor and bgbitmap show the panel's bar). Other keys are ignored.
void ApplyConfigKeywords(const CDevPanelRef& panel, PyObject* kwargs);

}  // namespace DevArgs

}  // namespace Corv
