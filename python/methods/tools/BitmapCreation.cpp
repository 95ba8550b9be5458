// Registered bitmaps made from Python: a new red bitmap of a size, or a copy of a registered one.
// Both report their refusals at level Info and return 0 (no exception), and set the cancelled flag
// to say whether a bitmap was made.
#include "core/Bitmap.h"
#include "core/PackedPair.h"
#include "python/methods/WindowCall.h"
#include "python/module/DebugOutput.h"
#include "python/module/MethodFamilies.h"
#include "python/module/ModuleState.h"
#include "python/module/Numbers.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/functions/ModuleFunctions.h"
#include "toolkit/Corvane.h"

#include <cmath>
#include <memory>

namespace Corv {

namespace {

constexpr int32_t kMaxBitmapSide = 9999;

// Fails without an exception kind: the call returns 0.
[[noreturn]] void Refuse(const char* text) {
    FailCall(nullptr, kDebugInfo, text);
}

// A number's own value, a real one truncated; false for anything else. Non-finite and huge values
// are out of range, never converted.
bool ReadSide(PyObject* value, int64_t& out) {
    const PyNumberArg number = ReadNumber(value);
    if (!number.IsNumber()) return false;
    const double side = number.value;
    if (std::isfinite(side) && std::fabs(side) < 1e9)
        out = static_cast<int64_t>(side);
    else
        out = number.IsWhole() && side < 0 ? INT64_MIN : INT64_MAX;
    return true;
}

bool ReadSize(PyObject** slots, int64_t& width, int64_t& height) {
    PyObject* pair = slots[0];
    if ((PyTuple_Check(pair) || PyList_Check(pair)) && PySequence_Size(pair) >= 2) {
        PyObject* items = PySequence_Fast(pair, "");
        if (items == nullptr) return false;
        const bool read = ReadSide(PySequence_Fast_GET_ITEM(items, 0), width) &&
                          ReadSide(PySequence_Fast_GET_ITEM(items, 1), height);
        Py_DECREF(items);
        return read;
    }
    return ReadSide(slots[0], width) && ReadSide(slots[1], height);
}

// Hands a made bitmap to the registry; 0 (cancelled) when it has no usable pixels.
PyObject* RegisterMade(CBitmap&& bitmap, bool copied) {
    if (bitmap.GetData() == nullptr || bitmap.isInvalid()) {
        CanceledFlag.store(true);
        Report(kDebugInfo, "Could not create bitmap for unknown reason.");
        return PyLong_FromLong(0);
    }
    // Freed here, pixels and all, when the registry cannot take it (MemoryError); the registry's once
    // registered.
    auto owned = std::make_unique<CBitmap>(std::move(bitmap));
    const int id = RegisterScriptControl(static_cast<int>(ObjectKind::Bitmap), owned.get(),
                                         CCorvane::GetMainWindow(), false);
    const CBitmap* made = owned.release();
    if (copied)
        Report(kDebugTrace, "Bitmap copied ok.");
    else
        Report(kDebugTrace, "Bitmap Created ok.  Size = %d,%d\n", made->width, made->height);
    CanceledFlag.store(false);
    return PyLong_FromLong(id);
}

PyObject* CreateBitmap(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        .name = "Global::CreateBitmap",
        .parseText = "Global::CreateBitmap() - Parse returned fail. --> Global::CreateBitmap((x,y or size)",
        .minimum = 1,
        .notEnoughText = "Error: need Global::CreateBitmap((x,y or size)."};
    return RunDirect(
        kSpec, args,
        [](PyObject** slots, PyObject*&) -> PyObject* {
            int64_t width = 0, height = 0;
            if (!ReadSize(slots, width, height)) Refuse("Input was not size or list pair.");
            if (width == 0 || height == 0) Refuse("One or both size values were 0.");
            if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide)
                Refuse("Bitmap Size is too large or has negative values.");
            CBitmap bitmap =
                CCorvane::CreateBitmap(PackPair(static_cast<int32_t>(width), static_cast<int32_t>(height)));
            if (bitmap.GetData() != nullptr && !bitmap.isInvalid()) bitmap.FillRect(255);
            return RegisterMade(std::move(bitmap), false);
        },
        [] { return PyLong_FromLong(0); });
}

PyObject* CopyBitmap(PyObject*, PyObject* args) {
    static constexpr DirectSpec kSpec{
        .name = "Global::CopyBitmap",
        .parseText = "Global::CopyBitmap() - Parse returned fail. --> Global::CopyBitmap(bitmap)",
        .minimum = 1,
        .notEnoughText = "Error: need Global::CopyBitmap(bitmap)."};
    return RunDirect(
        kSpec, args,
        [](PyObject** slots, PyObject*&) -> PyObject* {
            const auto* source = static_cast<const CBitmap*>(
                Utils::GetScriptControl(slots[0], static_cast<int>(ObjectKind::Bitmap), nullptr));
            if (source == nullptr) Refuse("Input value is not a bitmap ID.");
            CBitmap copy = CCorvane::CreateBitmap(PackPair(source->width, source->height));
            if (copy.GetData() != nullptr && !copy.isInvalid() && !copy.CopyFrom(*source)) copy.Free();
            return RegisterMade(std::move(copy), true);
        },
        [] { return PyLong_FromLong(0); });
}

}  // namespace

std::span<const PyMethodDef> BitmapCreationRows() {
    static const PyMethodDef rows[] = {
        {"CreateBitmap", CreateBitmap, METH_VARARGS, nullptr},
        {"CopyBitmap", CopyBitmap, METH_VARARGS, nullptr},
    };
    return rows;
}

}  // namespace Corv
