// The mouse state of a region from Python: the read-and-clear flags (an event, a new highlight or
// selection, a drag step or end), the current and last highlight and selection, and the region's
// own update step. The region moves its state after every event of its window on the GUI thread;
// its lock keeps these reads whole.
#include "python/methods/regions/RegionCall.h"

#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"
#include "tools/MouseRegion.h"

namespace Corv {

namespace {

// Each function below takes the region id and one more argument, which it ignores.
template <auto Read>
PyObject* ReadRegion(const char* name, PyObject* args) {
    const CallSpec spec{name, "(id,temp)", 2};
    return OnRegion(spec, args, [](CMouseRegion& region, PyObject**) { return Read(region); });
}

// A last highlight or selection names an entry only while it is below the entry count.
int32_t WhileHeld(int32_t value, const CMouseRegion& region) {
    return value < region.Count() ? value : -1;
}

PyObject* MouseRegionUpdatePoints(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) {
        region.Update();
        return true;
    }>("MouseRegionUpdatePoints", args);
}

PyObject* MouseRegionResetSelected(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.ResetSelected(); }>("MouseRegionResetSelected",
                                                                                   args);
}

PyObject* MouseRegionEventReady(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.EventReady(); }>("MouseRegionEventReady",
                                                                                args);
}

PyObject* MouseRegionHighlightChanged(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.HighlightChanged().has_value(); }>(
        "MouseRegionHighlightChanged", args);
}

PyObject* MouseRegionSelectionChanged(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.SelectionChanged().has_value(); }>(
        "MouseRegionSelectionChanged", args);
}

PyObject* MouseRegionMouseDragEvent(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.MouseDragEvent().valid; }>(
        "MouseRegionMouseDragEvent", args);
}

PyObject* MouseRegionMouseDragEnded(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.MouseDragEnded().valid; }>(
        "MouseRegionMouseDragEnded", args);
}

PyObject* MouseRegionGetCurrentHighlight(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.Highlight(); }>(
        "MouseRegionGetCurrentHighlight", args);
}

PyObject* MouseRegionGetCurrentSelection(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return region.Selection(); }>(
        "MouseRegionGetCurrentSelection", args);
}

PyObject* MouseRegionGetLastHighlight(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return WhileHeld(region.LastHighlight(), region); }>(
        "MouseRegionGetLastHighlight", args);
}

PyObject* MouseRegionGetLastSelected(PyObject*, PyObject* args) {
    return ReadRegion<[](CMouseRegion& region) { return WhileHeld(region.LastSelection(), region); }>(
        "MouseRegionGetLastSelected", args);
}

// Only True switches the filter on: with it on, the window does not also report the clicks and
// moves that the region takes.
PyObject* MouseRegionKillPassedEvents(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionKillPassedEvents", "(id,bool)", 2};
    return OnRegion(kSpec, args, [](CMouseRegion& region, PyObject** slots) {
        region.KillPassedEvents(IsPyTrue(slots[1]));
        return true;
    });
}

}  // namespace

std::span<const PyMethodDef> MouseRegionEventRows() {
    static const PyMethodDef rows[] = {
        {"MouseRegionUpdatePoints", MouseRegionUpdatePoints, METH_VARARGS, nullptr},
        {"MouseRegionResetSelected", MouseRegionResetSelected, METH_VARARGS, nullptr},
        {"MouseRegionEventReady", MouseRegionEventReady, METH_VARARGS, nullptr},
        {"MouseRegionHighlightChanged", MouseRegionHighlightChanged, METH_VARARGS, nullptr},
        {"MouseRegionSelectionChanged", MouseRegionSelectionChanged, METH_VARARGS, nullptr},
        {"MouseRegionMouseDragEvent", MouseRegionMouseDragEvent, METH_VARARGS, nullptr},
        {"MouseRegionMouseDragEnded", MouseRegionMouseDragEnded, METH_VARARGS, nullptr},
        {"MouseRegionGetCurrentHighlight", MouseRegionGetCurrentHighlight, METH_VARARGS, nullptr},
        {"MouseRegionGetCurrentSelection", MouseRegionGetCurrentSelection, METH_VARARGS, nullptr},
        {"MouseRegionGetLastHighlight", MouseRegionGetLastHighlight, METH_VARARGS, nullptr},
        {"MouseRegionGetLastSelected", MouseRegionGetLastSelected, METH_VARARGS, nullptr},
        {"MouseRegionKillPassedEvents", MouseRegionKillPassedEvents, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
