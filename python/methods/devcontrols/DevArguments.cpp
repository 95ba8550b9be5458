/*
 * Turns Python values into the labels, colours, bitmaps and settings that dev panels take, and
 * reports the ones it cannot read. Readers come in two layers: ReadBitmapArgument returns a
 * failure text and leaves the reporting to its caller, while ReadBitmapOrWarn, ReadNextY and
 * ReadBgColours send theirs through Warn. ApplyConfigKeywords builds on these readers and passes
 * each setting to the panel through OnPanelThread, one keyword at a time. Python objects are read
 * before that step, so the panel calls work on plain C++ values.
 */
#include "python/methods/devcontrols/DevArguments.h"

#include <utility>

#include "core/Bitmap.h"
#include "python/methods/ControlArgs.h"
#include "python/methods/devcontrols/DevPanelAccess.h"
#include "python/module/BitmapSource.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/FilePath.h"
#include "python/module/OptionText.h"

namespace Corv::DevArgs {

namespace {

constexpr const char* kRejectedArrayText =
    "Bitmap file (.jpg,.png, etc.) could not be loaded.  It either was not found or was corrupted.";
constexpr const char* kNotValidText =
    "Bitmap was not valid.  Either it was not found, was empty, or was corrupted.";
constexpr const char* kNotABitmapText =
    "Bitmap must be a valid bitmap or path to a bitmap image (.bmp,.png,.jpg, etc.)";

// Both tests are needed: a bitmap may have no pixels at all, or be marked invalid.
// ReadBitmapArgument relies on this for its final verdict.
bool Usable(const CBitmap& bitmap) {
    return bitmap.GetData() != nullptr && !bitmap.isInvalid();
}

// The pixels a bitmap object or an array describes, copied into out.
const char* CopySource(PyObject* value, CBitmap& out) {
    // The two early returns cover values that cannot serve as a source. A null result just means
    // that no such error arose; out may still be empty, and the caller checks it with Usable.
    const BitmapSource source = GetBitmapSource(value, true);
    if (source.rejected) return kRejectedArrayText;
    if (!source.valid) return kNotABitmapText;
    CBitmap converted;
    const CBitmap* bitmap = CopyCreateBitmap(source, converted, false);
    // When the conversion wrote into the local bitmap, its pixels can be moved out. Otherwise the
    // pointer leads to a bitmap owned elsewhere, which is copied pixel by pixel into fresh memory;
    // a failed allocation or copy empties out, so no half-filled image is left.
    if (bitmap == &converted)
        out = std::move(converted);
    else if (Usable(*bitmap) &&
             (!CBitmap::Alloc(bitmap->width, bitmap->height, out) || !out.CopyFrom(*bitmap)))
        out.Free();
    return nullptr;
}

}  // namespace

CTextString LabelText(PyObject* value, bool invalidWhenEmpty) {
    CTextString text = GetPyText(value).text;
    // Text that was not a str arrives here as empty too, so it gets the same replacement.
    if (invalidWhenEmpty && text.IsEmpty()) text = kInvalidText;
    return text;
}

Creator::Creator(PyObject* const* slots, int labelSlot, bool invalidWhenEmpty, PyObject* kwargs)
    : label(LabelText(slots[labelSlot], invalidWhenEmpty)) {
    // The label is read by the initialiser above before the keywords are processed into this
    // object, whose chain the creators later pass on.
    ProcessKeywords(slots, keywords, kwargs);
}

void Warn(int32_t level, const char* text, WarnLine line) {
    // The text goes in as an argument to "%s", so a percent sign in it is printed and not taken as
    // a format.
    if (line == WarnLine::Bare)
        ReportLine(level, text);
    else
        Report(level, "%s", text);
    FuncWarning(PyExc_AttributeError, "%s", text);
}

const char* ReadBitmapArgument(PyObject* value, CBitmap& out) {
    // Cleared first, so each failing path below leaves no earlier image behind.
    out.Free();
    if (const OptionalText path = GetPyPath(value); path.present) {
        // An empty path skips the load and falls to the check below, giving the "not valid" text.
        // The load's error code is not looked at either: a failed load shows as an unusable
        // bitmap.
        if (!path.text.IsEmpty()) {
            int error = 0;
            out = ReadImageFileUnlocked(path.text.GetText(), &error);
        }
    } else if (const char* failure = CopySource(value, out)) {
        return failure;
    }
    if (Usable(out)) return nullptr;
    out.Free();
    return kNotValidText;
}

bool ReadBitmapOrWarn(PyObject* value, CBitmap& out, WarnLine line) {
    const char* failure = ReadBitmapArgument(value, out);
    if (failure != nullptr) Warn(kDebugWarning, failure, line);
    return failure == nullptr;
}

std::optional<int32_t> ReadNextY(PyObject* value) {
    const std::optional<int32_t> y = NumberArgument(value);
    // The reason is reported here, so callers just stop when they get nothing.
    if (!y) Warn(kDebugError, "Y Value needs to be an integer or float value.");
    return y;
}

BgColours ReadBgColours(PyObject* first, PyObject* second, const char* firstUnknownText, WarnLine line) {
    BgColours colours;
    // For "nosuch,blue" the pair is found, the first stays invalid and the second is blue; the
    // whole text is then tried as one colour below. A colour the pair did supply is kept.
    if (GetColorPair(first, colours.first, colours.second)) {
        if (!colours.first.isValid())
            Warn(kDebugWarning, "Dev bgColor was not set because the first color was not recognized as a color.",
                 line);
        if (!colours.second.isValid())
            Warn(kDebugWarning, "The second color specified was not recognized as a color.", line);
    }
    if (!colours.first.isValid()) {
        colours.first = GetPyRgbColor(first, RgbColor{});
        if (!colours.first.isValid()) Warn(kDebugWarning, firstUnknownText, line);
    }
    // Consulted when no pair gave a usable second colour. Failure is silent here, so callers must
    // expect an invalid second colour.
    if (!colours.second.isValid()) colours.second = GetPyRgbColor(second, RgbColor{});
    return colours;
}

void ApplyConfigKeywords(const CDevPanelRef& panel, PyObject* kwargs) {
    // The switch below goes by position in this list, so a name added or moved needs its case
    // changed with it.
    static const char* const kNames[] = {"loc",        "location",  "bgcolor",   "bgbitmap", "ypos",
                                         "autoclosex", "autoclose", "closeable", "topbar",   nullptr};
    // Shared by all keywords of the call and changed by topbar midway: topbar=False, bgcolor="red"
    // sets red without the bar, while bgcolor="red", topbar=False sets it with the bar.
    bool showBar = true;
    ForEachKeyword(kwargs, kNames, [&](int index, const char*, PyObject* value) {
        switch (index) {
            case 0:
            case 1:
                if (const PyPointValue at = GetPyPoint(value); at.valid)
                    OnPanelThread([&] { return panel.SetLocation(at.x, at.y); });
                else
                    Warn(kDebugError, "Location value must be an x,y pair of type list, tuple, array, etc.");
                break;
            case 2:
                // Text is left to the panel, which looks up the names itself; other values are
                // read as a colour here, and one that is not a colour is passed over without a
                // warning.
                if (const char* names = PyTextUtf8(value)) {
                    OnPanelThread([&] { return panel.SetBgColorByName(names, showBar); });
                } else if (const RgbColor colour = GetPyRgbColor(value, RgbColor{}); colour.isValid()) {
                    OnPanelThread([&] { return panel.SetBgColor(colour, showBar); });
                }
                break;
            case 3: {
                CBitmap bitmap;
                if (const char* failure = ReadBitmapArgument(value, bitmap))
                    Warn(kDebugError, failure);
                else
                    OnPanelThread([&] { return panel.SetBgBitmap(bitmap, showBar, kwNone); });
                break;
            }
            case 4:
                if (const std::optional<int32_t> y = NumberArgument(value))
                    OnPanelThread([&] { return panel.SetNextY(*y); });
                break;
            case 5: {
                // Anything but a bool counts as True, here and in the three flags that follow.
                const bool allow = BoolOr(value, true);
                OnPanelThread([&] { return panel.AllowAutoClose(allow); });
                break;
            }
            case 6: {
                const bool on = BoolOr(value, true);
                OnPanelThread([&] { return panel.SetAutoClose(on); });
                break;
            }
            case 7: {
                const bool show = BoolOr(value, true);
                OnPanelThread([&] { return panel.ShowCloseButton(show, false); });
                break;
            }
            case 8:
                showBar = BoolOr(value, true);
                break;
            default:
                break;
        }
    });
}

}  // namespace Corv::DevArgs
