// The object registry: Python holds integer ids, never toolkit objects. Every function that makes
// an object for Python registers it and returns its id; every function that acts on one looks the
// id up with the kind it expects.
//
// Ids start at 1 and are never reused. Registering an object already registered returns its first
// id (whatever kind is asked). Entries are never removed and the registry never frees the objects;
// an entry made for a null object is reused by the next registration (under a new id, so its old
// id stops resolving). Nothing walks the entries to find one: lookups by id go straight to the
// id's entry (and first to the entry the thread found last, without the lock), registrations and
// lookups by address go through an index by address and a list of the entries without object, so
// a registration costs the same after 40,000 objects as at the first.
//
// The control-type registry names object kinds defined at run time (18 and up).
//
// Both registries are guarded by their own lock, so the functions published in the package block
// cannot corrupt them; lookups that report set Python exceptions and need the interpreter lock.
#pragma once

#include "python/module/PythonApi.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "python/module/CallThread.h"

namespace Corv {

class CWindow;

enum class ObjectKind : int32_t {
    Window = 0,           // CWindow
    ImageView = 1,        // ImgViewHandle
    BeforeAfterView = 2,  // ImgBeforeAfterHandle
    Button = 3,           // CButton
    ComboBox = 4,         // CComboBox
    InputBox = 5,         // CEditBox
    ButtonGroup = 6,      // ButtonGroup
    TextWidget = 7,       // CTextWidget
    Slider = 8,           // stSliderClass_t
    Bitmap = 9,           // CBitmap
    ListBox = 10,         // CListBox
    DevControls = 11,     // CDevControls
    ColorSelector = 14,   // ColorSelector
    ColorWheel = 15,      // CColorWheelWidget
    MouseRegion = 16,     // stMouseRegionClass_t
    Turtle = 17,          // stTurtleShellClass_t
    FirstRunTime = 18,    // kinds given out by RegisterControlType
};

// Cleared by the toolkit when it deletes an object the registry holds.
using LiveToken = std::shared_ptr<const std::atomic<bool>>;

// Registers object under kind (see above); parent and value are stored for the registrants. With a
// live token, the id of an object the toolkit has deleted resolves to the kind's shared empty object
// (EmptyWindow() for windows; other kinds: an entry without object), never to freed memory. Throws
// std::bad_alloc, the registry unchanged, when its tables cannot grow: the object stays the caller's.
int RegisterScriptControl(int kind, void* object, CWindow* parent, bool value, LiveToken alive = nullptr);
// RegisterScriptControl as published to other code of the process: the four arguments of the
// published interface, no live token.
int RegisterPublishedObject(int kind, void* object, CWindow* parent, bool value);
// The registered object at this address when it is of the kind and alive; null otherwise. For
// values that arrive as addresses: only what the registry holds is ever used as an object.
void* FindRegisteredObject(int kind, const void* address);
// A window (kind 0) with its live token.
int RegisterWindow(CWindow* window, CWindow* parent, bool value);
// The last id given out (0 before the first registration).
int32_t RegistryIdCounter();
// Calls visit(object) for the object of every entry of the kind that is in use, has an object and
// is alive, in registration order. The registry lock is not held while visit runs.
void ForEachRegisteredObject(int kind, const std::function<void(void* object)>& visit);

namespace Utils {

// The object of the entry with this id when its kind is kind. Otherwise null; with an
// exception-type slot, also IndexError (not an int, no such id, another kind) or MemoryError (an
// entry without object) with the text "<function>() --> Bad Control Type.  Should be a <kind
// name>, but is something else.", the type stored in the slot.
void* GetScriptControl(PyObject* id, int kind, PyObject** exceptionType);

// The value of an exact int held in one internal digit (every id in use); -1 for anything else.
inline long long SmallIdValue(PyObject* id) {
#if PY_VERSION_HEX >= 0x030C0000
    auto* number = reinterpret_cast<PyLongObject*>(id);
    if (id == nullptr || !PyLong_CheckExact(id) || !PyUnstable_Long_IsCompact(number)) return -1;
    return static_cast<long long>(PyUnstable_Long_CompactValue(number));
#else
    if (id == nullptr || !PyLong_CheckExact(id) || Py_SIZE(id) != 1) return -1;
    return static_cast<long long>(reinterpret_cast<PyLongObject*>(id)->ob_digit[0]);
#endif
}

// The object of the entry the calling thread found last when it is the id's, of the kind and alive
// (what GetScriptControl would return, without the lock); null otherwise.
inline void* LastFoundObject(PyObject* id, int kind, const RegistryHit& last) {
    if (last.object != nullptr && last.kind == kind && last.id == SmallIdValue(id) &&
        (last.alive == nullptr || last.alive->load(std::memory_order_acquire)))
        return last.object;
    return nullptr;
}

}  // namespace Utils

// "Window", "ImageView", "BeforeAfterImage", "Button", "ButtonGroup", "TextWidget", "Slider",
// "WindowMouseRegion" for their kinds, the registered name of a run-time kind, else "<<Unknown>>".
const char* GetControlTypeName(int kind);
// A new run-time kind (18, 19, ...) named name ("<<Undefined>>" for a null or empty name).
int RegisterControlType(const char* name);

}  // namespace Corv
