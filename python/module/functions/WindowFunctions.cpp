// The module functions that create windows and bitmaps for Python, convert colours and control the
// toolkit's defaults file and update timer. (The quick form, the colour selector and the image-view
// help window join this family when their tools exist.)
#include "python/module/PythonApi.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/Bitmap.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordIds.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/DispatchCall.h"
#include "python/module/FilePath.h"
#include "python/module/InterpreterLock.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/OptionTextSource.h"
#include "python/module/functions/ModuleFunctions.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr const char* kBitmapNotFoundText =
    "Could not find Bitmap: Not a pycorv Bitmap, or supported Array that can be converted to a bitmap.";

struct WindowPlace {
    int32_t x = 50;
    int32_t y = 50;
    int32_t width = 1200;
    int32_t height = 800;
};

// "LocX", "LocY", "SizeX", "SizeY" of the option text, where present.
void ReadPlaceWords(const OptionReader& reader, WindowPlace& place) {
    reader.GetIntEx("LocX", place.x);
    reader.GetIntEx("LocY", place.y);
    reader.GetIntEx("SizeX", place.width);
    reader.GetIntEx("SizeY", place.height);
}

void ReadPlaceKeywords(const kwTable& table, WindowPlace& place) {
    if (const auto* at = table.Get<kwValue::IntPair>(kwId::At)) {
        place.x = at->x;
        place.y = at->y;
    }
    if (const auto* width = table.Get<int32_t>(kwId::Width))
        place.width = *width;
    else if (const auto* widthF = table.Get<float>(kwId::WidthF))
        place.width = TruncateToInt(*widthF);
    if (const auto* height = table.Get<int32_t>(kwId::Height))
        place.height = *height;
    else if (const auto* heightF = table.Get<float>(kwId::HeightF))
        place.height = TruncateToInt(*heightF);
}

// The interactive placement: 10 pixels from the desktop's right edge, shown, kept open on close
// and above other windows.
void PlaceInteractive(CWindow& window) {
    const PackedPair desktop = CCorvane::GetDesktopSize();
    const int32_t outerWidth = window.GetWindowWidth(true);
    window.SetPos(PackedLow(desktop) - outerWidth - 10, PackedHigh(window.GetWindowSize()));
    window.Show(true);
    window.KeepOpenOnClose(true);
    window.SetTopMost(true);
}

bool NewWindowBody(PyObject** slots, PyObject* kwargs, int32_t& id) {
    const OptionalText title = GetPyText(slots[0]);
    CCorvane::GetStaticCorvane();
    WindowPlace place;
    KeywordArgs keywords;
    ProcessKeywords(slots, keywords, kwargs);
    kwTable table;
    kwTable::Fill(keywords.Chain(), table);
    if (const bool* full = table.Get<bool>(kwId::FullScreen); full != nullptr && *full) {
        const PackedPair desktop = CCorvane::GetDesktopSize();
        place.width = PackedLow(desktop);
        place.height = PackedHigh(desktop);
    }
    const CCallOptions options(keywords.optText);
    const bool hasOptions = !keywords.optText.IsEmpty();
    bool interactive = false;
    if (hasOptions) {
        interactive = options.Reader().GetBool(";Interact;Interactive", false);
        ReadPlaceWords(options.Reader(), place);
    }
    ReadPlaceKeywords(table, place);
    if (hasOptions) {
        // The option text wins over the keywords. It also holds the words size= and at= write for
        // themselves, ahead of or behind the caller's own words by the order of the keywords: the
        // caller's own words are read last, so they win whatever that order.
        ReadPlaceWords(options.Reader(), place);
        const CTextString written = WrittenOptText(slots, kwargs);
        ReadPlaceWords(CCallOptions(written).Reader(), place);
    }
    // The toolkit lets a size node win over the size it is given; a size keyword's node is restated
    // with the size weighed here, so an option object's SizeX still wins over size=(w, h).
    if (table.Has(kwId::Size) && keywords.list.count < kKeywordNodeCapacity)
        keywords.list.Add(kw::Size(place.width, place.height));
    if (!title.text.IsEmpty() && keywords.list.count < kKeywordNodeCapacity)
        keywords.list.Add(kw::Title(title.text.GetText()));
    CWindow* window = CCorvane::NewWindow(place.x, place.y, place.width, place.height, keywords.Chain());
    if (interactive && window != nullptr) PlaceInteractive(*window);
    id = RegisterWindow(window, window, false);
    return true;
}

PyObject* NewWindowEntry(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{
        "Corvane::NewWindow()", "Corvane::NewWindow()() - Parse returned fail. --> Unknown Error.", "", 0};
    return RunDirect(
        kSpec, args,
        [&](PyObject** slots, PyObject*&) -> PyObject* {
            int32_t id = 0;
            NewWindowBody(slots, kwargs, id);
            return PyLong_FromLong(id);
        },
        [] { return PyLong_FromLong(0); });
}

