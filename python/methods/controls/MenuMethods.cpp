// A window's menu bar from Python: built from a text definition, items named by a ":" path (any
// case) or by id, enabled, checked, shown or hidden, and the user's last choice read back. The menu
// itself is kept by the window; the GUI thread records choices and these calls read them.
#include "python/module/PythonApi.h"

#include <optional>

#include "python/methods/ControlArgs.h"
#include "python/module/MethodFamilies.h"
#include "python/module/Numbers.h"

namespace Corv {

namespace {

// An item argument: a non-empty str names an item, an int (or a float truncated) is an id.
struct MenuItemArg {
    // Null when the item was given as a number, which is how the functions below tell the two
    // forms apart. The text is not copied, so the struct is for use within the call that read it.
    const char* path = nullptr;
    // Counts only while path is null; an item given by path leaves it at 0.
    int32_t id = 0;
};

// Tries text first, then a number, and settles the item before the caller changes the menu.
// "File:Save" gives {path, 0} once the window knows it, 7 gives {null, 7}, and an empty str fits
// neither form and ends in the last error. FailCall does not come back, which is why no return
// follows it.
MenuItemArg ReadMenuItem(CWindow& window, PyObject* value) {
    const char* path = PyTextUtf8(value);
    if (path != nullptr && *path != 0) {
        // The id is fetched merely to prove that the path exists, 0 meaning no such item; callers
        // get the path, not this id. A numeric id has no such check here.
        if (window.GetMenuItemID(path) == 0)
            FailCall(PyExc_AttributeError, kDebugFatal, "String-based Menu ID name not found.");
        return {path, 0};
    }
    // Asks for null, not just for a failed first test, so that an empty str goes straight to the
    // error and is not tried as a number.
    if (path == nullptr) {
        if (const std::optional<int32_t> id = NumberArgument(value)) return {nullptr, *id};
    }
    FailCall(PyExc_AttributeError, kDebugFatal,
             "Menu item must be a string (i.e. \"File:Save\" or an ID number for a menu item.");
}

PyObject* WindowCreateMenuString(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"CreateMenuString", "(Window ID,menuString)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const char* text = PyTextUtf8(s[1]);
        // A definition that is empty or not text gives False without an exception, and the window
        // is not asked to change its menu.
        if (text == nullptr || *text == 0) return false;
        window.CreateMenuString(text);
        return true;
    });
}

PyObject* WindowPrintMenuItems(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"WindowPrintMenuItems", "(Window ID)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject**) {
        window.PrintMenuItems();
        return true;
    });
}

PyObject* WindowGetMenuItemID(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetMenuItemID", "(Window ID,menuItemString)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const char* path = PyTextUtf8(s[1]);
        // Numbers are refused here, unlike in ReadMenuItem, because the call exists to turn a path
        // into its id.
        if (path == nullptr || *path == 0)
            FailCall(PyExc_AttributeError, kDebugFatal,
                     "First parameter must be a menu string ID (i.e. \"File\", \"File:Save\", etc.)");
        const int32_t id = window.GetMenuItemID(path);
        // The window answers 0 for an unknown path; raising here keeps that 0 from reaching a
        // script as if it were an id.
        if (id == 0)
            FailCall(PyExc_AttributeError, kDebugFatal,
                     "Menu String Item not found (does not exist as a menu item).");
        return id;
    });
}

PyObject* WindowisMenuIDSelected(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"isMenuIDSelected", "(Window ID,menuItemString)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        // A path that is not in the menu raises here, so a misspelt name does not pass for "not
        // selected".
        const MenuItemArg item = ReadMenuItem(window, s[1]);
        // A path is judged by the window, an id by comparing it here with the last choice.
        return item.path != nullptr ? window.isMenuIDSelected(item.path)
                                    : window.GetSelectedMenuItem() == item.id;
    });
}

// Chooses the window's overload by path or by id, so enabling and disabling share one route. The
// window's own answer becomes the Python result.
bool EnableItem(CWindow& window, const MenuItemArg& item, bool enable) {
    return item.path != nullptr ? window.EnableMenuItem(item.path, enable)
                                : window.EnableMenuItem(item.id, enable);
}

