// Mouse regions from Python: WindowGetMouseRegion gives a window its region and returns a region
// id; the region-wide settings (options, display options, drawing) and the lookup that every
// region function shares. Entries are added, read and moved in RegionEntries.cpp; the mouse state
// is read in RegionEvents.cpp.
#include "python/methods/regions/RegionCall.h"

#include <cmath>
#include <memory>
#include <new>

#include "python/methods/WindowCall.h"
#include "python/module/Convert.h"
#include "python/module/DebugOutput.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "toolkit/Corvane.h"
#include "tools/MouseRegion.h"

namespace Corv {

void RegionFail(const char* text) {
    FailCall(PyExc_AttributeError, kDebugFatal, text);
}

CMouseRegion& FindMouseRegion(const stMouseRegionClass_t& record) {
    // The registry resolves the id of a destroyed window to the shared empty window, which has no
    // region; a window closed by the program keeps its region, but has no index any more.
    CMouseRegion* region = nullptr;
    if (PyObject* id = PyLong_FromLong(record.windowId)) {
        auto* window =
            static_cast<CWindow*>(Utils::GetScriptControl(id, static_cast<int>(ObjectKind::Window), nullptr));
        Py_DECREF(id);
        if (window != nullptr && window->GetWindowIndex() > 0) region = FindMouseRegion(*window);
    } else {
        PyErr_Clear();
    }
    if (region == nullptr) RegionFail("Could not find Window attached to Mouse Region.");
    return *region;
}

std::optional<int32_t> RegionNumber(PyObject* value) {
    const PyNumberValue number = GetPyNumber(value);
    if (!number.ok) return std::nullopt;
    if (number.hasInt) return number.ivalue;
    if (!std::isfinite(number.fvalue)) return std::nullopt;
    return TruncateToInt(number.fvalue);
}

std::optional<int32_t> RegionInt(PyObject* value) {
    const PyNumberValue number = GetPyNumber(value);
    if (!number.ok || !number.hasInt) return std::nullopt;
    return number.ivalue;
}

namespace {

PyObject* WindowGetMouseRegion(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"GetWindowMouseRegion", "(id)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [&](CWindow& window, PyObject** slots) {
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        // The lookup accepted slot 0, so it is an int in the id range.
        const int32_t windowId = PyIntValue(slots[0]);
        // A destroyed window (the registry's empty window) cannot hold a region.
        if (GetMouseRegion(window, keywords.Chain()) == nullptr)
            RegionFail("Could not find Window to retreive Mouse Region object.");
        std::unique_ptr<stMouseRegionClass_t> record(new (std::nothrow) stMouseRegionClass_t{windowId});
        const int id = record != nullptr
                           ? RegisterScriptControl(static_cast<int>(ObjectKind::MouseRegion), record.get(),
                                                   CCorvane::GetMainWindow(), false)
                           : 0;
        if (id == 0) RegionFail("Could not add Mouse Region Control (memory error).");
        record.release();  // the registry holds it from now on
        return id;
    });
}

PyObject* GetMouseRegionWindowControlID(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetMouseRegionWindowControlID", "(id)", 2};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record) { return record.windowId; });
}

PyObject* MouseRegionSetOptions(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"MouseRegionSetOptions", "(id)", 1};
    return OnRecord(kSpec, args, [&](stMouseRegionClass_t& record, PyObject** slots) {
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        FindMouseRegion(record).SetOptions(keywords.Chain());
        return true;
    });
}

// The display options of one entry, or (no int index, or -10000 and below) the region's defaults.
PyObject* MouseRegionSetAutoDraw(PyObject*, PyObject* args, PyObject*) {
    static constexpr CallSpec kSpec{"MouseRegionSetAutoDraw", "(id,index,String)", 3};
    return OnRegion(kSpec, args, [](CMouseRegion& region, PyObject** slots) {
        const std::optional<int32_t> index = RegionInt(slots[1]);
        const char* text = PyTextUtf8(slots[2]);
        if (text == nullptr) text = "";
        if (index && *index > -10000) return region.SetEntryOptions(*index, text);
        return region.SetDefaultOptions(text);
    });
}

PyObject* MouseRegionAutoDraw(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionAutoDraw", "(id,[optional] index)", 2};
    return OnRegion(kSpec, args, [](CMouseRegion& region, PyObject** slots) {
        const std::optional<int32_t> index = RegionInt(slots[1]);
        return index ? region.DrawRegions(*index) : region.Draw();
    });
}

}  // namespace

std::span<const PyMethodDef> MouseRegionRows() {
    static const PyMethodDef rows[] = {
        {"WindowGetMouseRegion", KeywordEntry(WindowGetMouseRegion), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"GetMouseRegionWindowControlID", GetMouseRegionWindowControlID, METH_VARARGS, nullptr},
        {"MouseRegionSetOptions", KeywordEntry(MouseRegionSetOptions), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"MouseRegionSetAutoDraw", KeywordEntry(MouseRegionSetAutoDraw), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"MouseRegionAutoDraw", MouseRegionAutoDraw, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