PyObject* ReadImageFileBody(PyObject** slots, PyObject* kwargs) {
    const OptionalText path = GetPyPath(slots[0]);
    KeywordArgs keywords;
    ProcessKeywords(slots, keywords, kwargs);
    const CCallOptions options(keywords.optText);
    const bool noError = !keywords.optText.IsEmpty() && options.Reader().GetBool("NoError", false);
    if (path.text.IsEmpty()) {
        Report(noError ? kDebugInfo : kDebugError, "Input bitmap path was empty.");
        return PyLong_FromLong(0);
    }
    int error = 0;
    CBitmap bitmap = ReadImageFileUnlocked(path.text.GetText(), &error);
    if (bitmap.GetData() == nullptr || bitmap.isInvalid()) {
        if (!noError) FailCall(PyExc_AttributeError, kDebugError, kBitmapNotFoundText);
        Report(kDebugInfo, "%s", kBitmapNotFoundText);
        return PyLong_FromLong(0);
    }
    // Freed here, pixels and all, when the registry cannot take it (MemoryError).
    auto owned = std::make_unique<CBitmap>(std::move(bitmap));
    CCorvane::GetStaticCorvane();
    const int id = RegisterScriptControl(static_cast<int>(ObjectKind::Bitmap), owned.get(),
                                         CCorvane::GetMainWindow(), false);
    owned.release();  // the registry's now
    CanceledFlag.store(false);
    return PyLong_FromLong(id);
}

PyObject* ReadImageFile(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr DirectSpec kSpec{
        "Global::ReadImageFile",
        "Global::ReadImageFile() - Parse returned fail. --> Global::ReadImageFile(filename)", "", 0};
    return RunDirect(
        kSpec, args, [&](PyObject** slots) { return ReadImageFileBody(slots, kwargs); },
        [] { return PyLong_FromLong(0); });
}

PyObject* ColorList(const RgbColor& colour) {
    return Py_BuildValue("[iii]", colour.r, colour.g, colour.b);
}

PyObject* GetColor(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetColor", "(color string)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        const OptionalText name = GetPyText(slots[0]);
        bool found = false;
        const RgbColor colour = CCorvane::GetColor(name.text.GetText(), &found);
        return found ? ColorList(colour) : ColorList({255, 255, 255});
    });
}

// A number as an int (a real one truncated toward zero); nothing for anything else.
std::optional<int32_t> WholeNumber(PyObject* value) {
    const PyNumberArg number = ReadNumber(value);
    if (!number.IsNumber()) return std::nullopt;
    return number.AsInt();
}

PyObject* FromHSL(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"FromHSL", "(degrees)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        const std::optional<int32_t> degrees = WholeNumber(slots[0]);
        if (!degrees) {
            FailCall(PyExc_AttributeError, kDebugFatal, "degrees value must be an integer or float value.");
        }
        return ColorList(RgbColor::FromHue(*degrees));
    });
}

PyObject* SetDefaultsFile(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetDefaultsFile", "(file string)", 1};
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        const OptionalText path = GetPyPath(slots[0]);
        if (path.text.IsEmpty()) return PyLong_FromLong(0);
        // Reads the file (and the image files it names) with the lock released, as ReadImageFile.
        Unlocked([&] { CCorvane::SetDefaultsFile(path.text.GetText()); });
        return PyLong_FromLong(1);
    });
}

PyObject* DisableDefaults(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DisableDefaults", "()", 0};
    return DispatchCall(kSpec, args, [](PyObject**) -> PyObject* {
        CCorvane::DisableDefaults();
        Py_RETURN_TRUE;
    });
}

PyObject* DisplayDefaultPaths(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        "DisplayDefaultPaths", "DisplayDefaultPaths() - Parse returned fail. --> Need DisplayDefaultPaths()",
        "", 0};
    return RunDirect(
        kSpec, args,
        [](PyObject**, PyObject*&) -> PyObject* {
            CCorvane::DisplayDefaultPaths();
            fflush(stdout);
            Py_RETURN_TRUE;
        },
        [] { Py_RETURN_TRUE; });
}

PyObject* SetWinTimerUpdateMs(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetWinTimerUpdateMs", "(update_ms)", 1};
    // An object result: the text thrown for a non-number is raised (AttributeError), where a
    // plain bool result would have turned it into a silent False.
    return DispatchCall(kSpec, args, [](PyObject** slots) -> PyObject* {
        const std::optional<int32_t> ms = WholeNumber(slots[0]);
        if (!ms) {
            FailCall(nullptr, kDebugWarning, "Incoming value was not a number.");
        }
        return PyBool_FromLong(CCorvane::SetWinTimerUpdateMs(*ms) ? 1 : 0);
    });
}

template <class F>
PyCFunction Entry(F function) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

constexpr const char* kComment = "--comment--";

}  // namespace

std::span<const PyMethodDef> WindowFunctionRows() {
    static const PyMethodDef rows[] = {
        {"NewWindow", Entry(NewWindowEntry), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"ReadImageFile", Entry(ReadImageFile), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"GetColor", GetColor, METH_VARARGS, kComment},
        {"FromHSL", FromHSL, METH_VARARGS, nullptr},
        {"SetDefaultsFile", SetDefaultsFile, METH_VARARGS, kComment},
        {"DisableDefaults", DisableDefaults, METH_VARARGS, nullptr},
        {"DisplayDefaultPaths", DisplayDefaultPaths, METH_VARARGS, kComment},
        {"SetWinTimerUpdateMs", SetWinTimerUpdateMs, METH_VARARGS, kComment},
    };
    return rows;
}

}  // namespace Corv