// Only the bool False disables.
PyObject* WindowEnableMenuItem(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"EnableMenuItem", "(Window ID,menuItemString,bool bEnable)", 3};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        // The item is resolved before EnableItem runs, so a bad item raises with nothing changed.
        // A flag of True, or even the int 0, enables.
        return EnableItem(window, ReadMenuItem(window, s[1]), !IsPyFalse(s[2]));
    });
}

// Disables unless the flag is the bool False, which enables.
PyObject* WindowDisableMenuItem(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"DisableMenuItem", "(Window ID,menuItemString,bDisable)", 3};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        // The flag is turned round here: True makes IsPyFalse false, so enable is false and the
        // item is disabled; False makes enable true.
        return EnableItem(window, ReadMenuItem(window, s[1]), IsPyFalse(s[2]));
    });
}

PyObject* WindowSetMenuItemCheck(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"SetMenuItemCheck", "(Window ID,menuItemString,bSetCheck)", 3};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s) {
        const MenuItemArg item = ReadMenuItem(window, s[1]);
        // As with enabling, the check mark is set unless the flag is the bool False.
        const bool check = !IsPyFalse(s[2]);
        return item.path != nullptr ? window.SetMenuItemCheck(item.path, check)
                                    : window.SetMenuItemCheck(item.id, check);
    });
}

PyObject* WindowShowMenu(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"ShowMenu", "(Window ID,bool bShow)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s, PyObject*&) {
        return window.ShowMenu(!IsPyFalse(s[1]));
    });
}

PyObject* WindowHideMenu(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"HideMenu", "(Window ID,bool bHide)", 2};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject** s, PyObject*&) {
        // The flag is passed on in its hiding sense, not turned round as in WindowDisableMenuItem;
        // the window's HideMenu takes true for hide.
        return window.HideMenu(!IsPyFalse(s[1]));
    });
}

PyObject* WindowGetSelectedMenuItem(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"GetSelectedMenuItem", "(Window ID)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject**, PyObject*&) {
        // Gives the id of the choice, while WindowMenuItemSelected tells whether there is a new
        // one.
        return window.GetSelectedMenuItem();
    });
}

// True once per choice: the call clears the chosen flag.
PyObject* WindowMenuItemSelected(PyObject*, PyObject* args) {
    static constexpr CallSpec kSpec{"MenuItemSelected", "(Window ID)", 1};
    return DispatchCall<CWindow>(kSpec, kWindowLookup, args, [](CWindow& window, PyObject**, PyObject*&) {
        // The optional's value is dropped and just its presence reported; a script that wants to
        // know which item it was asks WindowGetSelectedMenuItem.
        return window.MenuItemSelected(false).has_value();
    });
}

}  // namespace

// The names here are what Python sees. Each function takes the self and args pair that
// METH_VARARGS calls for, so a function with keywords would need another flag and signature.
std::span<const PyMethodDef> MenuRows() {
    static const PyMethodDef rows[] = {
        {"WindowCreateMenuString", WindowCreateMenuString, METH_VARARGS, nullptr},
        {"WindowPrintMenuItems", WindowPrintMenuItems, METH_VARARGS, nullptr},
        {"WindowGetMenuItemID", WindowGetMenuItemID, METH_VARARGS, nullptr},
        {"WindowisMenuIDSelected", WindowisMenuIDSelected, METH_VARARGS, nullptr},
        {"WindowEnableMenuItem", WindowEnableMenuItem, METH_VARARGS, nullptr},
        {"WindowDisableMenuItem", WindowDisableMenuItem, METH_VARARGS, nullptr},
        {"WindowSetMenuItemCheck", WindowSetMenuItemCheck, METH_VARARGS, nullptr},
        {"WindowShowMenu", WindowShowMenu, METH_VARARGS, nullptr},
        {"WindowHideMenu", WindowHideMenu, METH_VARARGS, nullptr},
        {"WindowGetSelectedMenuItem", WindowGetSelectedMenuItem, METH_VARARGS, nullptr},
        {"WindowMenuItemSelected", WindowMenuItemSelected, METH_VARARGS, nullptr},
    };
    // The span refers to the static array, so it stays valid after the return, and it carries the
    // row count in place of a closing null row.
    return rows;
}

}  // namespace Corv
