// The entries of a mouse region from Python: adding points and rectangles (one at a time, or from
// a list or numpy array), reading them back, moving them and giving them bound boxes; the entry
// count, the drawing order and user values.
#include "python/module/NumpyApi.h"

#include "python/methods/regions/RegionCall.h"

#include "python/methods/WindowCall.h"
#include "python/methods/pictures/PointArrays.h"
#include "python/module/Convert.h"
#include "python/module/KeywordArgs.h"
#include "python/module/MethodFamilies.h"
#include "tools/MouseRegion.h"

namespace Corv {

namespace {

constexpr const char* kNotSizeNumbers =
    "One or more input values (x,y,width,height) were not integer or float values.";
constexpr const char* kNotIndex = "Index was not a valid integer.";
constexpr const char* kNotPosition = "X or Y value was not a valid integer or float value.";

struct Box {
    int32_t x, y, w, h;
};

// Four numbers from slots[0..3]; a missing or other argument fails with text.
Box BoxArgument(PyObject** slots, const char* text) {
    int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<int32_t> value = RegionNumber(slots[i]);
        if (!value) RegionFail(text);
        values[i] = *value;
    }
    return Box{values[0], values[1], values[2], values[3]};
}

int32_t IndexArgument(PyObject* value) {
    const std::optional<int32_t> index = RegionInt(value);
    if (!index) RegionFail(kNotIndex);
    return *index;
}

bool Add(CMouseRegion& region, bool point, const Box& box, const ckw& options) {
    return (point ? region.AddPoint(box.x, box.y, box.w, box.h, options)
                  : region.AddRegion(box.x, box.y, box.w, box.h, options)) >= 0;
}

PyObject* MouseRegionAddPoint(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"MouseRegionAddPoint", "(id,x,y,w,h,type)", 6};
    return OnRecord(kSpec, args, [&](stMouseRegionClass_t& record, PyObject** slots) {
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        const Box box = BoxArgument(slots + 1, kNotSizeNumbers);
        return Add(FindMouseRegion(record), IsPyTrue(slots[5]), box, keywords.Chain());
    });
}

// A region holds at most kMaxEntries entries, so rows of an array beyond that could never be
// added: only the first ones are read, and cut tells that the others were left out (the call then
// answers as it does for a list whose last items found no room). Lists are read whole, so a bad
// item anywhere is reported.
PyObject* RowsThatFit(PyObject* source, bool& cut) {
    cut = false;
    if (source != nullptr && NumpyReadyFor(source) && PyArray_Check(source)) {
        PyArrayObject* array = reinterpret_cast<PyArrayObject*>(source);
        cut = PyArray_NDIM(array) >= 1 && PyArray_DIM(array, 0) > CMouseRegion::kMaxEntries;
        if (cut) return PySequence_GetSlice(source, 0, CMouseRegion::kMaxEntries);
    }
    Py_XINCREF(source);
    return source;
}

// True when every rectangle found room in the region (also for empty data), False when the region
// filled up on the way: from a list or an array alike.
PyObject* MouseRegionAddPoints(PyObject*, PyObject* args, PyObject* kwargs) {
    static constexpr CallSpec kSpec{"MouseRegionAddPoints", "(id,loc data,type)", 3};
    return OnRecord(kSpec, args, [&](stMouseRegionClass_t& record, PyObject** slots, PyObject*& slot) {
        KeywordArgs keywords;
        ProcessKeywords(slots, keywords, kwargs);
        const bool point = IsPyTrue(slots[2]);
        bool cut = false;
        PyObject* source = RowsThatFit(slots[1], cut);
        if (source == nullptr) {
            slot = PyExc_MemoryError;  // the slice's own error is pending
            return false;
        }
        PyRectBuffer buffer;
        int count = 0;
        const CTextString message =
            ReadRectArray(buffer, source, point ? "add_point()" : "add_regions()", count);
        Py_DECREF(source);
        if (!message.IsEmpty()) FailCall(PyExc_AttributeError, kDebugFatal, message.GetText());
        CMouseRegion& region = FindMouseRegion(record);
        bool all = !cut;
        for (int i = 0; i < count; ++i) {
            const PyRect& rect = buffer.data[i];
            all = Add(region, point, Box{rect.x, rect.y, rect.w, rect.h}, keywords.Chain()) && all;
        }
        return all;
    });
}

int32_t Whole(float value) {
    return TruncateToInt(value);
}

// [display index, x, y, requested x, requested y, True]: a point entry by its centre.
PyObject* MouseRegionGetPoint(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionGetPoint", "(id),index", 2};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const int32_t index = IndexArgument(slots[1]);
        const std::optional<MouseRegionEntry> entry = FindMouseRegion(record).Entry(index);
        if (!entry) return Py_BuildValue("[iiiiiO]", 0, 0, 0, 0, 0, Py_False);
        const float dx = entry->centred ? entry->width / 2 : 0, dy = entry->centred ? entry->height / 2 : 0;
        return Py_BuildValue("[iiiiiO]", entry->index, Whole(entry->position.x + dx),
                             Whole(entry->position.y + dy), Whole(entry->requestedPosition.x + dx),
                             Whole(entry->requestedPosition.y + dy), Py_True);
    });
}

// [display index, left, top, width, height, requested left, requested top, True].
PyObject* MouseRegionGetRegion(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionGetRegion", "(id),index", 2};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const int32_t index = IndexArgument(slots[1]);
        const std::optional<MouseRegionEntry> entry = FindMouseRegion(record).Entry(index);
        if (!entry) return Py_BuildValue("[iiiiiiiO]", 0, 0, 0, 0, 0, 0, 0, Py_False);
        return Py_BuildValue("[iiiiiiiO]", entry->index, Whole(entry->position.x), Whole(entry->position.y),
                             Whole(entry->width), Whole(entry->height), Whole(entry->requestedPosition.x),
                             Whole(entry->requestedPosition.y), Py_True);
    });
}

