// What the mouse-region functions share: the record registered under a region id, the lookup of
// the region every function starts with, their number rules and their failure.
//
// A region lives in its window's extras and goes with the window, so a record keeps the window's
// registry id, never a pointer, and every call finds the window and its region again. Records are
// never freed; two records of one window reach the same region.
#pragma once

#include "python/module/PythonApi.h"

#include <cstdint>
#include <optional>

#include "python/module/DispatchCall.h"

namespace Corv {

class CMouseRegion;

// The object behind a region id (kind 16).
struct stMouseRegionClass_t {
    int32_t windowId;
};

// Raises AttributeError with text when the call returns, reported Fatal.
[[noreturn]] void RegionFail(const char* text);

// The region of the record's window as the window made it: no options are applied again. A window
// that is gone, or that has no region, fails the call with "Could not find Window attached to
// Mouse Region.".
CMouseRegion& FindMouseRegion(const stMouseRegionClass_t& record);

// A number (an int, a numpy integer, or a finite float truncated toward zero); nothing for any
// other object. Infinities and NaN name no position.
std::optional<int32_t> RegionNumber(PyObject* value);
// An int (or a numpy integer): floats and everything else give nothing.
std::optional<int32_t> RegionInt(PyObject* value);

// The call forms of the region functions. A worker with arguments to convert looks the region up
// itself, after converting them, so that a bad argument is reported before a missing window.
template <class Worker>
PyObject* OnRecord(const CallSpec& spec, PyObject* args, Worker&& worker) {
    return DispatchCall<stMouseRegionClass_t>(spec, kMouseRegionLookup, args, worker);
}
// Workers that convert nothing: worker(CMouseRegion&, slots).
template <class Worker>
PyObject* OnRegion(const CallSpec& spec, PyObject* args, Worker&& worker) {
    return OnRecord(spec, args, [&](stMouseRegionClass_t& record, PyObject** slots) {
        return worker(FindMouseRegion(record), slots);
    });
}

}  // namespace Corv