PyObject* MouseRegionSetPos(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionSetPos", "(id),index,x,y", 4};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const int32_t index = IndexArgument(slots[1]);
        const std::optional<int32_t> x = RegionNumber(slots[2]), y = RegionNumber(slots[3]);
        if (!x || !y) RegionFail(kNotPosition);
        return FindMouseRegion(record).SetPos(index, *x, *y);
    });
}

// bPointType True: a point (centre and half sizes); otherwise a plain rectangle.
PyObject* MouseRegionSetPoint(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionSetPoint", "(id),index,x,y,width,height,bPointType", 7};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const int32_t index = IndexArgument(slots[1]);
        const std::optional<int32_t> x = RegionNumber(slots[2]), y = RegionNumber(slots[3]);
        if (!x || !y) RegionFail(kNotPosition);
        const std::optional<int32_t> w = RegionNumber(slots[4]), h = RegionNumber(slots[5]);
        if (!w || !h) RegionFail("Width or Height value was not a valid integer or float value.");
        CMouseRegion& region = FindMouseRegion(record);
        if (IsPyTrue(slots[6])) return region.SetPoint(index, POINT{*x, *y}, SIZE{*w, *h});
        return region.SetRegion(index, kwValue::Rect{*x, *y, *w, *h});
    });
}

PyObject* MouseRegionSetBoundBox(PyObject*, PyObject* args, PyObject*) {
    static constexpr CallSpec kSpec{"MouseRegionSetBoundBox", "(id,index,x,y,w,h)", 6};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const std::optional<int32_t> index = RegionNumber(slots[1]);
        if (!index) RegionFail("Mouse Region index is not an integer or float values.");
        const Box box = BoxArgument(slots + 2, kNotSizeNumbers);
        return FindMouseRegion(record).SetBoundBox(*index, kwValue::Rect{box.x, box.y, box.w, box.h});
    });
}

PyObject* MouseRegionRemoveBoundBox(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionRemoveBoundBox", "(id,int)", 2};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const std::optional<int32_t> index = RegionNumber(slots[1]);
        if (!index)
            RegionFail(
                "Could not find index for MouseRegion::remove_bound_box.  Value must be a valid integer "
                "index.");
        return FindMouseRegion(record).RemoveBoundBox(*index);
    });
}

PyObject* MouseRegionResetPoints(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionResetPoints", "(id,temp)", 2};
    return OnRegion(kSpec, args, [](CMouseRegion& region, PyObject**) { return region.ResetPoints(); });
}

PyObject* MouseRegionGetNumIndexes(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionGetNumIndexes", "(id,temp)", 2};
    return OnRegion(kSpec, args, [](CMouseRegion& region, PyObject**) { return region.Count(); });
}

// One step through the drawing order, back to front: a negative index gives the back-most entry,
// an entry's index the one drawn just above it; -1 past the front or for an index out of range.
PyObject* MouseRegionGetDisplayIndex(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionGetDisplayIndex", "(id,index)", 2};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const std::optional<int32_t> start = RegionNumber(slots[1]);
        if (!start) RegionFail(kNotIndex);
        int32_t index = *start;
        return FindMouseRegion(record).GetDisplayIndex(index) ? index : -1;
    });
}

// bGetUserID True: the first entry with that user value; otherwise the user value of that entry.
PyObject* MouseRegionGetUserIDIndex(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MouseRegionGetUserIDIndex", "(id,int,bGetUserID)", 3};
    return OnRecord(kSpec, args, [](stMouseRegionClass_t& record, PyObject** slots) {
        const std::optional<int32_t> value = RegionNumber(slots[1]);
        if (!value) RegionFail("Index value was not a valid integer.");
        CMouseRegion& region = FindMouseRegion(record);
        return IsPyTrue(slots[2]) ? region.FindUserValue(*value) : region.GetUserValue(*value);
    });
}

}  // namespace

std::span<const PyMethodDef> MouseRegionEntryRows() {
    static const PyMethodDef rows[] = {
        {"MouseRegionAddPoint", KeywordEntry(MouseRegionAddPoint), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"MouseRegionAddPoints", KeywordEntry(MouseRegionAddPoints), METH_VARARGS | METH_KEYWORDS, nullptr},
        {"MouseRegionGetPoint", MouseRegionGetPoint, METH_VARARGS, nullptr},
        {"MouseRegionGetRegion", MouseRegionGetRegion, METH_VARARGS, nullptr},
        {"MouseRegionSetPos", MouseRegionSetPos, METH_VARARGS, nullptr},
        {"MouseRegionSetPoint", MouseRegionSetPoint, METH_VARARGS, nullptr},
        {"MouseRegionSetBoundBox", KeywordEntry(MouseRegionSetBoundBox), METH_VARARGS | METH_KEYWORDS,
         nullptr},
        {"MouseRegionRemoveBoundBox", MouseRegionRemoveBoundBox, METH_VARARGS, nullptr},
        {"MouseRegionResetPoints", MouseRegionResetPoints, METH_VARARGS, nullptr},
        {"MouseRegionGetNumIndexes", MouseRegionGetNumIndexes, METH_VARARGS, nullptr},
        {"MouseRegionGetDisplayIndex", MouseRegionGetDisplayIndex, METH_VARARGS, nullptr},
        {"MouseRegionGetUserIDIndex", MouseRegionGetUserIDIndex, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
